// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keyboard of a program on a real terminal: bytes from standard input
// through the key decoder into the PC keyboard stream (an extended key as 0
// and its scan code). Before it waits it shows the screen; it wakes up and
// shows it again when another thread posts characters to the screen, when
// the terminal is resized, and when the program is asked to end.
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "platform/core/key_decoder.h"
#include "platform/core/keyboard.h"
#include "platform/linux/terminal.h"

namespace zk {

class TerminalKeyboard : public Keyboard {
 public:
  explicit TerminalKeyboard(Terminal& terminal);

  std::uint8_t ReadKeyChar() override;
  bool KeyWaiting() override;

  // Called from ReadKeyChar or KeyWaiting after SIGINT, SIGTERM or SIGHUP,
  // or when the input has ended, in place of a key; it should end the
  // program in order. Without one the exit hooks run and the program exits 0.
  void SetTerminationHandler(std::function<void()> handler) { termination_handler_ = std::move(handler); }

 private:
  void Show();
  void ReadInput(int timeout_ms);
  void ResolveTimeout();
  void QueueDecoded();
  void CheckTermination();
  int HeldWaitLeftMs() const;

  Terminal& terminal_;
  KeyDecoder decoder_;
  std::vector<KeyCode> decoded_;
  std::deque<std::uint8_t> stream_;
  std::int64_t last_byte_ms_ = 0;
  bool input_ended_ = false;
  std::function<void()> termination_handler_;
};

}  // namespace zk
