// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/cell_screen.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

TEST(CellScreen, WritesWrapAndScrollInsideTheWindow) {
  CellScreen s;
  s.SetWindow(11, 3, 13, 4);  // 3 wide, 2 high
  s.SetTextAttr(0x1E);
  s.ClearWindow();
  s.Write("abcdefg");
  // "abc" scrolled off, "def" on the top row, "g" on the bottom row.
  EXPECT_EQ(s.RowText(3).substr(10, 3), "def");
  EXPECT_EQ(s.RowText(4).substr(10, 3), "g  ");
  EXPECT_EQ(s.At(11, 4).attr, 0x1E);
  EXPECT_EQ(s.WhereX(), 2);
  EXPECT_EQ(s.WhereY(), 2);
  EXPECT_EQ(s.At(10, 3).ch, ' ');  // outside untouched
  EXPECT_EQ(s.At(10, 3).attr, 0x07);
}

TEST(CellScreen, BadWindowAndGotoAreIgnored) {
  CellScreen s;
  s.SetWindow(5, 5, 20, 10);
  s.GotoCell(3, 4);
  for (auto [x1, y1, x2, y2] : {std::array{0, 1, 10, 10}, {1, 1, 81, 10}, {10, 1, 5, 10}, {1, 12, 10, 11}}) {
    s.SetWindow(x1, y1, x2, y2);
    EXPECT_EQ(s.SaveWindowState().x1, 5);
    EXPECT_EQ(s.WhereX(), 3);
  }
  s.GotoCell(17, 1);
  s.GotoCell(0, 1);
  EXPECT_EQ(s.WhereX(), 3);
  EXPECT_EQ(s.WhereY(), 4);
}

TEST(CellScreen, ColorAndBackgroundKeepTheOtherBits) {
  CellScreen s;
  s.SetTextAttr(0x2A);
  s.SetTextColor(0x1E);  // bit 4 set: blink
  EXPECT_EQ(s.TextAttr(), 0xAE);
  s.SetTextBackground(0x0C);
  EXPECT_EQ(s.TextAttr(), 0xCE);
  s.SetTextColor(3);
  EXPECT_EQ(s.TextAttr(), 0x43);
}

TEST(CellScreen, PutTextRunsOnPastTheWindowAndStopsAtScreenEnd) {
  CellScreen s;
  s.SetWindow(1, 1, 5, 25);
  s.PutText(4, 1, "LONGTEXT", 0x0F);
  EXPECT_EQ(s.RowText(1).substr(3, 8), "LONGTEXT");
  s.PutText(6, 1, "X", 0x0F);  // start outside: nothing
  EXPECT_EQ(s.At(6, 1).ch, 'N');
  s.SetWindow(78, 25, 80, 25);
  s.PutText(1, 1, "ABCDEFGH", 0x0F);  // only three cells left on the screen
  EXPECT_EQ(s.RowText(25).substr(77), "ABC");
  s.PutRun(3, 1, 50, '#', 0x0F);
  EXPECT_EQ(s.At(80, 25).ch, '#');
}

TEST(CellScreen, WindowCopiesRoundTripEveryByte) {
  CellScreen s;
  for (int i = 0; i < screen_cells; ++i) s.At(i) = Cell{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i * 7)};
  const auto before = s.Cells();
  s.SetWindow(10, 5, 30, 12);
  std::vector<std::uint8_t> saved;
  s.CopyWindowOut(saved);
  ASSERT_EQ(static_cast<int>(saved.size()), s.WindowBytes());
  EXPECT_EQ(saved.size(), 21u * 8u * 2u);
  s.SetTextAttr(0x4F);
  s.ClearWindow();
  s.CopyWindowIn(saved);
  EXPECT_EQ(s.Cells(), before);
}

TEST(CellScreen, PostedCharsChangeOnlyCharacterBytes) {
  CellScreen s;
  int wakeups = 0;
  s.SetPostWakeup([&] { ++wakeups; });
  s.PutRun(1, 1, 80, ' ', 0x1F);
  s.PostChars(71, 1, "12:00:00");
  s.PostChars(71, 1, "12:00:01");
  EXPECT_EQ(s.At(71, 1).ch, ' ');
  EXPECT_TRUE(s.ApplyPosted());
  EXPECT_FALSE(s.ApplyPosted());
  EXPECT_EQ(s.RowText(1).substr(70, 8), "12:00:01");
  EXPECT_EQ(s.At(78, 1).attr, 0x1F);
  EXPECT_EQ(wakeups, 2);
  s.PostChars(79, 1, "LONG");  // cut at the screen edge
  s.ApplyPosted();
  EXPECT_EQ(s.RowText(1).substr(78), "LO");
}

}  // namespace
}  // namespace zk
