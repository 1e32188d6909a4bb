// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/contest/country_lookup.h"

#include <gtest/gtest.h>

#include "logger/contest/logger_state.h"
#include "platform/core/fatal.h"
#include "tests/logger/contest/logger_fixture.h"

namespace zk {
namespace {

// Checks how a call is resolved to its multiplier and points through the country table, and how
// the table is loaded from its file. The first test parses this text directly; the second writes
// it to a scratch folder and lets LoadCountryFile read it. A line holds the points, the multiplier
// and its prefixes.
const std::string two_countries = "1 DL    ,DA,DB,DL,\r\n3 K     ,K,N,W,\r\n";

TEST(PrefixTable, UnknownCallShowsTheNoticeAndBeeps) {
  testing::TestLogger t;
  t.state.prefixes = ParseCountryFile(two_countries);
  t.state.log.Slot(1).call = "QQ9QQ";
  // Both start with other values, to show that an unknown call resets them.
  ShortText<6> mult("XX");
  std::uint8_t points = 7;
  t.screen.SetWindow(2, 10, 60, 18);
  t.screen.GotoCell(14, 1);
  ResolvePrefix(t.state, 1, true, mult, points);
  EXPECT_TRUE(mult.empty());
  EXPECT_EQ(points, 0);
  EXPECT_EQ(t.Text(20, 21, 28), "  QQ9QQ - prefix unknown!   ");
  EXPECT_EQ(t.screen.At(21, 20).attr, 0x5F);
  EXPECT_EQ(t.clock.slept_ms, 500);
  // Back in the log window with the cursor where it was.
  EXPECT_EQ(t.screen.CursorColumn(), 15);
  EXPECT_EQ(t.screen.CursorRow(), 10);
  EXPECT_EQ(t.screen.TextAttr() & 0x70, 0x20);

  EXPECT_EQ(UnknownPrefixText("ABCDEFGHIJKLMN"), "  ABCDEFGHIJKLMN - prefix unknown!");
  // 2 + 16 + 18 characters would make 36, so one is cut.
  EXPECT_EQ(UnknownPrefixText("ABCDEFGHIJKLMNOP").size(), 35u);
  t.state.log.Slot(2).call = "DL1ABC";
  ResolvePrefix(t.state, 2, true, mult, points);
  EXPECT_EQ(mult, "DL   ");
  EXPECT_EQ(points, 1);
  EXPECT_EQ(t.clock.slept_ms, 500);  // no beep for a known prefix
}

TEST(PrefixTable, LoadShowsTheCountAndWaitsForAKey) {
  testing::ScratchFolder folder;
  testing::WriteBytes("zkvcty.dat", two_countries);
  testing::TestLogger t;
  t.keys.Type("xy");
  LoadCountryFile(t.state);
  // Three prefixes in each of the two lines.
  EXPECT_EQ(t.state.prefixes.prefix_count(), 6);
  const std::string line = "ZKVCTY.DAT -> 6 prefixes installed.           ...any key...";
  EXPECT_EQ(t.Text(1, 1, static_cast<int>(line.size()) + 1), line + " ");
  EXPECT_TRUE(t.keys.Empty());  // the key and the waiting ones are taken
}}  // namespace
}  // namespace zk
