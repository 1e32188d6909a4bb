#include "platform/linux/system_clock.h"

#include <time.h>

#include <cerrno>

namespace zk {
namespace {

std::int64_t RealtimeMs() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

DateTime SystemClock::Now() {
  const std::int64_t ms = RealtimeMs() + offset_ms_.load();
  const std::int64_t days = FloorDiv(ms, 86400000);
  const std::int64_t in_day = ms - days * 86400000;
  DateTime t;
  CivilFromDays(days, t.year, t.month, t.day);
  t.hour = static_cast<int>(in_day / 3600000);
  t.minute = static_cast<int>(in_day / 60000 % 60);
  t.second = static_cast<int>(in_day / 1000 % 60);
  t.hundredths = static_cast<int>(in_day / 10 % 100);
  t.weekday = WeekdayOf(t.year, t.month, t.day);
  return t;
}

void SystemClock::SetNow(const DateTime& t) {
  const std::int64_t wanted = DaysFromCivil(t.year, t.month, t.day) * 86400000 +
                              ((t.hour * 60LL + t.minute) * 60LL + t.second) * 1000 + t.hundredths * 10LL;
  offset_ms_.store(wanted - RealtimeMs());
}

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
