// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The PC speaker as the keyer and the beeps use it: Sound(hz) and NoSound().
// The tone is kept as the timer divisor; a tone output follows it when Flush
// runs, outside the tick lock.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "platform/core/clock.h"
#include "platform/linux/sidetone_output.h"

namespace zk {

class Speaker {
 public:
  // Frequencies of 18 Hz and below are no tone: nothing changes.
  void Sound(std::uint16_t hz);
  void NoSound();
  // The timer divisor of the tone, 0 while the speaker is silent.
  std::uint16_t Divisor() const { return divisor_.load(); }
  bool On() const { return Divisor() != 0; }

  void SetOutput(ToneOutput* output);
  ToneOutput* Output() const { return output_.load(); }
  // Brings the output to the current tone. An output that fails is dropped
  // and its problem kept for TakeProblem.
  void Flush(std::int64_t at_ns);
  std::string TakeProblem();

  // Sound for ms (the foreground waits on the clock), then silence.
  void Beep(std::uint16_t hz, std::uint32_t ms, Clock& clock, std::int64_t now_ns);

 private:
  std::atomic<std::uint16_t> divisor_{0};
  std::atomic<ToneOutput*> output_{nullptr};
  int applied_ = -1;
  std::mutex flush_mutex_;
  std::string problem_;
};

// The divisor the PC timer is given for a tone, 0 for 18 Hz and below.
constexpr std::uint16_t ToneDivisor(std::uint16_t hz) {
  return hz <= 18 ? 0 : static_cast<std::uint16_t>((pc_timer_hz - 1) / hz);
}

}  // namespace zk
