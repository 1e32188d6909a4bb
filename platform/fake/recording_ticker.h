// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A ticker for tests: runs the tick function by hand, tick after tick, with
// the deadlines the real tick thread would give them.
#include <cstdint>
#include <functional>

namespace zk {

class ManualTicker {
 public:
  using TickFunction = std::function<void(std::int64_t deadline_ns)>;
  ManualTicker(std::uint32_t divisor, TickFunction on_tick, std::int64_t start_ns = 0)
      : divisor_(divisor), on_tick_(std::move(on_tick)), start_ns_(start_ns) {}

  void Tick(int count = 1) {
    for (int i = 0; i < count; ++i) on_tick_(DeadlineOf(++ticks_));
  }
  std::int64_t Ticks() const { return ticks_; }
  // The deadline of tick n: n x divisor / 1193182 s after the start, in integers.
  std::int64_t DeadlineOf(std::int64_t n) const {
    const std::int64_t counts = n * divisor_;
    return start_ns_ + counts / 1193182 * 1000000000 + counts % 1193182 * 1000000000 / 1193182;
  }

 private:
  std::uint32_t divisor_;
  TickFunction on_tick_;
  std::int64_t start_ns_;
  std::int64_t ticks_ = 0;
};

}  // namespace zk
