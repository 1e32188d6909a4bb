// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/core/clock.h"
#include "platform/fake/fixed_clock.h"

namespace zk {
namespace {

TEST(Clock, FixedClockKeepsDatesOnBothSidesOf1970) {
  for (const DateTime& t : {DateTime{1969, 12, 31, 23, 59, 58, 50, 0}, DateTime{1998, 3, 5, 0, 0, 0, 0, 0},
                            DateTime{2026, 12, 22, 4, 30, 15, 99, 0}}) {
    FixedClock clock(t);
    const DateTime now = clock.Now();
    EXPECT_EQ(now.year, t.year);
    EXPECT_EQ(now.month, t.month);
    EXPECT_EQ(now.day, t.day);
    EXPECT_EQ(now.hour, t.hour);
    EXPECT_EQ(now.minute, t.minute);
    EXPECT_EQ(now.second, t.second);
    EXPECT_EQ(now.hundredths, t.hundredths);
    EXPECT_EQ(now.weekday, WeekdayOf(t.year, t.month, t.day));
  }
  FixedClock clock(DateTime{1998, 3, 5, 23, 59, 59, 0, 0});
  clock.SleepMs(1500);
  EXPECT_EQ(clock.Now().day, 6);
  EXPECT_EQ(clock.Now().second, 0);
  EXPECT_EQ(clock.Now().hundredths, 50);
}

TEST(Clock, CalendarAndBiosTicks) {
  EXPECT_EQ(WeekdayOf(1998, 3, 5), 4);  // a Thursday
  EXPECT_EQ(WeekdayOf(2000, 2, 29), 2);
  int y, m, d;
  CivilFromDays(DaysFromCivil(2024, 2, 29) + 1, y, m, d);
  EXPECT_EQ(y * 10000 + m * 100 + d, 20240301);
  EXPECT_EQ(TicksSinceMidnight(DateTime{1998, 3, 5, 0, 0, 0, 0, 4}), 0u);
  EXPECT_EQ(TicksSinceMidnight(DateTime{1998, 3, 5, 1, 0, 0, 0, 4}), 65543u);  // 3600 s x 18.2065 ticks
  EXPECT_EQ(TicksSinceMidnight(DateTime{1998, 3, 5, 23, 59, 59, 99, 4}), 1573039u);  // the last tick of a day is 0x1800AF
}

}  // namespace
}  // namespace zk
