// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// UTC date and time as the programs see it: the system clock plus the
// program's own offset. Setting the time moves the offset, never the machine's clock.
#include <cstdint>

namespace zk {

struct DateTime {
  int year = 1980, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0, hundredths = 0;
  int weekday = 0;  // 0 = Sunday
};

// BIOS timer ticks per second (1193182 / 65536).
constexpr double bios_ticks_per_second = 1193182.0 / 65536.0;

class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime Now() = 0;
  virtual void SetNow(const DateTime& t) = 0;  // keeps the difference as the program's offset
  virtual void SleepMs(std::uint32_t ms) = 0;
  virtual std::int64_t MonotonicMs() = 0;
};

// Milliseconds since 1970-01-01 00:00 of a date and time, and back (weekday filled in).
std::int64_t DateTimeToMs(const DateTime& t);
DateTime MsToDateTime(std::int64_t ms);

// Ticks since midnight the way the BIOS counts them.
std::uint32_t TicksSinceMidnight(const DateTime& t);
// Day of the week for a Gregorian date, 0 = Sunday.
int WeekdayOf(int year, int month, int day);
// Days since 1970-01-01 for a Gregorian date, and back.
std::int64_t DaysFromCivil(int year, int month, int day);
void CivilFromDays(std::int64_t days, int& year, int& month, int& day);

}  // namespace zk
