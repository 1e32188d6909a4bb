// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/clock.h"

namespace zk {

constexpr std::int64_t ms_per_day = 86400000;

std::uint32_t TicksSinceMidnight(const DateTime& t) {
  const std::uint64_t centis = ((t.hour * 60ULL + t.minute) * 60ULL + t.second) * 100ULL + t.hundredths;
  // The BIOS day has 0x1800B0 ticks; its count starts again at midnight.
  return static_cast<std::uint32_t>(centis * 0x1800B0ULL / 8640000ULL);
}

// Howard Hinnant's well-known civil calendar arithmetic.
std::int64_t DaysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

std::int64_t DateTimeToMs(const DateTime& t) {
  return DaysFromCivil(t.year, t.month, t.day) * ms_per_day +
         ((t.hour * 60LL + t.minute) * 60LL + t.second) * 1000 + t.hundredths * 10LL;
}

DateTime MsToDateTime(std::int64_t ms) {
  std::int64_t days = ms / ms_per_day;
  std::int64_t in_day = ms % ms_per_day;
  if (in_day < 0) {
    in_day += ms_per_day;
    --days;
  }
  DateTime t;
  CivilFromDays(days, t.year, t.month, t.day);
  t.hour = static_cast<int>(in_day / 3600000);
  t.minute = static_cast<int>(in_day / 60000 % 60);
  t.second = static_cast<int>(in_day / 1000 % 60);
  t.hundredths = static_cast<int>(in_day / 10 % 100);
  t.weekday = WeekdayOf(t.year, t.month, t.day);
  return t;
}

int WeekdayOf(int year, int month, int day) {
  const std::int64_t days = DaysFromCivil(year, month, day);
  return static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
}

}  // namespace zk
