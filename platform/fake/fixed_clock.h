// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/core/clock.h"

namespace zk {

// A clock that stands still until told otherwise; sleeping advances it at once.
class FixedClock : public Clock {
 public:
  explicit FixedClock(DateTime start = {1998, 3, 5, 12, 0, 0, 0, 4});
  DateTime Now() override;
  void SetNow(const DateTime& t) override;
  void SleepMs(std::uint32_t ms) override { Advance(ms); }
  std::int64_t MonotonicMs() override { return monotonic_ms_; }
  void Advance(std::int64_t ms);
  std::int64_t slept_ms = 0;  // total of all SleepMs calls

 private:
  std::int64_t epoch_ms_;
  std::int64_t monotonic_ms_ = 0;
};

}  // namespace zk
