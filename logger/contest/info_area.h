// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The places of the entry screen that the duplicate check, the multipliers,
// the statistics and the member search draw into, and small drawing helpers.
#include <cstdint>
#include <string>
#include <string_view>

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

}  // namespace zk
