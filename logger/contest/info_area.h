// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The places of the entry screen that the duplicate check, the multipliers,
// the statistics and the member search draw into, and small drawing helpers.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "logger/contest/entry_screen.h"
#include "platform/core/cell_screen.h"

namespace zk {

// The information area under the log window: blue, white text.
constexpr int info_left = 1, info_top = 20, info_right = 61, info_bottom = 25;
constexpr std::uint8_t info_attr = 0x1F;
// Light red on the green log window.
constexpr std::uint8_t log_alert_attr = 0x2C;

// Makes the information area the window, clears it in blue and writes white.
void EnterInfoArea(CellScreen& screen);
// The log window current again, green with white text; the cursor goes back
// to where it was when `before` was the log window.
void BackToLogWindow(CellScreen& screen, const WindowState& before);
// Writes on the entry line at a column of the log window, cut at the window's edge.
void PutOnEntryLine(CellScreen& screen, int entry_row, int column, std::string_view text,
                    std::uint8_t attr = log_window_attr);
// Writes at a cell of the current window in TextAttr, cut at the window's
// right edge so a long line never runs into its neighbours; the cursor ends
// behind the text.
void WriteClipped(CellScreen& screen, int x, int y, std::string_view text);

// Draws at a place of the whole screen, blanking `width` cells first (the text
// is cut to them), and gives the current window and cursor back.
void PutOnScreen(CellScreen& screen, int column, int row, int width, std::string_view text, std::uint8_t attr);

// A notice that takes the information area's bottom line whole (row 25,
// columns 1-61), white on brown, as rig control and the lists tell their
// problems. What it covers is kept, so that it can be taken back.
struct BottomNotice {
  std::vector<Cell> under;  // the cells the notice covers; empty while none is shown
  std::vector<Cell> shown;  // the notice's own cells
};
void ShowBottomNotice(CellScreen& screen, BottomNotice& notice, std::string_view text);
// Puts back what the notice covers, if the line still shows it: a line drawn
// over since (the operator typed) stays as it is.
void TakeBackBottomNotice(CellScreen& screen, BottomNotice& notice);

}  // namespace zk
