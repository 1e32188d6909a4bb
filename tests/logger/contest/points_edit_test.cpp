// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/contest/points_edit.h"

#include <gtest/gtest.h>

#include "tests/logger/contest/rules_fixture.h"

namespace zk {
namespace {

using test::RulesFixture;

// Checks the editing of one logged contact's points: the record, the total of its band, the screen
// and the cursor have to stay in step. The fixture logs three contacts on 20 m, band index 4,
// worth 1, 1 and 3 points, and puts the entry line on the second. Tests queue keys, call
// EditPoints and compare the results.
struct PointsTest : RulesFixture {
  PointsTest() {
    Add("DL1ABC", 4);
    Add("OK1AA", 4);
    Add("K1AB", 4);
    log.current_qso = 2;
    ctx.entry_row = 2;
  }
};

TEST_F(PointsTest, UpAndDownStayBetweenZeroAndNine) {
  struct Case {
    std::uint8_t start;
    std::vector<KeyCode> keys;
    std::uint8_t expected;
  };
  // The first case ends at 4 from 1. In the third, 8 goes to 9, stays there and comes back to 8.
  // Left and F1 neither change the points nor end the edit. In the last, 3 stops at 0 and rises to
  // 1; the digit 1 just ends the edit.
  const Case cases[] = {
      {1, {key_up, key_up, key_up, 'x'}, 4},
      {9, {key_up, key_enter}, 9},
      {8, {key_up, key_up, key_down, key_esc}, 8},
      {0, {key_down, key_down, FKey(1), key_left, ' '}, 0},
      {3, {key_down, key_down, key_down, key_down, key_up, '1'}, 1},
  };
  for (const Case& c : cases) {
    QsoRecord& q = log.Slot(2);
    // Sets the total along with the record, or the two would disagree before the edit starts.
    log.band_points[4] += c.start - q.points;
    q.points = c.start;
    const std::uint32_t total_before = log.band_points[4];
    typed.typed = 0;
    typed.pending.assign(c.keys.begin(), c.keys.end());
    EditPoints(ctx, 2);
    EXPECT_EQ(q.points, c.expected) << int(c.start);
    EXPECT_EQ(log.band_points[4], total_before + c.expected - c.start) << int(c.start);
    EXPECT_EQ(Row(11, 51, 52), std::to_string(c.expected) + " ") << int(c.start);
    EXPECT_TRUE(typed.pending.empty());  // the ending key is used up
  }
  // The statistics panel follows: 20 m holds 1 + 1 + 3 points.
  EXPECT_EQ(Row(10, 62, 80), " 20    3   3     5 ");
}

TEST_F(PointsTest, BlockCursorOnThePointsThenBackToTheCall) {
  std::vector<std::pair<int, bool>> cursor_while_editing;
  // Runs before each key is read, so two keys give two entries.
  typed.before_key = [&](int) {
    cursor_while_editing.emplace_back(screen.CursorColumn(), screen.CursorStart() == 3 && screen.CursorEnd() == 6);
  };
  Keys({key_up, 'x'});
  ctx.insert_mode = true;
  EditPoints(ctx, 2);
  EXPECT_EQ(cursor_while_editing, (std::vector<std::pair<int, bool>>{{51, true}, {51, true}}));
  EXPECT_EQ(screen.CursorColumn(), 15);
  EXPECT_EQ(screen.CursorRow(), 11);
  EXPECT_EQ(screen.CursorStart(), 0);
  EXPECT_EQ(screen.CursorEnd(), 31);
}

TEST_F(PointsTest, BandTotalsNeverRunBelowZero) {
  // A logged contact moved to 40 m: that band's total never held its points.
  log.Slot(2).band = "40 ";
  // Down takes the contact from 1 to 0. The 40 m total is an unsigned 0 and has to stay there
  // instead of wrapping round.
  Keys({key_down, 'x'});
  EditPoints(ctx, 2);
  EXPECT_EQ(log.Slot(2).points, 0);
  EXPECT_EQ(log.band_points[3], 0u);
}

TEST_F(PointsTest, AContactOfNoBandChangesNoBandTotal) {
  log.Slot(2).band = "";
  // A copy of the totals for all bands, so a change to any of them shows.
  const auto totals = log.band_points;
  Keys({key_up, key_up, 'x'});
  EditPoints(ctx, 2);
  EXPECT_EQ(log.Slot(2).points, 3);
  EXPECT_EQ(log.band_points, totals);
}

}  // namespace
}  // namespace zk
