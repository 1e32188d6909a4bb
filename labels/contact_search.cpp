// SPDX-License-Identifier: GPL-3.0-or-later
#include "labels/contact_search.h"

#include "common/text_utils.h"
#include "common/widgets.h"
#include "labels/contact_list.h"
#include "labels/line_input.h"

namespace zk {

bool MatchContact(LabelState& state, CellScreen& screen, int k) {
  const std::string pattern = state.search_text.str().substr(0, 12);
  const QsoRecord& c = state.Contact(k);
  const bool number_matches = RemoveChar(c.qso_nr.view(), ' ') == pattern;
  const bool call_matches = !pattern.empty() && c.call.view().find(pattern) != std::string_view::npos;
  if (!number_matches && !call_matches) return false;
  screen.SetTextColor(13);
  screen.GotoCell(call_column + static_cast<int>(c.call.size()), state.list_row);
  screen.WriteChar(0x11);
  screen.SetTextColor(15);
  return true;
}

void SearchBack(LabelState& state, LabelIo& io, bool ask) {
  CellScreen& screen = io.Screen();
  if (ask) {
    io.popups.OpenPopup(33, 15, 53, 17, " SEARCH ", 10, 11);
    screen.ClearWindow();
    screen.SetTextColor(15);
    screen.GotoCell(3, 1);
    state.search_text = UpperText(ReadTypedLine(io.console, 16));
    io.popups.ClosePopup();
  }
  if (state.current > 1) {
    do {
      --state.current;
      if (state.list_row > 1) {
        --state.list_row;
      } else {
        RedrawList(state, screen, false);
      }
    } while (state.current != 1 && !MatchContact(state, screen, state.current));
  }
  screen.GotoCell(call_column, state.list_row);
  FlushKeyboard(io.Keys());
}

}  // namespace zk
