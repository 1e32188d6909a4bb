// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/contest/mult_updates.h"

#include <gtest/gtest.h>

#include "tests/logger/contest/rules_fixture.h"

namespace zk {
namespace {

using test::RulesFixture;

// Two DL stations and an OK station on 20 m, a DL station on 40 m.
struct CancelTest : RulesFixture {
  // Contacts 1 to 4 in this order, the second argument being the band index: 4 is 20 m, 3 is 40 m.
  // Contact 1 holds DL on 20 m, so contact 3 has no multiplier; contact 4 holds DL on 40 m. The
  // entry line is then on the new contact 5.
  CancelTest() {
    Add("DL1ABC", 4);
    Add("OK1AA", 4);
    Add("DK2XY", 4);
    Add("DL5QQ", 3);
  }
  void OnEntryLine(int n, int row) {
    log.current_qso = n;
    ctx.entry_row = row;
  }
};

TEST_F(CancelTest, TheNextContactOfTheCountryTakesTheMultiplierOver) {
  OnEntryLine(1, 1);
  std::vector<std::string> progress;
  std::string title;
  // The callback reads the window while it is open; after the call it is gone. The share is the
  // contact looked at over 5, the new contact's number: 2 of 5 is 40 %, 3 of 5 is 60 %.
  MultCheck(ctx, 1, "DL   ", "20 ", [&](int) {
    progress.push_back(Row(10, 27, 40));
    title = Row(9, 26, 41);
  });
  EXPECT_EQ(title, "\xC9\xCD\xCDMULT.CHECK\xCD\xCD\xBB");
  // Contact 2 is looked at, then contact 3 takes the multiplier and the walk stops.
  EXPECT_EQ(progress, (std::vector<std::string>{" <--  40.0 %  ", " <--  60.0 %  "}));
  EXPECT_EQ(log.Slot(3).mult.str(), "DL   ");
  EXPECT_EQ(log.Slot(1).mult.str(), "");
  EXPECT_TRUE(popups.Empty());
  EXPECT_EQ(Row(9, 26, 41), std::string(16, ' '));
}

TEST_F(CancelTest, CancellingALoggedContactKeepsTheScore) {
  OnEntryLine(1, 1);
  CancelContact(ctx, 1);
  const QsoRecord& cancelled = log.Slot(1);
  EXPECT_TRUE(cancelled.Cancelled());
  EXPECT_EQ(cancelled.points, 0);
  EXPECT_EQ(cancelled.mult.str(), "");
  EXPECT_EQ(log.Slot(3).mult.str(), "DL   ");
  // Still DL and OK: the country moved to contact 3 instead of being lost.
  EXPECT_EQ(rules.mults.BandMultCount(4), 2);
  EXPECT_EQ(log.band_qso_count[4], 2) << "a cancelled contact counts nowhere";
  EXPECT_EQ(log.band_points[4], 2u);
  // The entry line shows the mark, 0 points and no multiplier.
  EXPECT_EQ(Row(10, 5, 8), "\xFE\xFE\xFE\xFE");
  EXPECT_EQ(Row(10, 51, 58), "0 " + std::string(6, ' '));
  // The statistics follow.
  EXPECT_EQ(Row(10, 62, 80), " 20    2   2     2 ");
  // At quit the record starts with the length 4 and four FEh bytes.
  const std::string bytes = WholeLogBytes(log);
  EXPECT_EQ(bytes.substr(0, 5), "\x04\xFE\xFE\xFE\xFE");
}

// Contact 3 has to go first. With it cancelled no DL station on 20 m is left to inherit from
// contact 1, so the band falls from two multipliers to OK alone, while 40 m keeps its own DL
// through contact 4.
TEST_F(CancelTest, ACancelledContactNeverTakesAMultiplierOver) {
  OnEntryLine(3, 3);
  CancelContact(ctx, 3);  // no multiplier of its own
  EXPECT_EQ(rules.mults.BandMultCount(4), 2);
  OnEntryLine(1, 1);
  CancelContact(ctx, 1);
  EXPECT_EQ(log.Slot(3).mult.str(), "");
  EXPECT_EQ(rules.mults.BandMultCount(4), 1);
  EXPECT_EQ(rules.mults.BandMultCount(3), 1);
  EXPECT_EQ(log.band_points[4], 1u);
}

TEST_F(CancelTest, CancellingTheNewContactOnlyEmptiesItsFields) {
  QsoRecord& entry = log.Current();
  entry.call = "SP1ZZ";
  entry.qso_date = "050398";
  entry.time_on = "1210";
  entry.nr_rcvd = "012";
  entry.member_nr = "33";
  entry.points = 3;
  entry.mult = "SP   ";
  ctx.entry_row = 5;
  // Taken with the fields already filled, and equal afterwards, because the new contact is not
  // among the logged bytes.
  const std::string before = WholeLogBytes(log);
  const auto counts = log.band_qso_count;
  CancelContact(ctx, log.current_qso);
  EXPECT_EQ(entry.call.str(), "");
  EXPECT_EQ(entry.qso_date.str(), "");
  EXPECT_EQ(entry.time_on.str(), "");
  EXPECT_EQ(entry.nr_rcvd.str(), "");
  EXPECT_EQ(entry.member_nr.str(), "");
  EXPECT_EQ(entry.points, 0);
  // The number stays, as the contact remains the next one to be logged.
  EXPECT_EQ(entry.qso_nr.str(), "   5");
  EXPECT_EQ(Row(14, 42, 49), std::string(8, ' '));
  EXPECT_EQ(Row(14, 51, 51), "0");
  EXPECT_EQ(WholeLogBytes(log), before);
  EXPECT_EQ(log.band_qso_count, counts);
  EXPECT_EQ(rules.mults.BandMultCount(4), 2);
}

TEST_F(CancelTest, RecountRedrawsTheEntryLinesMultiplier) {
  OnEntryLine(4, 4);
  // Emptied by hand: the recount goes by the stored multipliers and does not work DL out again
  // from the call, so 40 m drops to 0.
  log.Slot(4).mult = "";
  // A mark in the first column of the multiplier field, to prove that the recount really
  // overwrites it with blanks.
  screen.At(53, 13).ch = 'X';
  RecountMults(ctx, 4);
  EXPECT_EQ(Row(13, 53, 57), "     ");
  EXPECT_EQ(rules.mults.BandMultCount(3), 0);
  OnEntryLine(1, 1);
  RecountMults(ctx, 1);
  EXPECT_EQ(Row(10, 53, 57), "DL   ");
}

}  // namespace
}  // namespace zk
