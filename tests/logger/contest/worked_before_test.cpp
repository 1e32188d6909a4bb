// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/contest/worked_before.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "common/text_utils.h"
#include "logger/contest/info_area.h"
#include "logger/contest/mult_updates.h"
#include "logger/scp/scp_list.h"
#include "tests/logger/contest/rules_fixture.h"

namespace zk {
namespace {

using test::RulesFixture;

// The same station in the log on 20 m part 1, then the entry line at contact 2.
struct DupeTest : RulesFixture {
  DupeTest() {
    Add("DL1ABC", 4, 1);
    ctx.entry_row = 2;
  }
  bool Check(std::string_view call, int band, int part) {
    return CheckDupe(ctx, call, band_texts[static_cast<std::size_t>(band)], part);
  }
};

TEST_F(DupeTest, SameBandAndPartIsADuplicate) {
  EXPECT_TRUE(Check("DL1ABC", 4, 1));
  EXPECT_EQ(duplicate_warnings, 1);
  // The earlier contact on its band's row, light red on blue.
  EXPECT_EQ(Row(23, 1, 61), " 20     1  05.03.98 1200 DL1ABC 599 599001  1 DL    (1)      ");
  EXPECT_EQ(screen.At(6, 23).attr, 0x1C);
  // The entry line's call, a blank and blocks up to column 25, light red on green.
  EXPECT_EQ(Row(11, 15, 26), "DL1ABC \xDB\xDB\xDB\xDB\xDB");
  EXPECT_EQ(test::RowAttrs(screen, 11, 15, 26), test::Same(12, 0x2C));
  // The green log window is current again.
  EXPECT_EQ(screen.SaveWindowState().x1, 2);
  EXPECT_EQ(screen.SaveWindowState().y1, 10);
  EXPECT_EQ(screen.TextAttr(), 0x2F);
}

TEST_F(DupeTest, OtherPartOrBandIsNoDuplicate) {
  struct Case {
    const char* call;
    int band, part;
    int panel_row;  // the earlier contact still shows on its band's row
  };
  const Case cases[] = {{"DL1ABC", 4, 2, 23}, {"DL1ABC", 3, 1, 23}, {"DL1ABC/P", 4, 2, 23}};
  for (const Case& c : cases) {
    EXPECT_FALSE(Check(c.call, c.band, c.part)) << c.call << " " << c.band << " " << c.part;
    EXPECT_EQ(Row(c.panel_row, 6, 11), "   1  ");
    EXPECT_EQ(screen.At(6, c.panel_row).attr, 0x1F);
    EXPECT_EQ(Row(11, 15, 26), std::string(12, ' '));
  }
  EXPECT_EQ(duplicate_warnings, 0);
}

TEST_F(DupeTest, PortableSuffixMatchesButAPrefixDoesNot) {
  EXPECT_TRUE(Check("DL1ABC/P", 4, 1));
  Add("K1A", 4, 1);
  EXPECT_TRUE(Check("K1A/P", 4, 1));
  EXPECT_EQ(duplicate_warnings, 2);
  EXPECT_FALSE(Check("OK/DL1ABC", 4, 1));
  EXPECT_EQ(Row(23, 6, 11), "      ");  // nothing worked before
  Add("OK/DL1ABC", 4, 1);
  EXPECT_FALSE(Check("DL1ABC", 4, 2));
  EXPECT_TRUE(Check("OK/DL1ABC", 4, 1));
}

TEST_F(DupeTest, ACancelledContactMakesNothingADuplicate) {
  ctx.entry_row = 1;
  CancelContact(ctx, 1);
  ctx.entry_row = 2;
  EXPECT_FALSE(Check("DL1ABC", 4, 1));
  EXPECT_EQ(duplicate_warnings, 0);
  EXPECT_EQ(Row(23, 6, 11), "      ") << "no earlier contact listed";
  EXPECT_EQ(Row(11, 15, 26), std::string(12, ' '));
  // Logged again, it counts once more.
  log.Slot(1).qso_nr = QsoNumberText(1);
  EXPECT_TRUE(Check("DL1ABC", 4, 1));
}

TEST_F(DupeTest, ALongCallIsMarkedWithoutBlocks) {
  Add("DL1ABCDEFGHI", 4, 1);  // 12 characters
  ctx.entry_row = 3;
  EXPECT_TRUE(Check("DL1ABCDEFGHI", 4, 1));
  EXPECT_EQ(Row(12, 15, 28), "DL1ABCDEFGHI  ");
  EXPECT_EQ(screen.At(27, 12).attr, 0x2C);  // the blank behind the call
}

TEST_F(DupeTest, OnlyContactsBeforeTheEntryLineAreCompared) {
  for (const char* call : {"OK1AA", "OK1BB", "OK1CC", "OK1DD", "OK1EE"}) Add(call, 4, 1);
  log.current_qso = 5;  // editing contact 5 (OK1DD); OK1EE is contact 6
  EXPECT_FALSE(Check("OK1EE", 4, 1));
  EXPECT_TRUE(Check("OK1CC", 4, 1));
  // A later match on the same band writes over the earlier one's line.
  log.current_qso = log.next_qso;
  EXPECT_FALSE(Check("OK1EE", 4, 2));
  EXPECT_EQ(Row(23, 6, 9), "   6");
}

TEST_F(DupeTest, AShorterLaterLineLeavesNothingOfTheEarlierOne) {
  // The first contact's line ends in "DL    (1)"; the second one, with no
  // multiplier and part 2, is shorter and must not keep the first one's tail.
  Add("DL1ABC", 4, 2);
  EXPECT_FALSE(Check("DL1ABC", 4, 3));
  EXPECT_EQ(Row(23, 1, 61), PadRight(" 20     2  05.03.98 1200 DL1ABC 599 599001  1  (2)", 61));
}

TEST_F(DupeTest, BandLinesShowWhereThePrefixIsStillNeeded) {
  CheckNewMultPerBand(rules.mults, "DL   ");
  EXPECT_FALSE(Check("", 4, 1));  // the start-up layout
  const char* expected[] = {" 160\x01", " 80 \x01", " 40 \x01", " 20  ", " 15 \x01", " 10 \x01"};
  for (int b = 1; b <= 6; ++b) EXPECT_EQ(Row(19 + b, 1, 5), expected[b - 1]) << b;
}

TEST_F(DupeTest, EmptyCallsAndUnknownBandsAreHarmless) {
  // Damaged records: an empty call and a band text of no band.
  Add("", 4, 1);
  QsoRecord& odd = log.Slot(Add("OK1XYZ", 4, 1));
  odd.band = "99 ";
  EXPECT_FALSE(CheckDupe(ctx, "", "", 1));
  EXPECT_FALSE(CheckDupe(ctx, "", "20 ", 1));
  EXPECT_TRUE(CheckDupe(ctx, "OK1XYZ", "99 ", 1));  // same text, same part
  for (int row = 20; row <= 25; ++row) EXPECT_EQ(Row(row, 6, 61), std::string(56, ' ')) << row;
  EXPECT_EQ(duplicate_warnings, 1);
}

TEST_F(DupeTest, ALongLineStaysInsideTheInformationArea) {
  QsoRecord& q = log.Slot(Add("OK1ABCDEFGHIJK", 6, 2, "1234"));
  q.nr_rcvd = "1234";
  EXPECT_FALSE(Check("OK1ABCDEFGHIJK", 6, 1));
  EXPECT_EQ(Row(25, 62, 80), std::string(19, ' '));  // the statistics column is untouched
  EXPECT_EQ(Row(20, 1, 4), " 160");                  // nothing scrolled
  EXPECT_EQ(Row(25, 6, 11), "   2  ");
}

TEST_F(DupeTest, CompletionsListLoggedCallsBeginningWithTheText) {
  for (int i = 0; i < 30; ++i) Add("DK" + std::to_string(i), 3, 1);  // contacts 2..31
  Add("OK1ABC", 3, 1);
  ShowCallCompletions(ctx, "D");
  // Four columns of six, in log order: DL1ABC, DK0 .. DK22; DK23.. do not fit.
  EXPECT_EQ(Row(20, 1, 61).substr(2, 48), std::string("DL1ABC        DK5           DK11          DK17  "));
  EXPECT_EQ(Row(25, 1, 61).substr(2, 48), std::string("DK4           DK10          DK16          DK22  "));
  EXPECT_EQ(Row(25, 1, 61).find("DK23"), std::string::npos);

  // The contact on the entry line itself is left out.
  log.current_qso = 1;
  ShowCallCompletions(ctx, "DL");
  EXPECT_EQ(Row(20, 3, 8), "      ");
  log.current_qso = log.next_qso;
  ShowCallCompletions(ctx, "DL");
  EXPECT_EQ(Row(20, 3, 8), "DL1ABC");
  // No logged call continues with the text: an empty area.
  ShowCallCompletions(ctx, "DLX");
  for (int row = 20; row <= 25; ++row) EXPECT_EQ(Row(row, 1, 61), std::string(61, ' ')) << row;
  EXPECT_EQ(screen.At(3, 20).attr, 0x1F);
}

// The hand-made super-check-partial list (DL1ABC, DL1AB, K1ABC, T7QA .. T7QZ
// and others) behind the logged calls.
struct ScpCompletionTest : DupeTest {
  ScpIndex list;
  ScpCompletionTest() {
    std::ifstream in(std::string(TEST_DATA_DIR) + "/scp/MASTER.SCP", std::ios::binary);
    list = ScpIndex(ParseScpList(std::string(std::istreambuf_iterator<char>(in), {})).Calls());
    ctx.scp = &list;
  }
  // Place k (from 1) of the four columns of six: its 14 cells and their colour.
  std::string Place(int k) const { return Row(19 + (k - 1) % 6 + 1, 3 + (k - 1) / 6 * 14, 16 + (k - 1) / 6 * 14); }
  std::uint8_t PlaceAttr(int k) const { return screen.At(3 + (k - 1) / 6 * 14, 19 + (k - 1) % 6 + 1).attr; }
};

TEST_F(ScpCompletionTest, ListCallsFollowTheLoggedOnesWithoutRepeats) {
  Add("DL1XX", 3, 1);
  ShowCallCompletions(ctx, "DL1");
  // The log's DL1ABC and DL1XX first, white; the list's DL1ABC is not repeated.
  EXPECT_EQ(Place(1), "DL1ABC        ");
  EXPECT_EQ(Place(2), "DL1XX         ");
  EXPECT_EQ(Place(3), "DL1AB         ");
  EXPECT_EQ(Place(4), std::string(14, ' '));
  EXPECT_EQ(PlaceAttr(1), 0x1F);
  EXPECT_EQ(PlaceAttr(2), 0x1F);
  EXPECT_EQ(PlaceAttr(3), 0x1B);  // light cyan on blue
  // One character: the logged calls only, as without a list.
  ShowCallCompletions(ctx, "D");
  EXPECT_EQ(Place(3), std::string(14, ' '));
  // The green log window is current again.
  EXPECT_EQ(screen.SaveWindowState().x1, 2);
  EXPECT_EQ(screen.TextAttr(), 0x2F);
}

TEST_F(ScpCompletionTest, TheLastPlaceCountsTheCallsWithoutAPlace) {
  Add("T7QB", 3, 1);
  ShowCallCompletions(ctx, "T7Q");
  EXPECT_EQ(Place(1), "T7QB          ");
  EXPECT_EQ(Place(2), "T7QA          ");
  EXPECT_EQ(Place(3), "T7QC          ");
  EXPECT_EQ(Place(23), "T7QW          ");
  // 25 calls for 23 places: 22 of them and the count of the 3 others.
  EXPECT_EQ(Place(24), "+3            ");
  EXPECT_EQ(PlaceAttr(24), 0x1B);
  EXPECT_EQ(Row(25, 59, 61), "   ");
}

TEST_F(ScpCompletionTest, LikelyBustedCallsInTheirOwnColour) {
  ShowCallCompletions(ctx, "DL1ABX");
  EXPECT_EQ(Place(1), "DL1ABC        ");
  EXPECT_EQ(Place(2), "DL1AB         ");
  EXPECT_EQ(PlaceAttr(1), 0x1E);  // yellow on blue
  EXPECT_EQ(PlaceAttr(2), 0x1E);
  ShowCallCompletions(ctx, "QQ9QQ");
  for (int row = 20; row <= 25; ++row) EXPECT_EQ(Row(row, 1, 61), std::string(61, ' ')) << row;
}}  // namespace
}  // namespace zk
