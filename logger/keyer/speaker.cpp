// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/keyer/speaker.h"

namespace zk {

void Speaker::Sound(std::uint16_t hz) {
  const std::uint16_t divisor = ToneDivisor(hz);
  if (divisor != 0) divisor_.store(divisor);
}

void Speaker::NoSound() { divisor_.store(0); }

void Speaker::SetOutput(ToneOutput* output) {
  std::lock_guard lock(flush_mutex_);
  output_.store(output);
  applied_ = -1;
}

void Speaker::Flush(std::int64_t at_ns) {
  std::lock_guard lock(flush_mutex_);
  ToneOutput* output = output_.load();
  if (output == nullptr) return;
  const std::uint16_t divisor = divisor_.load();
  if (divisor == applied_) return;
  if (output->SetTone(divisor, at_ns)) {
    applied_ = divisor;
  } else {
    if (problem_.empty()) problem_ = output->Problem();
    output_.store(nullptr);
  }
}

std::string Speaker::TakeProblem() {
  std::lock_guard lock(flush_mutex_);
  std::string p;
  p.swap(problem_);
  return p;
}

void Speaker::Beep(std::uint16_t hz, std::uint32_t ms, Clock& clock, std::int64_t now_ns) {
  const std::uint16_t divisor = ToneDivisor(hz);
  if (divisor != 0) {
    divisor_.store(divisor);
    std::lock_guard lock(flush_mutex_);
    if (ToneOutput* output = output_.load()) {
      if (output->Beep(divisor, static_cast<int>(ms), now_ns)) applied_ = divisor;
    }
  }
  clock.SleepMs(ms);
  NoSound();
  Flush(now_ns + static_cast<std::int64_t>(ms) * 1000000);
}

}  // namespace zk
