#pragma once
// The keyboard as the programs read it: a stream of characters in which an
// extended key arrives as 0 followed by its scan code.
#include <cstdint>

namespace zk {

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Waits for the next character of the stream (shows the screen first).
  virtual std::uint8_t ReadKeyChar() = 0;
  // True when a character can be read without waiting.
  virtual bool KeyWaiting() = 0;
};

}  // namespace zk
