// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/contest/log_browsing.h"

#include <gtest/gtest.h>

#include "tests/logger/contest/logger_run_fixture.h"

namespace zk {
namespace {

// Twenty logged contacts, the entry line on the new contact 21 at line 9.
struct Browsing : test::LoggerRun {
  Browsing() {
    std::vector<QsoRecord> records;
    for (int k = 1; k <= 20; ++k) {
      QsoRecord r;
      r.qso_nr = QsoNumberText(k);
      r.call = (k % 5 == 0 ? "OK" : "DL") + std::to_string(k) + "AB";
      r.band = "20 ";
      records.push_back(r);
    }
    PlaceRecords(state.log, records);
    ShowLogEnd(state);
  }
  void At(int n, int row) {
    state.log.current_qso = n;
    state.entry.entry_row = row;
  }
  std::string Number(int line) const { return LogLine(line).substr(3, 4); }
};

TEST_F(Browsing, StepsRedrawAtTheEdgesOfTheWindow) {
  At(12, 1);
  StepBack(state);
  EXPECT_EQ(state.log.current_qso, 11);
  EXPECT_EQ(state.entry.entry_row, 1);
  EXPECT_EQ(Number(1), "  11");
  EXPECT_EQ(Number(9), "  19");
  At(19, 9);
  StepOn(state);
  EXPECT_EQ(Number(1), "  12");
  EXPECT_EQ(Number(9), "  20");
  StepOn(state);
  EXPECT_EQ(Number(9), "  21");
  StepOn(state);  // already on the new contact
  EXPECT_EQ(state.log.current_qso, 21);
  PageOn(state);
  EXPECT_EQ(state.log.current_qso, 21);
}

TEST_F(Browsing, PagesStopAtTheEnds) {
  At(5, 5);
  PageBack(state);
  EXPECT_EQ(state.log.current_qso, 1);
  EXPECT_EQ(state.entry.entry_row, 1);
  PageOn(state);
  EXPECT_EQ(state.log.current_qso, 10);
  EXPECT_EQ(state.entry.entry_row, 9);
  PageOn(state);
  PageOn(state);
  EXPECT_EQ(state.log.current_qso, 21);
  EXPECT_EQ(screen.CursorStart(), 30);  // the overwrite cursor again
}

TEST_F(Browsing, ScrollingStopsOnAKeyAndDropsIt) {
  keys.Add({'x', 'y'});
  ScrollToFirst(state);
  EXPECT_EQ(state.log.current_qso, 20);
  EXPECT_TRUE(keys.Empty());
  ScrollToFirst(state);
  EXPECT_EQ(state.log.current_qso, 1);
  ScrollToNew(state);
  EXPECT_EQ(state.log.current_qso, 21);
  EXPECT_EQ(state.entry.entry_row, 9);
}

TEST_F(Browsing, JumpTakesOnlyANumberOfALoggedContact) {
  const std::pair<std::string, int> cases[] = {{"7", 7},  {"20", 20}, {"21", 21}, {"0", 21},
                                               {"ab", 21}, {"7x", 21}, {"", 21},  {"99999", 21}};
  for (const auto& [typed, expected] : cases) {
    At(21, 9);
    keys.Type(typed + "\r");
    JumpToContact(state);
    EXPECT_EQ(state.log.current_qso, expected) << typed;
    EXPECT_TRUE(popups.Empty());
  }
  At(21, 9);
  keys.Type("7\r");
  JumpToContact(state);
  EXPECT_EQ(state.entry.entry_row, 1);
  EXPECT_EQ(Number(1), "   7");
  EXPECT_EQ(screen.CursorColumn(), 15);
}

TEST_F(Browsing, FindSearchesBackwardsForANumberOrAPartOfACall) {
  struct Case {
    int from;
    const char* text;
    int expected;
  };
  const Case cases[] = {
      {21, "ok", 20},  // the contact before the entry line is the first looked at
      {20, "OK", 15},  // the entry line's own contact is not
      {21, "7", 17},   // "17AB" of the call comes first
      {6, "4", 4},     // contact number 4, call DL4AB
      {21, "QQ", 1},   // nothing matches: contact 1
      {21, "", 1},     // an empty text matches nothing
      {1, "DL1", 1},
  };
  for (const Case& c : cases) {
    At(c.from, 9);
    keys.Type(std::string(c.text) + "\r");
    FindContact(state);
    EXPECT_EQ(state.log.current_qso, c.expected) << c.from << " " << c.text;
  }
}

TEST_F(Browsing, SlotsBeyondTheLogShowOnlyTheirNumber) {
  At(19, 1);
  RedrawLog(state, 0);
  EXPECT_EQ(Number(3), "  21");
  EXPECT_EQ(LogLine(4), "     22" + std::string(52, ' '));
  // The last slots of a full log do not run past the log's end.
  InitLog(state.log, 10);
  At(10, 1);
  RedrawLog(state, 0);
  EXPECT_EQ(Number(9), "  18");
  At(3, 9);
  RedrawLog(state, 1);  // would start below contact 1: nothing drawn
  EXPECT_EQ(Number(9), "  18");
}

}  // namespace
}  // namespace zk
