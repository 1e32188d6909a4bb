// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A ticker for tests: runs the tick function by hand, tick after tick, with
// the deadlines the real tick thread would give them, on a clock of its own
// that a test can stall.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>

#include "platform/core/tick_schedule.h"

namespace zk {

class ManualTicker {
 public:
  using TickFunction = std::function<void(std::int64_t deadline_ns, std::int64_t skipped)>;
  ManualTicker(std::uint32_t divisor, TickFunction on_tick, std::int64_t start_ns = 0)
      : divisor_(divisor), on_tick_(std::move(on_tick)), start_ns_(start_ns), now_ns_(start_ns),
        schedule_(divisor, start_ns) {}

  // Each tick runs at its deadline, as the tick thread wakes for it; after a
  // stall one period after the wake-up.
  void Tick(int count = 1) {
    for (int i = 0; i < count; ++i) {
      do {
        now_ns_ = std::max(now_ns_, schedule_.NextDeadline());
      } while (schedule_.StartAfreshIfBehind(now_ns_));
      const DueTick tick = schedule_.Take();
      ++ticks_;
      on_tick_(tick.deadline_ns, tick.skipped);
    }
  }
  // The machine stands still for a while, as when it is swapping or paused.
  void Stall(std::int64_t ns) { now_ns_ += ns; }
  std::int64_t Ticks() const { return ticks_; }
  // The deadline of tick n when nothing stalls: n x divisor / 1193182 s after the start.
  std::int64_t DeadlineOf(std::int64_t n) const { return start_ns_ + TickOffsetNs(n, divisor_); }

 private:
  std::uint32_t divisor_;
  TickFunction on_tick_;
  std::int64_t start_ns_;
  std::int64_t now_ns_;
  TickSchedule schedule_;
  std::int64_t ticks_ = 0;
};

}  // namespace zk
