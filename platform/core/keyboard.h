// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keyboard as the programs read it: a stream of characters in which an
// extended key arrives as 0 followed by its scan code.
#include <cstdint>
#include <functional>

namespace zk {

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Waits for the next character of the stream (shows the screen first).
  virtual std::uint8_t ReadKeyChar() = 0;
  // True when a character can be read without waiting.
  virtual bool KeyWaiting() = 0;

  // Set by a reader that also serves events of the program's own threads:
  // called in the foreground whenever a read finds no key waiting, before it
  // waits and each time the wait is woken without a key. When it returns
  // true the read delivers key_event (see key_codes.h) instead of waiting on.
  std::function<bool()> wait_check;
};

}  // namespace zk
