// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/system_clock.h"

#include <time.h>

#include <cerrno>

namespace zk {

std::int64_t SystemUtcMs() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

DateTime SystemClock::Now() { return MsToDateTime(SystemUtcMs() + offset_ms_.load()); }

void SystemClock::SetNow(const DateTime& t) { offset_ms_.store(DateTimeToMs(t) - SystemUtcMs()); }

void SystemClock::SleepMs(std::uint32_t ms) {
  timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

std::int64_t SystemClock::MonotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

}  // namespace zk
