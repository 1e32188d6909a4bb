// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/contest/info_area.h"

#include <algorithm>

namespace zk {

void EnterInfoArea(CellScreen& screen) {
  screen.SetWindow(info_left, info_top, info_right, info_bottom);
  screen.SetTextAttr(info_attr);
  screen.ClearWindow();
}

void BackToLogWindow(CellScreen& screen, const WindowState& before) {
  screen.SetWindow(log_left, log_top, log_right, log_bottom);
  screen.SetTextAttr(log_window_attr);
  const bool was_log_window =
      before.x1 == log_left && before.y1 == log_top && before.x2 == log_right && before.y2 == log_bottom;
  if (was_log_window) screen.GotoCell(before.cursor_x, before.cursor_y);
}

void PutOnEntryLine(CellScreen& screen, int entry_row, int column, std::string_view text, std::uint8_t attr) {
  const int width = log_right - log_left + 1;
  if (entry_row < 1 || entry_row > log_bottom - log_top + 1 || column < 1 || column > width) return;
  const int row = log_top + entry_row - 1;
  const int room = width - column + 1;
  const std::string_view shown = text.substr(0, std::min<std::size_t>(text.size(), static_cast<std::size_t>(room)));
  for (std::size_t i = 0; i < shown.size(); ++i)
    screen.At(log_left + column - 1 + static_cast<int>(i), row) = Cell{static_cast<std::uint8_t>(shown[i]), attr};
}

void WriteClipped(CellScreen& screen, int x, int y, std::string_view text) {
  const int room = screen.WindowWidth() - x + 1;
  if (room <= 0) return;
  const std::string_view shown = text.substr(0, std::min<std::size_t>(text.size(), static_cast<std::size_t>(room)));
  screen.PutText(x, y, shown, screen.TextAttr());
  screen.GotoCell(std::min(x + static_cast<int>(shown.size()), screen.WindowWidth()), y);
}

namespace {

constexpr std::uint8_t bottom_notice_attr = 0x6F;  // white on brown, as the device messages

std::vector<Cell> BottomLine(const CellScreen& screen) {
  std::vector<Cell> cells;
  for (int col = info_left; col <= info_right; ++col) cells.push_back(screen.At(col, info_bottom));
  return cells;
}

}  // namespace

void PutOnScreen(CellScreen& screen, int column, int row, int width, std::string_view text, std::uint8_t attr) {
  const WindowState before = screen.SaveWindowState();
  screen.SetWindow(1, 1, screen_cols, screen_rows);
  screen.PutRun(column, row, width, ' ', attr);
  screen.PutText(column, row, text.substr(0, static_cast<std::size_t>(width)), attr);
  screen.RestoreWindowState(before);
}

void ShowBottomNotice(CellScreen& screen, BottomNotice& notice, std::string_view text) {
  // A notice over a notice still shown keeps what the first one covers.
  if (notice.under.empty() || BottomLine(screen) != notice.shown) notice.under = BottomLine(screen);
  const std::size_t width = info_right - info_left + 1;
  const std::string_view shown = text.substr(0, std::min(text.size(), width));
  for (std::size_t i = 0; i < width; ++i) {
    const auto ch = static_cast<std::uint8_t>(i < shown.size() ? shown[i] : ' ');
    screen.At(info_left + static_cast<int>(i), info_bottom) = Cell{ch, bottom_notice_attr};
  }
  notice.shown = BottomLine(screen);
}

void TakeBackBottomNotice(CellScreen& screen, BottomNotice& notice) {
  if (notice.under.empty()) return;
  if (BottomLine(screen) == notice.shown)
    for (std::size_t i = 0; i < notice.under.size(); ++i)
      screen.At(info_left + static_cast<int>(i), info_bottom) = notice.under[i];
  notice = BottomNotice{};
}

}  // namespace zk
