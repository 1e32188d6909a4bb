// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/popups.h"

#include <gtest/gtest.h>

#include "platform/fake/fixed_clock.h"
#include "screen_check.h"

namespace zk {
namespace {

using test::FillPattern;
using test::Repeat;
using test::RowAttrs;
using test::RowChars;
using test::Same;

struct Snapshot {
  std::array<Cell, screen_cells> cells;
  WindowState state;
};

Snapshot Take(const CellScreen& screen) { return {screen.Cells(), screen.SaveWindowState()}; }

void ExpectUnchanged(const CellScreen& screen, const Snapshot& before) {
  EXPECT_TRUE(screen.Cells() == before.cells);
  EXPECT_EQ(screen.SaveWindowState(), before.state);
}

TEST(PopupStack, NestedPopupsGiveBackScreenAndCallerStateOnEachClose) {
  CellScreen screen;
  FillPattern(screen);
  PopupStack popups(screen);
  popups.InitPopups();
  screen.SetWindow(3, 4, 70, 20);
  screen.GotoCell(5, 6);
  screen.SetTextAttr(0x1E);

  struct Step {
    int x1, y1, x2, y2;
    std::uint8_t attr;
    int cursor_x, cursor_y;
  };
  const Step steps[] = {{10, 5, 50, 15, 0x2F, 4, 3}, {20, 8, 60, 20, 0x3A, 7, 2}, {1, 1, 80, 25, 0x4E, 1, 5}};
  std::vector<Snapshot> before;
  for (const Step& s : steps) {
    before.push_back(Take(screen));
    popups.OpenPopup(s.x1, s.y1, s.x2, s.y2, "Title", 11, 12);
    // The window is the content area, the caller's attribute is untouched.
    const WindowState now = screen.SaveWindowState();
    EXPECT_EQ(now.x1, s.x1 + 1);
    EXPECT_EQ(now.y1, s.y1 + 1);
    EXPECT_EQ(now.x2, s.x2 - 1);
    EXPECT_EQ(now.y2, s.y2 - 1);
    EXPECT_EQ(now.text_attr, before.back().state.text_attr);
    screen.SetTextAttr(s.attr);
    screen.ClearWindow();
    screen.Write("content written by the dialog, long enough to wrap around a line or two");
    screen.GotoCell(s.cursor_x, s.cursor_y);
  }
  EXPECT_EQ(popups.Depth(), 3);
  for (int i = 2; i >= 0; --i) {
    popups.ClosePopup();
    ExpectUnchanged(screen, before[i]);
  }
  EXPECT_TRUE(popups.Empty());
}

TEST(PopupStack, LowerPopupTurnsSingleWhileCoveredAndDoubleAgainAfter) {
  CellScreen screen;
  PopupStack popups(screen);
  popups.OpenPopup(10, 5, 30, 10, "AB", 11, 12);  // W = 21: title at relative column 10
  const auto top_row_chars = [&] { return RowChars(screen, 5, 10, 30); };
  const std::string double_top = "\xC9" + Repeat(8, 0xCD) + "AB" + Repeat(9, 0xCD) + "\xBB";
  const std::string single_top = "\xDA" + Repeat(8, 0xC4) + "AB" + Repeat(9, 0xC4) + "\xBF";
  std::vector<std::uint8_t> active_attrs = Same(21, 12);
  active_attrs[9] = active_attrs[10] = 11;
  ASSERT_EQ(top_row_chars(), double_top);
  EXPECT_EQ(RowAttrs(screen, 5, 10, 30), active_attrs);

  popups.OpenPopup(40, 5, 60, 10, "CD", 14, 13);
  EXPECT_EQ(top_row_chars(), single_top);
  EXPECT_EQ(RowAttrs(screen, 5, 10, 30), Same(21, 12));
  EXPECT_EQ(RowChars(screen, 7, 10, 10), "\xB3");
  EXPECT_EQ(RowChars(screen, 7, 30, 30), "\xB3");
  EXPECT_EQ(RowChars(screen, 10, 10, 30), "\xC0" + Repeat(19, 0xC4) + "\xD9");
  EXPECT_EQ(RowChars(screen, 5, 40, 40), "\xC9");

  popups.ClosePopup();
  EXPECT_EQ(top_row_chars(), double_top);
  EXPECT_EQ(RowAttrs(screen, 5, 10, 30), active_attrs);
  EXPECT_EQ(RowChars(screen, 10, 10, 30), "\xC8" + Repeat(19, 0xCD) + "\xBC");
}

TEST(PopupStack, LongTitleIsCutTo63AndToTheInnerWidth) {
  std::string title;
  for (int i = 0; i < 70; ++i) title.push_back(static_cast<char>('A' + i % 26));
  CellScreen screen;
  PopupStack popups(screen);

  popups.OpenPopup(1, 1, 80, 10, title, 11, 12);
  // 63 characters centred in 80 columns start at column 9.
  EXPECT_EQ(RowChars(screen, 1, 1, 80), "\xC9" + Repeat(7, 0xCD) + title.substr(0, 63) + Repeat(8, 0xCD) + "\xBB");

  popups.OpenPopup(31, 12, 50, 15, title, 11, 12);
  EXPECT_EQ(RowChars(screen, 12, 31, 50), "\xC9" + title.substr(0, 18) + "\xBB");
  popups.ClosePopup();
  // Redrawn from the stored copy: still the 63 characters.
  EXPECT_EQ(RowChars(screen, 1, 9, 71), title.substr(0, 63));
}

TEST(PopupStack, EvenTitleInOddWidthLeavesTheLongerEdgeOnTheRight) {
  CellScreen screen;
  PopupStack popups(screen);
  popups.OpenPopup(1, 1, 21, 5, "MENU", 14, 12);  // W = 21, L = 4: starts at column 9
  EXPECT_EQ(RowChars(screen, 1, 1, 21), "\xC9" + Repeat(7, 0xCD) + "MENU" + Repeat(8, 0xCD) + "\xBB");
}

TEST(PopupStack, OpenLeavesTheOldContentUntilTheCallerClears) {
  CellScreen screen;
  FillPattern(screen);
  const Snapshot before = Take(screen);
  PopupStack popups(screen);
  popups.OpenPopup(10, 5, 40, 12, "X", 11, 12);
  for (int row = 6; row <= 11; ++row)
    for (int col = 11; col <= 39; ++col) EXPECT_EQ(screen.At(col, row), before.cells[(row - 1) * 80 + col - 1]);
}

TEST(PopupStack, CloseAndMarkOnAnEmptyStackChangeNothing) {
  CellScreen screen;
  FillPattern(screen);
  screen.SetWindow(5, 5, 20, 20);
  screen.GotoCell(3, 4);
  screen.SetTextAttr(0x5A);
  const Snapshot before = Take(screen);
  PopupStack popups(screen);
  popups.ClosePopup();
  popups.MarkTopPopup(true);
  popups.MarkTopPopup(false);
  ExpectUnchanged(screen, before);
  // A second close after one open is also harmless.
  popups.OpenPopup(2, 2, 30, 10, "T", 11, 12);
  popups.ClosePopup();
  popups.ClosePopup();
  ExpectUnchanged(screen, before);
}

TEST(PopupStack, CallerWindowInsideThePopupSurvivesANestedPopup) {
  CellScreen screen;
  PopupStack popups(screen);
  popups.OpenPopup(10, 5, 40, 15, "LIST", 11, 12);
  screen.ClearWindow();
  screen.SetWindow(15, 8, 30, 12);  // a part of the content area, e.g. a list
  screen.GotoCell(2, 3);
  const Snapshot inside = Take(screen);

  popups.OpenPopup(50, 5, 70, 10, "ASK", 14, 13);
  EXPECT_EQ(RowChars(screen, 5, 10, 10), "\xDA");  // the frame of the lower pop-up, not of the caller's window
  EXPECT_EQ(screen.At(15, 8).ch, ' ');
  popups.ClosePopup();
  ExpectUnchanged(screen, inside);
  EXPECT_EQ(RowChars(screen, 5, 10, 10), "\xC9");
}

TEST(PopupStack, OffScreenCornersFrameTheCurrentWindowAndCloseCleanly) {
  CellScreen screen;
  FillPattern(screen);
  screen.SetWindow(20, 5, 40, 10);
  const Snapshot before = Take(screen);
  PopupStack popups(screen);
  popups.OpenPopup(70, 20, 90, 30, "BAD", 11, 12);
  EXPECT_EQ(RowChars(screen, 5, 20, 20), "\xC9");
  popups.ClosePopup();
  ExpectUnchanged(screen, before);
}

TEST(PopupStack, DeepStackOpensAndUnwinds) {
  CellScreen screen;
  FillPattern(screen);
  const Snapshot before = Take(screen);
  {
    PopupStack popups(screen);
    for (int i = 0; i < 5000; ++i) popups.OpenPopup(1 + i % 40, 1 + i % 10, 41 + i % 40, 15 + i % 10, "D", 11, 12);
    EXPECT_EQ(popups.Depth(), 5000);
    for (int i = 0; i < 2500; ++i) popups.ClosePopup();
    EXPECT_EQ(popups.Depth(), 2500);
    for (int i = 0; i < 2500; ++i) popups.ClosePopup();
    ExpectUnchanged(screen, before);
    // A stack left open is freed without recursing through its records.
    for (int i = 0; i < 200000; ++i) popups.OpenPopup(1, 1, 3, 3, "", 11, 12);
  }
}

TEST(DrawBox, DrawsDoubleFrameInTheForegroundColour) {
  CellScreen screen;
  screen.SetWindow(11, 6, 40, 15);
  screen.SetTextAttr(0x20);
  DrawBox(screen, 2, 2, 8, 5, 14);
  EXPECT_EQ(screen.TextAttr(), 0x2E);
  EXPECT_EQ(RowChars(screen, 7, 12, 18), "\xC9" + Repeat(5, 0xCD) + "\xBB");
  EXPECT_EQ(RowChars(screen, 8, 12, 18), "\xBA     \xBA");
  EXPECT_EQ(RowChars(screen, 9, 12, 18), "\xBA     \xBA");
  EXPECT_EQ(RowChars(screen, 10, 12, 18), "\xC8" + Repeat(5, 0xCD) + "\xBC");
  EXPECT_EQ(RowAttrs(screen, 10, 12, 18), Same(7, 0x2E));
  EXPECT_EQ(RowAttrs(screen, 8, 12, 12), Same(1, 0x2E));
  // The cursor ends behind the last edge written: the left one of row 4.
  EXPECT_EQ(screen.WhereX(), 3);
  EXPECT_EQ(screen.WhereY(), 4);
}

TEST(ShowErrorBox, ShowsRedBoxUntilEscAndGivesEverythingBack) {
  CellScreen screen;
  FillPattern(screen);
  screen.SetWindow(1, 1, 80, 25);
  screen.GotoCell(7, 3);
  screen.SetTextAttr(0x1F);
  const Snapshot before = Take(screen);
  PopupStack popups(screen);
  FixedClock clock;
  test::TypedKeys typed({'x', key_enter, FKey(1), Extended(0x1B), key_esc});
  Snapshot shown{};
  bool cursor_hidden = false;
  typed.before_key = [&](int i) {
    if (i == 0) {
      shown = Take(screen);
      cursor_hidden = screen.CursorHidden();
    }
  };
  Console console{screen, typed.keyboard, clock};
  ShowErrorBox(console, popups, " Printer error - ");

  EXPECT_EQ(typed.typed, 5);  // it read on until the Esc
  EXPECT_TRUE(cursor_hidden);
  screen.RestoreWindowState(before.state);
  CellScreen box;
  for (int i = 0; i < screen_cells; ++i) box.At(i) = shown.cells[i];
  EXPECT_EQ(RowChars(box, 12, 23, 57), "\xC9" + Repeat(14, 0xCD) + "Error" + Repeat(14, 0xCD) + "\xBB");
  EXPECT_EQ(RowChars(box, 13, 23, 57), std::string("\xBA") + "  " + " Printer error - " + "Press " + " " + "ESC." + "   " + "\xBA");
  EXPECT_EQ(RowChars(box, 14, 23, 57), "\xC8" + Repeat(33, 0xCD) + "\xBC");
  EXPECT_EQ(RowChars(box, 12, 22, 22), std::string(1, static_cast<char>(before.cells[11 * 80 + 21].ch)));
  std::vector<std::uint8_t> line = Same(33, 0x4F);
  for (int i = 26; i < 30; ++i) line[i] = 0x4E;  // "ESC." from relative column 27
  EXPECT_EQ(RowAttrs(box, 13, 24, 56), line);
  EXPECT_EQ(RowAttrs(box, 12, 23, 23), Same(1, 0x4E));
  EXPECT_EQ(RowAttrs(box, 12, 38, 42), Same(5, 0x4F));

  EXPECT_TRUE(screen.Cells() == before.cells);
  EXPECT_EQ(screen.TextAttr(), 0x1F);
  EXPECT_EQ(screen.CursorStart(), 6);
  EXPECT_EQ(screen.CursorEnd(), 7);
  EXPECT_TRUE(popups.Empty());
}

TEST(ShowErrorBox, VeryLongMessageStaysInsideTheBox) {
  CellScreen screen;
  FillPattern(screen);
  const Snapshot before = Take(screen);
  PopupStack popups(screen);
  FixedClock clock;
  test::TypedKeys typed({key_esc});
  std::array<Cell, screen_cells> shown{};
  typed.before_key = [&](int) { shown = screen.Cells(); };
  Console console{screen, typed.keyboard, clock};
  ShowErrorBox(console, popups, std::string(200, 'M'));
  // The box spans columns 1..79; nothing outside rows 12..14 and that span is touched.
  for (int i = 0; i < screen_cells; ++i) {
    const int row = i / 80 + 1, col = i % 80 + 1;
    if (row < 12 || row > 14 || col > 79) {
      EXPECT_EQ(shown[i], before.cells[i]) << "row " << row << " col " << col;
    }
  }
  EXPECT_TRUE(screen.Cells() == before.cells);
}

}  // namespace
}  // namespace zk
