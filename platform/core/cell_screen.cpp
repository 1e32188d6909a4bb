// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/cell_screen.h"

#include <algorithm>

namespace zk {

CellScreen::CellScreen() { cells_.fill(Cell{}); }

void CellScreen::SetWindow(int x1, int y1, int x2, int y2) {
  if (x1 < 1 || y1 < 1 || x2 > screen_cols || y2 > screen_rows || x1 > x2 || y1 > y2) return;
  state_.x1 = static_cast<std::uint8_t>(x1);
  state_.y1 = static_cast<std::uint8_t>(y1);
  state_.x2 = static_cast<std::uint8_t>(x2);
  state_.y2 = static_cast<std::uint8_t>(y2);
  state_.cursor_x = 1;
  state_.cursor_y = 1;
}

void CellScreen::GotoCell(int x, int y) {
  if (!InWindow(x, y)) return;
  state_.cursor_x = static_cast<std::uint8_t>(x);
  state_.cursor_y = static_cast<std::uint8_t>(y);
}

void CellScreen::ClearWindow() {
  for (int y = 1; y <= WindowHeight(); ++y)
    for (int x = 1; x <= WindowWidth(); ++x) cells_[IndexOf(x, y)] = Cell{' ', state_.text_attr};
  state_.cursor_x = 1;
  state_.cursor_y = 1;
}

void CellScreen::RestoreWindowState(const WindowState& s) {
  SetWindow(s.x1, s.y1, s.x2, s.y2);
  GotoCell(s.cursor_x, s.cursor_y);
  state_.text_attr = s.text_attr;
}

void CellScreen::SetTextColor(int c) {
  std::uint8_t attr = (state_.text_attr & 0x70) | (c & 0x0F);
  if (c & 0xF0) attr |= 0x80;
  state_.text_attr = attr;
}

void CellScreen::SetTextBackground(int c) {
  state_.text_attr = static_cast<std::uint8_t>((state_.text_attr & 0x8F) | ((c & 7) << 4));
}

void CellScreen::ScrollUp() {
  for (int y = 1; y < WindowHeight(); ++y)
    for (int x = 1; x <= WindowWidth(); ++x) cells_[IndexOf(x, y)] = cells_[IndexOf(x, y + 1)];
  for (int x = 1; x <= WindowWidth(); ++x) cells_[IndexOf(x, WindowHeight())] = Cell{' ', state_.text_attr};
}

void CellScreen::NewLine() {
  state_.cursor_x = 1;
  if (state_.cursor_y < WindowHeight()) {
    ++state_.cursor_y;
  } else {
    ScrollUp();
  }
}

void CellScreen::WriteChar(std::uint8_t ch) {
  cells_[IndexOf(state_.cursor_x, state_.cursor_y)] = Cell{ch, state_.text_attr};
  if (state_.cursor_x < WindowWidth()) {
    ++state_.cursor_x;
  } else {
    NewLine();
  }
}

void CellScreen::Write(std::string_view text) {
  for (char c : text) WriteChar(static_cast<std::uint8_t>(c));
}

void CellScreen::ClearToEndOfLine() {
  for (int x = state_.cursor_x; x <= WindowWidth(); ++x) cells_[IndexOf(x, state_.cursor_y)] = Cell{' ', state_.text_attr};
}

void CellScreen::PutText(int x, int y, std::string_view text, std::uint8_t attr) {
  if (!InWindow(x, y)) return;
  int index = IndexOf(x, y);
  for (char c : text) {
    if (index >= screen_cells) break;
    cells_[index++] = Cell{static_cast<std::uint8_t>(c), attr};
  }
}

void CellScreen::PutRun(int x, int y, int count, std::uint8_t ch, std::uint8_t attr) {
  if (!InWindow(x, y)) return;
  int index = IndexOf(x, y);
  for (int i = 0; i < count && index < screen_cells; ++i) cells_[index++] = Cell{ch, attr};
}

Cell CellScreen::ReadCell(int x, int y) const {
  if (!InWindow(x, y)) return Cell{};
  return cells_[IndexOf(x, y)];
}

void CellScreen::WriteCell(int x, int y, Cell cell) {
  if (!InWindow(x, y)) return;
  cells_[IndexOf(x, y)] = cell;
}

void CellScreen::CopyWindowOut(std::vector<std::uint8_t>& buffer) const {
  buffer.resize(WindowBytes());
  std::size_t i = 0;
  for (int y = 1; y <= WindowHeight(); ++y)
    for (int x = 1; x <= WindowWidth(); ++x) {
      const Cell& c = cells_[IndexOf(x, y)];
      buffer[i++] = c.ch;
      buffer[i++] = c.attr;
    }
}

void CellScreen::CopyWindowIn(const std::vector<std::uint8_t>& buffer) {
  std::size_t i = 0;
  for (int y = 1; y <= WindowHeight(); ++y)
    for (int x = 1; x <= WindowWidth(); ++x) {
      if (i + 2 > buffer.size()) return;
      Cell& c = cells_[IndexOf(x, y)];
      c.ch = buffer[i++];
      c.attr = buffer[i++];
    }
}

void CellScreen::SetCursorShape(std::uint8_t start, std::uint8_t end) {
  cursor_start_ = start;
  cursor_end_ = end;
}

void CellScreen::PostChars(int col, int row, std::string_view text) {
  if (col < 1 || row < 1 || col > screen_cols || row > screen_rows) return;
  Posted p{};
  p.col = static_cast<std::uint8_t>(col);
  p.row = static_cast<std::uint8_t>(row);
  p.count = static_cast<std::uint8_t>(std::min<std::size_t>(text.size(), screen_cols - col + 1));
  std::copy_n(text.begin(), p.count, p.bytes.begin());
  {
    std::lock_guard lock(post_mutex_);
    // Only the newest text for a place matters; keep the list from growing.
    auto same = std::find_if(posted_.begin(), posted_.end(),
                             [&](const Posted& q) { return q.col == p.col && q.row == p.row; });
    if (same != posted_.end()) {
      *same = p;
    } else {
      posted_.push_back(p);
    }
    has_posted_.store(true, std::memory_order_release);
  }
  if (post_wakeup_) post_wakeup_();
}

bool CellScreen::ApplyPosted() {
  if (!has_posted_.load(std::memory_order_acquire)) return false;
  std::vector<Posted> batch;
  {
    std::lock_guard lock(post_mutex_);
    batch.swap(posted_);
    has_posted_.store(false, std::memory_order_release);
  }
  for (const Posted& p : batch)
    for (int i = 0; i < p.count; ++i) At(p.col + i, p.row).ch = p.bytes[i];
  return !batch.empty();
}

std::string CellScreen::RowText(int row) const {
  std::string s;
  for (int col = 1; col <= screen_cols; ++col) s.push_back(static_cast<char>(At(col, row).ch));
  return s;
}

}  // namespace zk
