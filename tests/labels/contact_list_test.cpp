// SPDX-License-Identifier: GPL-3.0-or-later
#include "labels/contact_list.h"

#include <gtest/gtest.h>

#include "labels/contact_search.h"
#include "labels_fixture.h"

namespace zk {
namespace {

// The list window starts in screen column 2, row 2.
constexpr int list_x0 = 1;
constexpr int list_y0 = 1;

struct ContactListTest : ::testing::Test {
  test::LabelsRig rig;
  LabelState state;

  void Load(std::vector<QsoRecord> contacts) {
    state.contacts = std::move(contacts);
    state.contact_count = static_cast<int>(state.contacts.size());
    state.current = state.contact_count;
    state.log_file_name = "TEST.LOG";
    DrawContactList(state, rig.screen);
  }
  // The contact number shown on a list row, 0 for a blank row.
  int NumberOnRow(int row) const {
    const std::string nr = rig.Text(list_x0 + 4, list_y0 + row, 4);
    return nr == "    " ? 0 : std::stoi(nr);
  }
  void ExpectRows(int first, int last) const {
    for (int row = 1; row <= list_rows; ++row) {
      const int expected = first + row - 1 <= last ? first + row - 1 : 0;
      EXPECT_EQ(NumberOnRow(row), expected) << "row " << row;
    }
  }
};

TEST_F(ContactListTest, RowShowsEveryFieldInItsColumn) {
  std::vector<QsoRecord> contacts = {test::Contact(7, "DL1ABC", "240698", "1423", "80 ")};
  contacts[0].mult = "-";
  Load(contacts);
  const std::string row = rig.screen.RowText(2).substr(1, 77);
  EXPECT_EQ(row.substr(0, 40), "      7   24-06-98  1423  DL1ABC        ");
  EXPECT_EQ(row.substr(40, 30), "   599  579  80         <--QSL");
  EXPECT_EQ(rig.Attr(28, 2), 0x2F);
  EXPECT_EQ(rig.Text(32, 1, 20), " TEST.LOG \xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD");
  EXPECT_EQ(rig.Attr(33, 1) & 0x0F, 11);
  EXPECT_EQ(rig.screen.CursorStart(), 0x1E);
}

TEST_F(ContactListTest, ShowsTheLastNineContactsWithTheCursorOnTheLast) {
  const struct {
    int count, first, list_row;
  } cases[] = {{5, 1, 5}, {9, 1, 9}, {20, 12, 9}, {30, 22, 9}, {0, 1, 0}};
  for (const auto& c : cases) {
    Load(test::NumberedContacts(c.count));
    SCOPED_TRACE(c.count);
    ExpectRows(c.first, c.count);
    EXPECT_EQ(state.current, c.count);
    EXPECT_EQ(state.list_row, c.list_row);
  }
}

TEST_F(ContactListTest, StepsScrollAtTheEdgesOfTheWindow) {
  Load(test::NumberedContacts(30));
  PageUp(state, rig.screen);  // nine steps back from contact 30: scrolls once
  EXPECT_EQ(state.current, 21);
  EXPECT_EQ(state.list_row, 1);
  ExpectRows(21, 29);
  EXPECT_EQ(rig.screen.WhereX(), call_column);
  EXPECT_EQ(rig.screen.WhereY(), 1);

  StepUp(state, rig.screen);  // Up on row 1 shows current .. current + 8
  EXPECT_EQ(state.current, 20);
  ExpectRows(20, 28);
  for (int i = 0; i < 8; ++i) StepDown(state, rig.screen);
  EXPECT_EQ(state.list_row, 9);
  ExpectRows(20, 28);
  StepDown(state, rig.screen);  // Down on row 9 shows current - 8 .. current
  EXPECT_EQ(state.current, 29);
  EXPECT_EQ(state.list_row, 9);
  ExpectRows(21, 29);

  PageDown(state, rig.screen);  // stops at the last contact
  EXPECT_EQ(state.current, 30);
  ExpectRows(22, 30);
}

TEST_F(ContactListTest, RunsToTheEndsAndAKeyStopsTheRun) {
  Load(test::NumberedContacts(30));
  ToFirst(state, rig.io);
  EXPECT_EQ(state.current, 1);
  ExpectRows(1, 9);

  rig.keys.Add('x');
  ToLast(state, rig.io);
  EXPECT_EQ(state.current, 2);
  EXPECT_TRUE(rig.keys.Empty());  // the key that stopped the run is dropped
  ToLast(state, rig.io);
  EXPECT_EQ(state.current, 30);
  ExpectRows(22, 30);
}

struct SearchTest : ContactListTest {
  SearchTest() {
    std::vector<QsoRecord> contacts = test::NumberedContacts(20);
    contacts[14].call = "YU12A";  // contact 15
    contacts[11].call = "DL1AB";  // contact 12
    rig.screen.SetWindow(2, 2, 78, 10);
    rig.screen.SetTextColor(15);
    rig.screen.SetTextBackground(2);
    Load(contacts);
  }
  int TrianglesOnScreen() const {
    int n = 0;
    for (const Cell& c : rig.screen.Cells()) n += c.ch == 0x11;
    return n;
  }
};

TEST_F(SearchTest, FindsCallsAndNumbersGoingBackwards) {
  rig.keys.Type("12\r");
  SearchBack(state, rig.io, true);
  EXPECT_EQ(state.search_text, "12");
  EXPECT_EQ(state.current, 15);  // the call YU12A comes before contact 12
  EXPECT_EQ(state.list_row, 4);
  EXPECT_EQ(rig.screen.At(28 + 5, 1 + 4).ch, 0x11);
  EXPECT_EQ(rig.screen.At(28 + 5, 1 + 4).attr, 0x2D);
  EXPECT_TRUE(rig.popups.Empty());

  SearchBack(state, rig.io, false);
  EXPECT_EQ(state.current, 12);  // the number, stored as two blanks and 12
  EXPECT_EQ(rig.screen.At(28 + 5, 1 + 1).ch, 0x11);
  EXPECT_EQ(rig.screen.WhereX(), call_column);
  EXPECT_EQ(rig.screen.WhereY(), 1);
}

TEST_F(SearchTest, TextIsUpperCasedAndMatchesInsideTheCall) {
  rig.keys.Type("u1\r");
  SearchBack(state, rig.io, true);
  EXPECT_EQ(state.current, 15);
}

TEST_F(SearchTest, NoMatchEndsOnContactOneUnmarked) {
  for (std::string_view typed : {"ZZZ\r", "\r"}) {
    state.current = 20;
    state.list_row = 9;
    DrawContactList(state, rig.screen);
    rig.keys.Type(typed);
    SearchBack(state, rig.io, true);
    EXPECT_EQ(state.current, 1) << typed;
    EXPECT_EQ(state.list_row, 1);
    EXPECT_EQ(TrianglesOnScreen(), 0);
    ExpectRows(1, 9);
  }
}

TEST_F(SearchTest, KeysTypedDuringTheSearchAreDropped) {
  state.search_text = "C19";
  rig.keys.Add({key_down, 'q'});
  SearchBack(state, rig.io, false);
  EXPECT_EQ(state.current, 19);
  EXPECT_TRUE(rig.keys.Empty());
}

}  // namespace
}  // namespace zk
