// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/widgets.h"

#include <gtest/gtest.h>

#include "platform/fake/fixed_clock.h"
#include "screen_check.h"

namespace zk {
namespace {

using test::RowAttrs;
using test::RowChars;
using test::Same;
using test::TypedKeys;

TEST(ReadKeyCode, PlainCharacterOrScanCodeTimes256) {
  ScriptedKeyboard keyboard{'a', key_up, 0xE1, FKey(12)};
  EXPECT_EQ(ReadKeyCode(keyboard), 'a');
  EXPECT_EQ(ReadKeyCode(keyboard), 0x4800);
  EXPECT_EQ(ReadKeyCode(keyboard), 0xE1);
  EXPECT_EQ(ReadKeyCode(keyboard), 0x8600);
}

TEST(FlushKeyboard, DropsEverythingWaiting) {
  ScriptedKeyboard keyboard{'a', key_down, 'b'};
  FlushKeyboard(keyboard);
  EXPECT_TRUE(keyboard.Empty());
  FlushKeyboard(keyboard);  // nothing waiting: returns at once
  EXPECT_EQ(keyboard.reads, 4);
}

TEST(HotkeyIndex, FindsTheUpperCasedKey) {
  struct Case {
    const char* hotkeys;
    std::uint8_t key;
    int expected;
  };
  const Case cases[] = {{"ABCD", 'c', 3}, {"ABCD", 'A', 1}, {"ABCD", 'x', 0}, {"12P", '2', 2},
                        {"ABC", 0x81, 0}, {"", 'a', 0},     {"AAB", 'a', 1}};
  for (const Case& c : cases) EXPECT_EQ(HotkeyIndex(c.hotkeys, c.key), c.expected) << c.hotkeys << " " << c.key;
}

struct EditCase {
  const char* name;
  int width;
  std::string initial;
  std::vector<KeyCode> keys;
  std::string expected;
};

TEST(EditLine, ReturnsTheEditedText) {
  const EditCase cases[] = {
      {"first key replaces", 35, "CQ TEST", {'x', key_enter}, "x"},
      {"first backspace only opens", 35, "CQ TEST", {key_backspace, key_backspace, key_enter}, "CQ TES"},
      {"keeps the last width chars", 5, "", {'a', 'b', 'c', 'd', 'e', 'f', 'g', key_enter}, "cdefg"},
      {"esc at once", 10, "CQ", {key_esc}, ""},
      {"esc after typing", 10, "CQ", {'a', 'b', key_esc}, ""},
      {"enter keeps offer", 10, "CQ", {key_enter}, "CQ"},
      {"arrow first keeps offer", 35, "CQ TEST", {key_left, key_enter}, "CQ TEST"},
      {"arrow later inserts nothing", 10, "AB", {key_backspace, key_left, FKey(1), 'C', key_enter}, "ABC"},
      {"control char replaces", 10, "CQ", {key_tab, key_enter}, "\t"},
      {"control char later ignored", 10, "CQ", {key_backspace, key_tab, key_enter}, "CQ"},
      {"ctrl-c first types nothing", 10, "CQ", {key_ctrl_c, key_enter}, "CQ"},
      {"ctrl-c first, then a key replaces", 10, "CQ", {key_ctrl_c, key_ctrl_c, 'x', key_enter}, "x"},
      {"ctrl-c later types nothing", 10, "", {'a', key_ctrl_c, 'b', key_enter}, "ab"},
      {"high characters typed", 10, "", {0x81, 0xE1, ' ', key_enter}, "\x81\xE1 "},
      {"backspace on empty", 10, "", {key_backspace, 'a', key_backspace, key_backspace, 'z', key_enter}, "z"},
      {"width zero drops all", 0, "", {'a', 'b', key_enter}, ""},
  };
  for (const EditCase& c : cases) {
    CellScreen screen;
    FixedClock clock;
    TypedKeys typed(c.keys);
    Console console{screen, typed.keyboard, clock};
    EXPECT_EQ(EditLine(console, 3, 2, c.width, c.initial), c.expected) << c.name;
    EXPECT_TRUE(typed.pending.empty()) << c.name;
  }
}

TEST(EditLine, DrawsTheFieldWithCursorMarkAndFinalTextWithout) {
  CellScreen screen;
  screen.SetWindow(11, 6, 60, 10);
  screen.SetTextAttr(0x9E);  // yellow on blue, blinking: the field blocks are blue on black
  FixedClock clock;
  TypedKeys typed({'a', 'b', 'c', 'd', 'e', 'f', 'g', key_enter});
  std::vector<std::string> fields;
  typed.before_key = [&](int) { fields.push_back(RowChars(screen, 7, 13, 19)); };
  Console console{screen, typed.keyboard, clock};
  EditLine(console, 3, 2, 5, "OLD");

  // The field is width + 1 cells, columns 13..18; column 19 is never touched.
  const std::string block = "\xDB";
  ASSERT_EQ(fields.size(), 8u);
  EXPECT_EQ(fields[0], "OLD_" + block + block + " ");
  EXPECT_EQ(fields[1], "a_" + block + block + block + block + " ");
  EXPECT_EQ(fields[7], "cdefg_ ");
  EXPECT_EQ(RowChars(screen, 7, 13, 19), "cdefg" + block + " ");
  EXPECT_EQ(RowAttrs(screen, 7, 13, 18), (std::vector<std::uint8_t>{0x9E, 0x9E, 0x9E, 0x9E, 0x9E, 0x09}));
  EXPECT_EQ(screen.At(19, 7), Cell{});
}

// A list drawn by its caller in rows 1..3 of a window; the bar covers x1..x2-1.
struct ListFixture {
  CellScreen screen;
  FixedClock clock;
  std::vector<int> bar_rows;  // where the bar stood as each key was awaited
  bool cursor_hidden_while_open = true;

  ListFixture() {
    screen.SetWindow(11, 6, 50, 12);
    screen.SetTextAttr(0x1F);
    screen.ClearWindow();
    const char* names[] = {"A.  First", "B.  Second", "C.  Third"};
    for (int i = 0; i < 3; ++i) screen.PutText(5, 1 + i, names[i], 0x1F);
  }

  // Row of the window (0-based from y1) whose cells 5..20 carry the mask.
  int BarRow(std::uint8_t mask) const {
    int found = -1;
    for (int row = 0; row < 7; ++row) {
      const bool all = RowAttrs(screen, 6 + row, 15, 30) == Same(16, 0x1F ^ mask);
      if (all) found = row;
    }
    return found;
  }

  std::uint8_t Run(bool keep, int start, std::vector<KeyCode> keys, const char* hotkeys = "ABCD",
                   std::uint8_t mask = 0x40) {
    TypedKeys typed(std::move(keys));
    typed.before_key = [&](int) {
      bar_rows.push_back(BarRow(mask));
      cursor_hidden_while_open = cursor_hidden_while_open && screen.CursorHidden();
    };
    Console console{screen, typed.keyboard, clock};
    const auto cells_before = screen.Cells();
    const std::uint8_t result = keep ? PickFromListKeep(console, 5, 1, 21, 3, start, mask, hotkeys)
                                     : PickFromList(console, 5, 1, 21, 3, start, mask, hotkeys);
    EXPECT_TRUE(screen.Cells() == cells_before);
    EXPECT_EQ(screen.CursorStart(), 6);
    EXPECT_EQ(screen.CursorEnd(), 7);
    EXPECT_TRUE(cursor_hidden_while_open);
    EXPECT_TRUE(typed.pending.empty());
    return result;
  }
};

TEST(PickFromList, ArrowsStopAtTheEnds) {
  ListFixture list;
  EXPECT_EQ(list.Run(false, 255, {key_down, key_down, key_down, key_down, key_enter}), 2);
  EXPECT_EQ(list.bar_rows, (std::vector<int>{0, 1, 2, 2, 2}));

  ListFixture up;
  EXPECT_EQ(up.Run(false, 1, {key_up, key_up, FKey(3), key_enter}), 0);
  EXPECT_EQ(up.bar_rows, (std::vector<int>{1, 0, 0, 0}));
}

TEST(PickFromList, HotkeyMovesTheBarAndOnlyEnterChooses) {
  ListFixture list;
  EXPECT_EQ(list.Run(false, 0, {'c', 'x', 'a', 'B', key_enter}, "ABC", 0x20), 1);
  EXPECT_EQ(list.bar_rows, (std::vector<int>{0, 2, 2, 0, 1}));
}

TEST(PickFromList, HotkeyPastTheLastRowIsReturned) {
  ListFixture list;
  EXPECT_EQ(list.Run(false, 0, {'E', key_enter}, "ABCDE"), 4);
  EXPECT_EQ(list.bar_rows, (std::vector<int>{0, 4}));
}

TEST(PickFromList, EscCancelsOrKeepsTheStart) {
  struct Case {
    bool keep;
    int start;
    std::vector<KeyCode> keys;
    std::uint8_t expected;
  };
  const Case cases[] = {
      {false, 0, {key_esc}, 255},
      {false, 2, {key_up, key_esc}, 255},
      {true, 3, {key_down, 'A', key_esc}, 3},
      {true, 255, {key_down, key_esc}, 255},
      {true, 1, {'C', key_enter}, 2},
      {false, -5, {key_enter}, 0},
      {false, 200, {key_enter}, 0},  // a signed byte: 200 is negative
  };
  for (const Case& c : cases) {
    ListFixture list;
    EXPECT_EQ(list.Run(c.keep, c.start, c.keys), c.expected) << "start " << c.start;
  }
}

TEST(PutHotkeyItem, FirstCharacterInItsOwnAttribute) {
  CellScreen screen;
  screen.SetWindow(11, 6, 50, 12);
  PutHotkeyItem(screen, 3, 2, "A.  5", 15, 11);
  EXPECT_EQ(RowChars(screen, 7, 13, 17), "A.  5");
  EXPECT_EQ(RowAttrs(screen, 7, 13, 18), (std::vector<std::uint8_t>{11, 15, 15, 15, 15, 0x07}));
  PutHotkeyItem(screen, 3, 3, "", 15, 11);  // nothing to write
  EXPECT_EQ(screen.At(13, 8), Cell{});
}

}  // namespace
}  // namespace zk
