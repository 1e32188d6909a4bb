// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/contest/time_part.h"

#include <gtest/gtest.h>

#include "logger/contest/entry_screen.h"
#include "logger_fixture.h"

namespace zk {
namespace {

using testing::TestLogger;

TEST(TimePart, TextsAreTheClocksUtcTimeAndDate) {
  struct Case {
    DateTime t;
    const char* time;
    const char* date;
  } cases[] = {
      {{2026, 3, 7, 0, 0, 0, 0, 6}, "0000", "070326"},
      {{2026, 3, 7, 0, 59, 59, 99, 6}, "0059", "070326"},
      {{1999, 12, 31, 23, 59, 59, 99, 5}, "2359", "311299"},
      {{2000, 1, 1, 9, 5, 0, 0, 6}, "0905", "010100"},
  };
  for (const Case& c : cases) {
    FixedClock clock(c.t);
    EXPECT_EQ(UtcTimeText(clock), c.time);
    EXPECT_EQ(UtcDateText(clock), c.date);
  }
}

TEST(TimePart, SettingTimeAndDate) {
  FixedClock clock({2026, 3, 7, 14, 5, 30, 0, 6});
  EXPECT_TRUE(SetClockTime(clock, "2312"));
  EXPECT_EQ(UtcTimeText(clock), "2312");
  EXPECT_EQ(clock.Now().second, 0);
  EXPECT_EQ(UtcDateText(clock), "070326");
  for (const char* refused : {"2500", "1260", "9999"}) {
    EXPECT_FALSE(SetClockTime(clock, refused)) << refused;
    EXPECT_EQ(UtcTimeText(clock), "2312");
  }
  EXPECT_TRUE(SetClockTime(clock, "1x3"));  // pairs that are no number count as 0
  EXPECT_EQ(UtcTimeText(clock), "0000");

  EXPECT_TRUE(SetClockDate(clock, "010150"));
  EXPECT_EQ(clock.Now().year, 2050);
  EXPECT_TRUE(SetClockDate(clock, "010151"));
  EXPECT_EQ(clock.Now().year, 1951);
  EXPECT_TRUE(SetClockDate(clock, "290224"));
  EXPECT_EQ(UtcDateText(clock), "290224");
  for (const char* refused : {"000126", "011326", "290223", "310426", "ab0126"}) {
    EXPECT_FALSE(SetClockDate(clock, refused)) << refused;
    EXPECT_EQ(UtcDateText(clock), "290224");
  }
}

TEST(TimePart, OffsetFileText) {
  EXPECT_EQ(FormatClockOffset(-3600000), "-3600000\r\n");
  EXPECT_EQ(ParseClockOffset("-3600000\r\n"), -3600000);
  EXPECT_EQ(ParseClockOffset("42\n"), 42);
  EXPECT_EQ(ParseClockOffset(""), std::nullopt);
  EXPECT_EQ(ParseClockOffset("12 hours"), std::nullopt);
  EXPECT_EQ(ParseClockOffset("99999999999999999999"), std::nullopt);
  EXPECT_EQ(MsToDateTime(DateTimeToMs({2026, 3, 7, 14, 5, 30, 50, 6})).hundredths, 50);
  EXPECT_EQ(MsToDateTime(-1).year, 1969);
}

TEST(TimePart, OffsetOutlivesTheRun) {
  testing::ScratchFolder folder;
  testing::ThrowOnFatal fatal;
  FixedClock clock(MsToDateTime(SystemUtcMs() + 3 * 3600000LL));
  SaveClockOffset(clock);
  const auto offset = ParseClockOffset(testing::ReadBytes(std::string(clock_offset_file_name)));
  ASSERT_TRUE(offset.has_value());
  EXPECT_NEAR(static_cast<double>(*offset), 3 * 3600000.0, 5000.0);
  // A new run on the system time takes the offset back.
  FixedClock next(MsToDateTime(SystemUtcMs()));
  RestoreClockOffset(next);
  EXPECT_NEAR(static_cast<double>(DateTimeToMs(next.Now()) - SystemUtcMs()), 3 * 3600000.0, 5000.0);
  // A damaged offset file changes nothing.
  testing::WriteBytes(std::string(clock_offset_file_name), "soon\r\n");
  FixedClock untouched({2026, 3, 7, 14, 5, 30, 0, 6});
  RestoreClockOffset(untouched);
  EXPECT_EQ(UtcTimeText(untouched), "1405");
}

TEST(TimePart, TimeTypedInTheWindowIsStored) {
  testing::ScratchFolder folder;
  testing::ThrowOnFatal fatal;
  TestLogger t;
  t.clock.SetNow(MsToDateTime(SystemUtcMs()));
  const int hour = (t.clock.Now().hour + 12) % 24;
  t.keys.Type(std::string(hour < 10 ? "0" : "") + std::to_string(hour) + "\r\t\t");
  TimeDatePartWindow(t.state);
  EXPECT_EQ(t.clock.Now().hour, hour);
  const auto offset = ParseClockOffset(testing::ReadBytes(std::string(clock_offset_file_name)));
  ASSERT_TRUE(offset.has_value());
  EXPECT_GT(std::abs(*offset), 11 * 3600000LL);
}

TEST(TimePart, WindowWithoutChangesWritesNoOffset) {
  testing::ScratchFolder folder;
  TestLogger t;
  t.keys.Type("\r\r\r");
  TimeDatePartWindow(t.state);
  EXPECT_FALSE(std::filesystem::exists(std::string(clock_offset_file_name)));
}

TEST(TimePart, WindowConfirmedAfterMidnightKeepsTheNewDay) {
  testing::ScratchFolder folder;
  testing::ThrowOnFatal fatal;
  TestLogger t;
  t.clock.SetNow({2026, 3, 7, 23, 59, 52, 0, 6});
  // Opened before midnight; the three Enters come 13 s later, at 00:00:05.
  t.keys.on_empty = [&] {
    t.keys.on_empty = nullptr;
    t.clock.Advance(13000);
    t.keys.Type("\r\r\r");
  };
  TimeDatePartWindow(t.state);
  EXPECT_EQ(UtcDateText(t.clock), "080326");
  EXPECT_EQ(UtcTimeText(t.clock), "0000");
  EXPECT_EQ(t.clock.Now().second, 5);
  EXPECT_FALSE(std::filesystem::exists(std::string(clock_offset_file_name)));
}

TEST(TimePart, OnlyAFieldWhoseTextChangedSetsTheClock) {
  struct Case {
    const char* name;
    const char* keys;
    const char* time;
    const char* date;
    int second;
  } cases[] = {
      {"date typed, time kept", "\r\b\b\b\b\b\b090326\r\r", "1405", "090326", 30},
      {"time typed, date kept", "\b\b\b\b0930\r\r\r", "0930", "070326", 0},
      {"part typed only", "\r\r\b1\r", "1405", "070326", 30},
      {"date typed back as shown", "\r\b\b\b\b\b\b070326\r\r", "1405", "070326", 30},
  };
  for (const Case& c : cases) {
    testing::ScratchFolder folder;
    testing::ThrowOnFatal fatal;
    TestLogger t;
    t.keys.Type(c.keys);
    TimeDatePartWindow(t.state);
    EXPECT_EQ(UtcTimeText(t.clock), c.time) << c.name;
    EXPECT_EQ(UtcDateText(t.clock), c.date) << c.name;
    EXPECT_EQ(t.clock.Now().second, c.second) << c.name;
  }
  // A part typed, then back up to the untouched time and Enter: the clock keeps its seconds.
  testing::ScratchFolder folder;
  testing::ThrowOnFatal fatal;
  TestLogger t;
  t.keys.Type("\t\t\b1");
  t.keys.Add({key_up, key_up});
  t.keys.Type("\r\r\r");
  TimeDatePartWindow(t.state);
  EXPECT_EQ(t.clock.Now().second, 30);
  EXPECT_EQ(t.state.log.current_part, 1);
}

TEST(TimePart, WindowTextsAndThePartField) {
  TestLogger t;
  t.state.log.current_part = 2;
  t.keys.Type("\t\t");  // time -> date -> part
  t.keys.Add(key_backspace);
  t.keys.Type("3\r");  // refused: the cursor stays in the part field
  int step = 0;
  t.keys.on_empty = [&] {
    if (step++ == 0) {
      EXPECT_EQ(t.Text(7, 46, 27), "\xC9" + std::string(5, '\xCD') + " GMT-DATE-PART " + std::string(5, '\xCD') + "\xBB");
      EXPECT_EQ(t.Text(8, 50, 13), "TIME  :  1405");
      EXPECT_EQ(t.Text(9, 50, 15), "DATE  :  070326");
      EXPECT_EQ(t.Text(10, 50, 11), "PART  :  3 ");
      EXPECT_EQ(t.screen.At(50, 8).attr, 0x2F);
      EXPECT_EQ(t.screen.CursorColumn(), 47 + 12);
      EXPECT_EQ(t.screen.CursorRow(), 10);
      t.keys.Add(key_backspace);
      t.keys.Type("1\r");
    }
  };
  TimeDatePartWindow(t.state);
  EXPECT_EQ(step, 1);
  EXPECT_EQ(t.state.log.current_part, 1);
  EXPECT_EQ(t.screen.RowText(8), std::string(80, ' '));  // the window is closed
}

TEST(TimePart, EscAndTabLeaveThePartAsItWas) {
  for (const char* keys : {"\x1b", "\t\t\b2\t"}) {
    TestLogger t;
    t.keys.Type(keys);
    TimeDatePartWindow(t.state);
    EXPECT_EQ(t.state.log.current_part, 1) << keys;
  }
}

TEST(TimePart, HandCorrectionOfALoggedContact) {
  struct Case {
    const char* name;
    const char* keys;
    const char* time;
    const char* date;
  } cases[] = {
      {"both stored as typed", "\b\b\b\b2399\r\b\b\b\b\b\bABCDEFG\r", "2399", "ABCDEF"},
      {"esc in time closes", "99\x1b", "1405", "070326"},
      {"tab in time skips storing", "99\t\b\b\b\b\b\b010101\r", "1405", "010101"},
      {"esc in date closes", "\r11\x1b", "1405", "070326"},
  };
  for (const Case& c : cases) {
    TestLogger t;
    t.state.log.Slot(4).call = "DL1AB";
    t.state.log.Slot(4).time_on = "1405";
    t.state.log.Slot(4).qso_date = "070326";
    t.keys.Type(c.keys);
    EditContactTime(t.state, 4);
    EXPECT_EQ(t.state.log.Slot(4).time_on, c.time) << c.name;
    EXPECT_EQ(t.state.log.Slot(4).qso_date, c.date) << c.name;
  }
  TestLogger t;
  t.state.log.Slot(4).call = "DL1AB";
  t.state.log.Slot(4).time_on = "1405";
  t.keys.on_empty = [&] {
    EXPECT_EQ(t.Text(10, 35, 28), "\xC9" + std::string(9, '\xCD') + " DL1AB " + std::string(10, '\xCD') + "\xBB");
    EXPECT_EQ(t.Text(11, 37, 11), "TIME : 1405");
    EXPECT_EQ(t.screen.At(37, 11).attr & 0x70, 0x50);
    t.keys.on_empty = nullptr;
    t.keys.Add(key_esc);
  };
  EditContactTime(t.state, 4);
}

TEST(TimePart, SetPartForNewAndLoggedContacts) {
  TestLogger t;
  t.state.log.next_qso = 6;
  t.state.log.current_qso = 6;
  SetPart(t.state, 2);
  EXPECT_EQ(t.state.log.current_part, 2);
  t.state.log.current_qso = 3;
  SetPart(t.state, 1);
  EXPECT_EQ(t.state.log.Slot(3).part, 1);
  EXPECT_EQ(t.state.log.current_part, 2);
  SetPart(t.state, 2);
  EXPECT_EQ(t.state.log.Slot(3).part, 2);
  EXPECT_EQ(t.state.log.Slot(2).part, 1);
}

}  // namespace
}  // namespace zk
