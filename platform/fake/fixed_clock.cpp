#include "platform/fake/fixed_clock.h"

namespace zk {

FixedClock::FixedClock(DateTime start) { SetNow(start); }

DateTime FixedClock::Now() {
  // Floor division, so times before 1970 come out right too.
  std::int64_t days = epoch_ms_ / 86400000;
  if (epoch_ms_ % 86400000 < 0) --days;
  const std::int64_t in_day = epoch_ms_ - days * 86400000;
  DateTime t;
  CivilFromDays(days, t.year, t.month, t.day);
  t.hour = static_cast<int>(in_day / 3600000);
  t.minute = static_cast<int>(in_day / 60000 % 60);
  t.second = static_cast<int>(in_day / 1000 % 60);
  t.hundredths = static_cast<int>(in_day / 10 % 100);
  t.weekday = WeekdayOf(t.year, t.month, t.day);
  return t;
}

void FixedClock::SetNow(const DateTime& t) {
  epoch_ms_ = DaysFromCivil(t.year, t.month, t.day) * 86400000 +
              ((t.hour * 60LL + t.minute) * 60LL + t.second) * 1000 + t.hundredths * 10LL;
}

void FixedClock::Advance(std::int64_t ms) {
  epoch_ms_ += ms;
  monotonic_ms_ += ms;
  slept_ms += ms;
}

}  // namespace zk
