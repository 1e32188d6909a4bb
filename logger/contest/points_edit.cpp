// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/contest/points_edit.h"

#include "common/popups.h"
#include "common/text_utils.h"
#include "common/widgets.h"
#include "logger/contest/entry_screen.h"
#include "logger/contest/info_area.h"
#include "logger/contest/statistics_panel.h"

namespace zk {

namespace {

// Changes the points of one contact by hand and keeps its band total in step. EditPoints sets the
// log window and cursor before each key it reads, and redraws the number through DrawPoints after
// an extended key. When another key ends the edit, the statistics are shown afresh and the cursor
// goes back to the call column in the shape that fits the insert mode.
void DrawPoints(CellScreen& screen, int entry_row, int points) {
  // The trailing blank wipes a digit left over when the number gets shorter, as from 10 to 9.
  PutOnEntryLine(screen, entry_row, log_column::points, NumberText(points) + " ");
}

void PlaceOnEntryLine(CellScreen& screen, int entry_row, int column) {
  screen.SetWindow(log_left, log_top, log_right, log_bottom);
  screen.SetTextAttr(log_window_attr);
  screen.GotoCell(column, entry_row);
}

}  // namespace

void InsertModeCursor(CellScreen& screen, bool insert_mode) {
  if (insert_mode)
    screen.SetCursorShape(0, 31);
  else
    screen.SetCursorShape(30, 31);
}

void EditPoints(const RulesContext& ctx, int n) {
  CellScreen& screen = ctx.console.screen;
  QsoRecord& contact = ctx.log.Slot(n);
  const int band = BandIndex(contact.band.view());
  // A contact on a band text that names no band has no band total to follow.
  std::uint32_t unused_total = 0;
  std::uint32_t& band_total = band == 0 ? unused_total : ctx.log.band_points[static_cast<std::size_t>(band)];
  CursorBlock(screen);
  for (;;) {
    PlaceOnEntryLine(screen, ctx.entry_row, log_column::points);
    const KeyCode key = ReadKeyCode(ctx.console.keyboard);
    // The key that ends the edit is used up here and does not reach the entry line.
    if (key < 256) break;
    // The limit holds only for raising: a contact that already has more than 9 points can be
    // lowered but not raised.
    if (key == key_up && contact.points < max_hand_points) {
      ++contact.points;
      ++band_total;
    } else if (key == key_down && contact.points > 0) {
      --contact.points;
      if (band_total > 0) --band_total;  // a total that never held these points stays at 0
    }
    DrawPoints(screen, ctx.entry_row, contact.points);
  }
  ShowStatistics(ctx);
  PlaceOnEntryLine(screen, ctx.entry_row, log_column::call);
  InsertModeCursor(screen, ctx.insert_mode);
}

}  // namespace zk
