// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/contest/rate_chart.h"

#include <gtest/gtest.h>

#include "platform/fake/fixed_clock.h"
#include "platform/fake/scripted_keyboard.h"
#include "tests/logger/rules/report_test_support.h"

namespace zk {
namespace {

constexpr std::uint8_t block = 0xDB;

// The chart's inside as the operator sees it while it waits for a key, in the
// pop-up's own coordinates (78 columns x 23 rows).
struct Chart {
  std::array<Cell, screen_cells> cells;
  std::uint8_t at(int x, int y) const { return cells[static_cast<std::size_t>(y * screen_cols + x)].ch; }
  std::string Row(int y) const {
    std::string s;
    for (int x = 1; x <= 78; ++x) s += static_cast<char>(at(x, y));
    return s;
  }
  int Blocks(int x) const {
    int n = 0;
    for (int y = 1; y <= 23; ++y) n += at(x, y) == block;
    return n;
  }
};

QsoLog LogAt(std::initializer_list<std::pair<std::string_view, int>> times) {
  QsoLog log = test::EmptyLog(400);
  for (const auto& [time, count] : times)
    for (int i = 0; i < count; ++i) test::Add(log, {.time = time});
  return log;
}

Chart ShowAndCapture(const QsoLog& log) {
  CellScreen screen;
  ScriptedKeyboard keys;
  Chart chart{};
  keys.on_empty = [&] {
    chart.cells = screen.Cells();
    keys.Add({key_pgdn, 'x'});  // an extended key, and one more that must not stay waiting
    keys.on_empty = nullptr;
  };
  FixedClock clock;
  Console console{screen, keys, clock};
  PopupStack popups(screen);
  const auto before = screen.Cells();
  ShowRateHistogram(console, popups, log);
  EXPECT_TRUE(popups.Empty());
  EXPECT_TRUE(screen.Cells() == before);
  EXPECT_FALSE(keys.KeyWaiting());
  EXPECT_EQ(screen.TextAttr() & 0x70, 0x20) << "green background after the chart";
  return chart;
}

const std::string hour_row =
    "   0  1  2  3  4  5  6  7  8  9  10 11 12 13 14 15 16 17 18 19 20 21 22 23    ";

TEST(RateHistogram, EmptyLogShowsOnlyTheHours) {
  const Chart chart = ShowAndCapture(test::EmptyLog());
  EXPECT_EQ(chart.Row(23), hour_row);
  for (int y = 1; y <= 22; ++y) EXPECT_EQ(chart.Row(y), std::string(78, ' ')) << "row " << y;
}

TEST(RateHistogram, FiveContactsInHourTwelve) {
  const Chart chart = ShowAndCapture(LogAt({{"1200", 1}, {"1215", 1}, {"1230", 1}, {"1259", 2}}));
  EXPECT_EQ(chart.Row(23), hour_row);
  EXPECT_EQ(chart.Blocks(40), 5);
  for (int y = 17; y <= 21; ++y) EXPECT_EQ(chart.at(40, y), block) << "row " << y;
  EXPECT_EQ(chart.Row(16).substr(38, 2), " 5");  // columns 39-40
  EXPECT_EQ(chart.Row(16), std::string(38, ' ') + " 5" + std::string(38, ' '));
}

TEST(RateHistogram, BarsAreScaledToFit) {
  // 30 in one hour: two contacts a row.
  Chart chart = ShowAndCapture(LogAt({{"0510", 30}}));
  EXPECT_EQ(chart.Blocks(19), 15);
  EXPECT_EQ(chart.Row(6).substr(17, 2), "30");

  // 60 in one hour and 1 in another: three a row, and the single one still shows.
  chart = ShowAndCapture(LogAt({{"0301", 1}, {"0402", 60}}));
  EXPECT_EQ(chart.Blocks(13), 1);
  EXPECT_EQ(chart.at(13, 21), block);
  EXPECT_EQ(chart.Row(20).substr(11, 2), " 1");
  EXPECT_EQ(chart.Blocks(16), 20);
  EXPECT_EQ(chart.Row(1).substr(14, 2), "60");

  // A bar of 21 rows reaches the top; its count stands on its top block.
  chart = ShowAndCapture(LogAt({{"0000", 21}}));
  EXPECT_EQ(chart.Row(1).substr(2, 2), "21");
  EXPECT_EQ(chart.Blocks(4), 20);
}

TEST(RateHistogram, HoursComeFromTheContactTimes) {
  const HourCounts counts = CountContactsPerHour(
      LogAt({{"2359", 1}, {"0000", 2}, {"0059", 1}, {"1300", 3}, {"", 1}, {"2400", 1}, {"12a4", 1}, {"123", 1}}));
  HourCounts expected{};
  expected[0] = 3;
  expected[13] = 3;
  expected[23] = 1;
  EXPECT_EQ(counts, expected) << "times that are no time of day count nowhere";
}

TEST(RateHistogram, CancelledContactsCountNowhere) {
  QsoLog log = LogAt({{"1200", 3}, {"1300", 1}});
  log.Slot(2).qso_nr = cancelled_mark;
  log.Slot(4).qso_nr = cancelled_mark;
  HourCounts expected{};
  expected[12] = 2;
  EXPECT_EQ(CountContactsPerHour(log), expected);
  const Chart chart = ShowAndCapture(log);
  EXPECT_EQ(chart.Blocks(40), 2);
  EXPECT_EQ(chart.Blocks(43), 0) << "an hour of cancelled contacts shows no bar";
}

}  // namespace
}  // namespace zk
