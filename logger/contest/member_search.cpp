// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/contest/member_search.h"

#include "common/text_utils.h"
#include "common/widgets.h"
#include "platform/core/key_codes.h"

namespace zk {

namespace {

constexpr int found_lines_per_page = 22;
constexpr std::size_t search_text_width = 15;

}  // namespace

void SearchMemberDb(Console& console, PopupStack& popups, const MemberDb& db) {
  CellScreen& screen = console.screen;
  popups.OpenPopup(50, 2, 75, 4, " SEARCH DBASE ", 11, 12);
  screen.ClearWindow();
  const std::string wanted = UpperText(EditLine(console, 3, 1, static_cast<int>(search_text_width), ""));
  popups.ClosePopup();

  popups.OpenPopup(50, 2, 79, 25, " FOUND in DBASE ", 11, 12);
  screen.ClearWindow();
  int found = 0;
  int lines = 0;
  KeyCode key = 0;
  for (const MemberRecord& entry : db.member_table) {
    if (key == key_esc) break;
    if (!wanted.empty() && entry.view().find(wanted) != std::string_view::npos) {
      ++found;
      ++lines;
      screen.Write(" " + NumberText(found, 4) + " " + entry.str());
      if (lines != found_lines_per_page) screen.NewLine();
    }
    if (lines == found_lines_per_page) {
      lines = 0;
      key = ReadKeyCode(console.keyboard);
      screen.NewLine();
    }
  }
  if (found == 0) screen.Write("  Nothing found...");
  ReadKeyCode(console.keyboard);
  popups.ClosePopup();
}

}  // namespace zk
