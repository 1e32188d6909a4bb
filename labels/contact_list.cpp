// SPDX-License-Identifier: GPL-3.0-or-later
#include "labels/contact_list.h"

#include "common/popups.h"
#include "common/widgets.h"
#include "labels/label_layout.h"

namespace zk {

namespace {

// The list window of the main screen.
void SelectListWindow(CellScreen& screen) { screen.SetWindow(2, 2, 78, 10); }

}  // namespace

void WriteField(CellScreen& screen, int x, int y, int width, std::string_view text) {
  screen.GotoCell(x, y);
  screen.Write(std::string(static_cast<std::size_t>(width) + 1, ' '));
  screen.GotoCell(x, y);
  screen.Write(text);
}

void WriteMark(const LabelState& state, CellScreen& screen, int k, int row) {
  const bool printed = state.Contact(k).mult == print_mark;
  WriteField(screen, mark_column, row, 7, printed ? "<--QSL" : "      ");
}

void WriteContactRow(const LabelState& state, CellScreen& screen, int k, int row) {
  const QsoRecord& c = state.Contact(k);
  WriteField(screen, 4, row, 4, c.qso_nr.view());
  WriteField(screen, 11, row, 4, FormatDate(c.qso_date.view()));
  WriteField(screen, 21, row, 4, c.time_on.view());
  WriteField(screen, call_column, row, 14, c.call.view());
  WriteField(screen, 44, row, 3, c.rst_sent.view());
  WriteField(screen, 49, row, 3, c.rst_rcvd.view());
  WriteField(screen, 54, row, 4, c.band.view());
  WriteMark(state, screen, k, row);
}

void DrawContactList(LabelState& state, CellScreen& screen) {
  screen.SetTextColor(11);
  screen.SetWindow(1, 1, screen_cols, screen_rows);
  screen.GotoCell(32, 1);
  screen.Write(" " + state.log_file_name.str() + " " + std::string(10, '\xCD'));

  SelectListWindow(screen);
  screen.SetTextColor(15);
  screen.SetTextBackground(2);
  screen.ClearWindow();
  const int first = state.current > list_rows - 1 ? state.current - (list_rows - 1) : 1;
  for (int k = first; k <= state.current; ++k) WriteContactRow(state, screen, k, k - first + 1);
  // The cursor stands on the last contact (row 0 when there is none), so the
  // row and the contact Enter prints always agree.
  state.list_row = state.current - first + 1;
  state.current = state.contact_count;
  CursorLow(screen);
}

void RedrawList(LabelState& state, CellScreen& screen, bool at_bottom) {
  CursorOff(screen);
  const int first = at_bottom ? state.current - (list_rows - 1) : state.current;
  for (int row = 1; row <= list_rows; ++row) {
    const int k = first + row - 1;
    if (k >= 1 && k <= state.contact_count) {
      WriteContactRow(state, screen, k, row);
    } else {
      screen.GotoCell(1, row);
      screen.ClearToEndOfLine();
    }
  }
  CursorFull(screen);
}

void StepDown(LabelState& state, CellScreen& screen) {
  ++state.current;
  if (state.list_row >= list_rows) {
    RedrawList(state, screen, true);
  } else {
    ++state.list_row;
  }
}

void StepUp(LabelState& state, CellScreen& screen) {
  --state.current;
  if (state.list_row <= 1) {
    RedrawList(state, screen, false);
  } else {
    --state.list_row;
  }
}

void PageDown(LabelState& state, CellScreen& screen) {
  for (int step = 0; step < list_rows && state.current < state.contact_count; ++step) StepDown(state, screen);
  screen.GotoCell(call_column, state.list_row);
}

void PageUp(LabelState& state, CellScreen& screen) {
  for (int step = 0; step < list_rows && state.current > 1; ++step) StepUp(state, screen);
  screen.GotoCell(call_column, state.list_row);
}

void ToLast(LabelState& state, LabelIo& io) {
  do {
    StepDown(state, io.Screen());
  } while (state.current < state.contact_count && !io.Keys().KeyWaiting());
  FlushKeyboard(io.Keys());
}

void ToFirst(LabelState& state, LabelIo& io) {
  do {
    StepUp(state, io.Screen());
  } while (state.current > 1 && !io.Keys().KeyWaiting());
  FlushKeyboard(io.Keys());
}

}  // namespace zk
