// SPDX-License-Identifier: GPL-3.0-or-later
#include "labels/main_screen.h"

#include <string>

#include "common/popups.h"
#include "common/widgets.h"
#include "labels/operator_file.h"

namespace zk {

namespace {

struct BoxSpec {
  int x1, y1, x2, y2;
  int color;
  int title_x;  // 0: no title
  std::string_view title;
};

// The log box gets its title from the contact list.
constexpr BoxSpec boxes[] = {
    {1, 1, 79, 11, 11, 0, ""},
    {1, 12, 26, 19, 10, 8, " LABEL SIZE "},
    {28, 12, 58, 19, 12, 39, " H E L P "},
    {60, 12, 79, 15, 13, 66, " DEVICE "},
    {1, 20, 26, 25, 14, 9, " SELECTED "},
    {28, 20, 58, 25, 15, 33, " USER`S INFO ON LABEL "},
};

// The block letters of the banner: L lower half block, F full block, U upper
// half block, '.' a blank.
constexpr std::string_view banner_letters[] = {
    ".LLL....LLL...L...", "F...F..F...U..F...", "F...F..ULLL...F...",
    "F...F..L...F..F...", ".UUU.U..UUU...UU",
};

constexpr std::string_view size_items[] = {
    "A.    1 \"   x 3.5 \"", "B.    1.5 \" x 3.5 \"", "C.    1 \"   x 4 \"",
    "D.    1.5 \" x 4 \"",   "E.    2 \"   x 4 \"",   "F.       ???",
};

constexpr std::string_view help_lines[] = {"F1 - LOGs",   "F2 - SIZE",   "F3 - DEVICE",
                                           "F4 - SEARCH", "F5 - RPT F4", "F6 - PREVIEW"};

std::string BlockLetters(std::string_view pattern) {
  std::string cells;
  for (char c : pattern) cells.push_back(c == 'L' ? '\xDC' : c == 'F' ? '\xDB' : c == 'U' ? '\xDF' : ' ');
  return cells;
}

void DrawBanner(CellScreen& screen) {
  screen.SetTextBackground(0);
  screen.SetWindow(1, 1, screen_cols, screen_rows);
  DrawBox(screen, 60, 16, 79, 25, 10);
  screen.SetWindow(61, 17, 78, 24);
  screen.SetTextColor(15);
  screen.GotoCell(2, 1);
  screen.Write(" ZKV-CT ver 1.0");
  int y = 2;
  for (std::string_view row : banner_letters) {
    screen.GotoCell(2, y++);
    screen.Write(BlockLetters(row));
  }
  screen.GotoCell(2, 7);
  screen.Write("   L A B E L S ");
}

}  // namespace

void DrawMainScreen(LabelState& state, CellScreen& screen) {
  DrawBanner(screen);

  screen.SetWindow(1, 1, screen_cols, screen_rows);
  screen.SetTextBackground(0);
  for (const BoxSpec& box : boxes) {
    DrawBox(screen, box.x1, box.y1, box.x2, box.y2, box.color);
    if (box.title_x == 0) continue;
    screen.GotoCell(box.title_x, box.y1);
    screen.Write(box.title);
  }

  screen.SetWindow(2, 13, 25, 18);
  for (int i = 0; i < 6; ++i) PutHotkeyItem(screen, 3, i + 1, size_items[i], 15, 11);

  screen.SetWindow(29, 13, 57, 18);
  screen.SetTextColor(12);
  screen.SetTextBackground(1);
  screen.ClearWindow();
  for (int i = 0; i < 6; ++i) {
    screen.GotoCell(2, i + 1);
    screen.Write(help_lines[i]);
  }
  screen.GotoCell(17, 1);
  screen.Write("F7 - USERS");

  screen.SetTextBackground(0);
  screen.SetWindow(61, 13, 78, 14);
  PutHotkeyItem(screen, 5, 1, "A.  PRINTER", 15, 11);
  PutHotkeyItem(screen, 5, 2, "B.  FILE   ", 15, 11);

  DrawOperatorBox(state, screen);
}

}  // namespace zk
