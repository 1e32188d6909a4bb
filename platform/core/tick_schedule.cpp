// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/tick_schedule.h"

namespace zk {

// Derives each deadline from a start and a tick number, so rounding never accumulates. Whole
// seconds are split off before scaling, which keeps the remainder's product far below the 64-bit
// limit. Once StartAfreshIfBehind returns false, Take hands out the tick and advances.
std::int64_t TickOffsetNs(std::int64_t n, std::uint32_t divisor) {
  constexpr std::int64_t timer_hz = 1193182;
  const std::int64_t counts = n * divisor;
  return counts / timer_hz * 1000000000 + counts % timer_hz * 1000000000 / timer_hz;
}

TickSchedule::TickSchedule(std::uint32_t divisor, std::int64_t start_ns)
    : divisor_(divisor), period_ns_(TickOffsetNs(1, divisor)), start_ns_(start_ns) {}

std::int64_t TickSchedule::NextDeadline() const { return start_ns_ + TickOffsetNs(next_, divisor_); }

bool TickSchedule::StartAfreshIfBehind(std::int64_t now_ns) {
  const std::int64_t late = now_ns - NextDeadline();
  if (late <= period_ns_) return false;
  // With period 10 and late 25, the deadlines 25, 15 and 5 ago count: 25 / 10 + 1 = 3.
  skipped_ += late / period_ns_ + 1;
  start_ns_ = now_ns;
  next_ = 1;
  return true;
}

DueTick TickSchedule::Take() {
  const DueTick tick{NextDeadline(), skipped_};
  ++next_;
  skipped_ = 0;
  return tick;
}

}  // namespace zk
