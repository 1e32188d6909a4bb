// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/sidetone_tone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zk {

ToneGenerator::ToneGenerator(int sample_rate, double ramp_ms, double level)
    : sample_rate_(sample_rate),
      ramp_samples_(std::max(1, static_cast<int>(std::lround(ramp_ms * sample_rate / 1000.0)))),
      level_(level) {}

void ToneGenerator::AddEdge(ToneEdge edge) {
  if (pending_head_ == pending_.size()) {
    pending_.clear();
    pending_head_ = 0;
  }
  pending_.push_back(edge);
}

void ToneGenerator::Render(std::int16_t* out, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i, ++next_sample_) {
    while (pending_head_ < pending_.size() && pending_[pending_head_].sample <= next_sample_) {
      const ToneEdge& e = pending_[pending_head_++];
      on_ = e.hz > 0;
      if (on_) hz_ = e.hz;
    }
    if (on_ && ramp_pos_ < ramp_samples_) ++ramp_pos_;
    if (!on_ && ramp_pos_ > 0) --ramp_pos_;
    if (ramp_pos_ == 0) {
      out[i] = 0;
      phase_ = 0;
      continue;
    }
    const double envelope = 0.5 - 0.5 * std::cos(std::numbers::pi * ramp_pos_ / ramp_samples_);
    out[i] = static_cast<std::int16_t>(std::lround(32767.0 * level_ * envelope * std::sin(2 * std::numbers::pi * phase_)));
    phase_ += hz_ / sample_rate_;
    phase_ -= std::floor(phase_);
  }
}

std::int64_t EdgeSample(std::int64_t at_ns, std::int64_t now_ns, std::int64_t now_sample, int sample_rate,
                        std::int64_t lead_samples, std::int64_t first_free) {
  const std::int64_t shift = (at_ns - now_ns) * sample_rate / 1000000000;
  return std::max(first_free, now_sample + shift + lead_samples);
}

}  // namespace zk
