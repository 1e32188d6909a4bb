// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/terminal_keyboard.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>

#include "platform/core/fatal.h"
#include "platform/linux/ending_signals.h"
#include "platform/linux/terminal_signals.h"

namespace zk {
namespace {

std::int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

TerminalKeyboard::TerminalKeyboard(Terminal& terminal) : terminal_(terminal) {
  InstallTerminalSignals();
  terminal_.Screen().SetPostWakeup(Wake);
}

std::uint8_t TerminalKeyboard::ReadKeyChar() {
  for (;;) {
    CheckTermination();
    // A half-read escape sequence comes first: it may still become a key.
    if (stream_.empty() && !decoder_.Waiting() && wait_check && wait_check()) {
      stream_.push_back(0);
      stream_.push_back(static_cast<std::uint8_t>(key_event >> 8));
    }
    Show();
    if (!stream_.empty()) break;
    ReadInput(decoder_.Waiting() ? HeldWaitLeftMs() : -1);
    ResolveTimeout();
  }
  std::uint8_t c = stream_.front();
  stream_.pop_front();
  return c;
}

bool TerminalKeyboard::KeyWaiting() {
  CheckTermination();
  Show();
  if (stream_.empty()) {
    ReadInput(0);
    ResolveTimeout();
  }
  return !stream_.empty();
}

void TerminalKeyboard::Show() {
  terminal_.Screen().ApplyPosted();
  terminal_.Render();
}

int TerminalKeyboard::HeldWaitLeftMs() const {
  return static_cast<int>(std::max<std::int64_t>(0, last_byte_ms_ + decoder_.WaitMs() - NowMs()));
}

void TerminalKeyboard::ReadInput(int timeout_ms) {
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {WakeFd(), POLLIN, 0}};
  if (poll(fds, 2, timeout_ms) > 0) {
    if (fds[1].revents & POLLIN) DrainWake();
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) {
      std::uint8_t buffer[256];
      const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
      if (n > 0) {
        for (ssize_t i = 0; i < n; ++i) decoder_.Feed(buffer[i], decoded_);
        last_byte_ms_ = NowMs();
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        input_ended_ = true;
      }
    }
  }
  QueueDecoded();
}

void TerminalKeyboard::ResolveTimeout() {
  if (!decoder_.Waiting() || HeldWaitLeftMs() > 0) return;
  decoder_.TimeoutExpired(decoded_);
  QueueDecoded();
}

void TerminalKeyboard::QueueDecoded() {
  for (KeyCode key : decoded_) {
    if (key == key_ctrl_z) {
      StopAsCtrlZDoes();  // returns after SIGCONT; the screen is drawn again then
      continue;
    }
    if (key < 256) {
      stream_.push_back(static_cast<std::uint8_t>(key));
    } else {
      stream_.push_back(0);
      stream_.push_back(static_cast<std::uint8_t>(key >> 8));
    }
  }
  decoded_.clear();
}

void TerminalKeyboard::CheckTermination() {
  const bool requested = TakeTerminationRequest();
  if (!requested && !input_ended_) return;
  if (termination_handler_) {
    // The ending is no reader of the events the check serves.
    const std::function<bool()> check = std::move(wait_check);
    wait_check = nullptr;
    termination_handler_();
    wait_check = check;
    if (!input_ended_) return;  // the program chose to go on
  }
  // Nobody ended the program, or there is no terminal left to read from.
  RunExitHooks();
  std::exit(0);
}

}  // namespace zk
