// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <atomic>

#include "platform/core/clock.h"

namespace zk {

// The milliseconds since 1970 of the system's own clock (no offset).
std::int64_t SystemUtcMs();

// UTC from the system clock plus the program's own offset.
class SystemClock : public Clock {
 public:
  DateTime Now() override;
  void SetNow(const DateTime& t) override;
  void SleepMs(std::uint32_t ms) override;
  std::int64_t MonotonicMs() override;

 private:
  std::atomic<std::int64_t> offset_ms_{0};
};

}  // namespace zk
