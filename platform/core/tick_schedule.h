// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// When the ticks that stand in for the PC timer fall due. Deadlines are a
// whole number of periods after a start, computed in integers, so the rate
// never drifts. When the ticks have fallen more than one period behind (the
// machine stalled: heavy swapping, a paused virtual machine, a stopped
// process, a tick held off), the deadlines start afresh: the next tick runs
// one period after the wake-up, and the ticks that fell into the stall are
// only counted. Made up in a burst, they would key what follows too fast;
// this way only the element being keyed grows by the stall.
#include <cstdint>

namespace zk {

// The time of n ticks of divisor / 1193182 s in nanoseconds, without drift.
std::int64_t TickOffsetNs(std::int64_t n, std::uint32_t divisor);

struct DueTick {
  std::int64_t deadline_ns = 0;
  std::int64_t skipped = 0;  // deadlines of a stall before it, that no tick ran for
};

class TickSchedule {
 public:
  TickSchedule(std::uint32_t divisor, std::int64_t start_ns);
  // The time to wait for.
  std::int64_t NextDeadline() const;
  // Woken at now_ns: true when the ticks have fallen more than a period
  // behind, so that the deadlines now start afresh from now_ns; wait again.
  bool StartAfreshIfBehind(std::int64_t now_ns);
  // The tick of NextDeadline(), which runs now; the schedule moves on.
  DueTick Take();

 private:
  std::uint32_t divisor_;
  std::int64_t period_ns_;
  std::int64_t start_ns_;
  std::int64_t next_ = 1;  // ticks from the start to the next deadline
  std::int64_t skipped_ = 0;
};

}  // namespace zk
