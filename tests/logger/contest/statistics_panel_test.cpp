// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/contest/statistics_panel.h"

#include <gtest/gtest.h>

#include "common/text_utils.h"
#include "logger/contest/info_area.h"
#include "tests/logger/contest/rules_fixture.h"

namespace zk {
namespace {

using test::RulesFixture;

// The statistics panel occupies columns 62-80, rows 2-23; panel row r is screen row r + 1.
struct StatisticsTest : RulesFixture {
  std::string PanelRow(int row) const { return Row(row + 1, 62, 80); }
};

TEST_F(StatisticsTest, ShowsBandsTotalsAndScore) {
  // 12 countries on four bands with 30 points in all.
  prefixes = ParseCountryFile(
      "3 K     ,K,\r\n3 JA    ,JA,\r\n3 VK    ,VK,\r\n1 DL    ,DL,\r\n1 OK    ,OK,\r\n1 G     ,G,\r\n");
  const char* calls[] = {"K1A", "JA1A", "VK1A", "DL1A", "OK1A", "G1A"};
  for (const char* call : calls) Add(call, 4);  // 12 points, 6 multipliers
  for (const char* call : calls) Add(call, 3);  // 12 points, 6 multipliers
  Add("K1B", 4);                                // 3 points, no multiplier
  const int unknown = Add("QQ1A", 2);           // no country: set to 3 points by hand
  log.Slot(unknown).points = 3;
  log.band_points[2] += 3;
  Add("QQ2B", 6);
  rules.members.member_table.resize(123);
  log.current_band = 3;
  ShowStatistics(ctx);

  EXPECT_EQ(PanelRow(2), "     STATISTICS    ");
  EXPECT_EQ(PanelRow(4), " BAN QSO MULT  POI ");
  EXPECT_EQ(PanelRow(6), " 160   0   0     0 ");
  EXPECT_EQ(PanelRow(7), " 80    1   0     3 ");
  EXPECT_EQ(PanelRow(8), " 40    6   6    12 ");
  EXPECT_EQ(PanelRow(9), " 20    7   6    15 ");
  EXPECT_EQ(PanelRow(11), " 10    1   0     0 ");
  EXPECT_EQ(PanelRow(13), " TOTAL    12    30 ");
  EXPECT_EQ(PanelRow(15), " DBASE SIZE   123  ");
  EXPECT_EQ(PanelRow(18), " SCORE        360  ");
  EXPECT_EQ(Row(19, 72, 78), "    360");
  EXPECT_EQ(rules.mults.total_mults, 12);
  EXPECT_EQ(rules.mults.total_points, 30);

  // The current band's row is highlighted over its 17 cells, the rest stays white on cyan.
  EXPECT_EQ(test::RowAttrs(screen, 9, 63, 79), test::Same(17, 0x3F ^ 0x50));
  EXPECT_EQ(test::RowAttrs(screen, 10, 63, 79), test::Same(17, 0x3F));
  // The green log window is current again.
  EXPECT_EQ(screen.SaveWindowState().x1, 2);
  EXPECT_EQ(screen.TextAttr(), 0x2F);
}

TEST_F(StatisticsTest, OperatingTimeAndRate) {
  for (int i = 0; i < 20; ++i) Add("DL" + std::to_string(i) + "AA", 4);
  struct Case {
    std::uint32_t ticks;
    const char* time;
    const char* rate;
  };
  const Case cases[] = {
      {70000, " 1 HOUR  4 MIN", " 18.7"},  // 20 / (70000 / 65535)
      {60000, " 0 HOUR 54 MIN", "   20"},
      {65535, " 1 HOUR  0 MIN", "   20"},
      {65536, " 1 HOUR  0 MIN", " 20.0"},
      {0, " 0 HOUR  0 MIN", "   20"},
      {1000000, "15 HOUR 15 MIN", "  1.3"},
  };
  for (const Case& c : cases) {
    ctx.operating_ticks = c.ticks;
    ShowStatistics(ctx);
    EXPECT_EQ(Row(22, 64, 77), c.time) << c.ticks;
    EXPECT_EQ(Row(17, 74, 78), c.rate) << c.ticks;
  }
}

TEST_F(StatisticsTest, LongNumbersAreWrittenWhole) {
  log.band_points[1] = 12345;
  log.band_qso_count[1] = 1234;
  rules.mults.band_mults[1].resize(1000);
  ShowStatistics(ctx);
  EXPECT_EQ(PanelRow(6), " 160 1234100012345 ");
  EXPECT_EQ(PanelRow(13), " TOTAL   1000 12345");
  EXPECT_EQ(PanelRow(18), " SCORE    12345000 ");
}

// Contacts whose call contains "AB", among others, before the entry line.
struct PartialListTest : RulesFixture {
  std::vector<std::vector<std::string>> pages;  // the area's rows at each page stop
  PartialListTest() {
    typed.before_key = [this](int) {
      std::vector<std::string> rows;
      for (int row = 20; row <= 25; ++row) rows.push_back(Row(row, 1, 61));
      pages.push_back(rows);
    };
    for (int i = 0; i < 14; ++i) {
      Add(i % 2 ? "OK" + std::to_string(i) + "AB" : "DL" + std::to_string(i) + "XY", 3, 1, i == 1 ? "77" : "");
    }
    Add("AB1AB", 4);  // unknown country: no multiplier
  }
};

TEST_F(PartialListTest, SixAPageWithTheirFields) {
  Keys({'x'});
  ShowPartialCallList(ctx, "AB");
  // Contacts 2, 4, ... 12 on the first page, then 14 and 15 on the second.
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0][0], PadRight("   2 1200 OK1AB          40  77 599 001   MULT", 61));
  EXPECT_EQ(pages[0][1], PadRight("   4 1200 OK3AB          40   599 001", 61));
  EXPECT_EQ(pages[0][5], PadRight("  12 1200 OK11AB         40   599 001", 61));
  EXPECT_EQ(Row(20, 1, 61), PadRight("  14 1200 OK13AB         40   599 001", 61));
  EXPECT_EQ(Row(21, 1, 61), PadRight("  15 1200 AB1AB          20   599 001", 61));
  EXPECT_EQ(Row(22, 1, 61), std::string(61, ' '));
}

TEST_F(PartialListTest, EscAtAPageStopEnds) {
  Keys({key_esc});
  ShowPartialCallList(ctx, "AB");
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(Row(20, 1, 4), "   2");  // the first page stays
}

TEST_F(PartialListTest, OnlyEarlierContactsAndNoWaitForAShortList) {
  log.current_qso = 5;
  ShowPartialCallList(ctx, "AB");  // no key is ever asked for
  EXPECT_TRUE(pages.empty());
  EXPECT_EQ(Row(20, 1, 4), "   2");
  EXPECT_EQ(Row(21, 1, 4), "   4");
  EXPECT_EQ(Row(22, 1, 61), std::string(61, ' '));
  ShowPartialCallList(ctx, "");
  EXPECT_EQ(Row(20, 1, 61), std::string(61, ' '));
  EXPECT_EQ(screen.At(1, 20).attr, 0x1F);
}

}  // namespace
}  // namespace zk
