// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 80x25 text screen as cells of (CP437 character, PC attribute), with one
// current text window, the text attribute, the cursor and its shape. Every
// drawing of the programs goes here; a renderer shows it on a terminal.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string_view>
#include <vector>

namespace zk {

constexpr int screen_cols = 80;
constexpr int screen_rows = 25;
constexpr int screen_cells = screen_cols * screen_rows;

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

struct WindowState {
  std::uint8_t x1 = 1, y1 = 1, x2 = screen_cols, y2 = screen_rows;
  std::uint8_t cursor_x = 1, cursor_y = 1;  // inside the window, 1-based
  std::uint8_t text_attr = 0x07;
  friend bool operator==(const WindowState&, const WindowState&) = default;
};

class CellScreen {
 public:
  CellScreen();

  // Window and cursor. Coordinates are 1-based and relative to the window.
  void SetWindow(int x1, int y1, int x2, int y2);
  void GotoCell(int x, int y);
  void ClearWindow();
  int WhereX() const { return state_.cursor_x; }
  int WhereY() const { return state_.cursor_y; }
  int WindowWidth() const { return state_.x2 - state_.x1 + 1; }
  int WindowHeight() const { return state_.y2 - state_.y1 + 1; }
  WindowState SaveWindowState() const { return state_; }
  void RestoreWindowState(const WindowState& s);

  // Attributes.
  std::uint8_t TextAttr() const { return state_.text_attr; }
  void SetTextAttr(std::uint8_t attr) { state_.text_attr = attr; }
  void SetTextColor(int c);
  void SetTextBackground(int c);

  // Cursor-based output in TextAttr. Every byte is a glyph; the cursor wraps at
  // the window's right edge and the window scrolls up at its bottom.
  void Write(std::string_view text);
  void WriteChar(std::uint8_t ch);
  void NewLine();  // carriage return and line feed
  void ClearToEndOfLine();

  // Direct writes at a window-relative cell; the cursor does not move. Nothing
  // is written when the start cell is outside the window; a long text runs on
  // into the following screen cells and stops at the end of the screen.
  void PutText(int x, int y, std::string_view text, std::uint8_t attr);
  void PutRun(int x, int y, int count, std::uint8_t ch, std::uint8_t attr);

  // One cell at a window-relative position (the cursor is not moved).
  Cell ReadCell(int x, int y) const;
  void WriteCell(int x, int y, Cell cell);

  // Whole-window copies, row by row, two bytes per cell (character, attribute).
  int WindowBytes() const { return WindowWidth() * WindowHeight() * 2; }
  void CopyWindowOut(std::vector<std::uint8_t>& buffer) const;
  void CopyWindowIn(const std::vector<std::uint8_t>& buffer);

  // Hardware cursor shape: scan lines; bit 5 of start hides the cursor.
  void SetCursorShape(std::uint8_t start, std::uint8_t end);
  std::uint8_t CursorStart() const { return cursor_start_; }
  std::uint8_t CursorEnd() const { return cursor_end_; }
  bool CursorHidden() const { return (cursor_start_ & 0x20) != 0; }
  // Absolute screen position of the cursor, 1-based.
  int CursorColumn() const { return state_.x1 + state_.cursor_x - 1; }
  int CursorRow() const { return state_.y1 + state_.cursor_y - 1; }

  // Absolute cell access: index 0..1999 row by row.
  Cell& At(int index) { return cells_[index]; }
  const Cell& At(int index) const { return cells_[index]; }
  Cell& At(int col, int row) { return cells_[(row - 1) * screen_cols + (col - 1)]; }
  const Cell& At(int col, int row) const { return cells_[(row - 1) * screen_cols + (col - 1)]; }
  const std::array<Cell, screen_cells>& Cells() const { return cells_; }

  // Another thread (the user tick) may not touch the cells. It posts character
  // bytes for an absolute place instead; the foreground applies them, attributes
  // untouched, before it shows the screen or reads a key. The wake-up callback
  // lets a waiting keyboard notice the change.
  void PostChars(int col, int row, std::string_view text);
  bool ApplyPosted();
  void SetPostWakeup(std::function<void()> wakeup) { post_wakeup_ = std::move(wakeup); }

  // A text of one row of the screen, for tests and diagnostics.
  std::string RowText(int row) const;

 private:
  bool InWindow(int x, int y) const { return x >= 1 && y >= 1 && x <= WindowWidth() && y <= WindowHeight(); }
  int IndexOf(int x, int y) const { return (state_.y1 + y - 2) * screen_cols + (state_.x1 + x - 2); }
  void ScrollUp();

  std::array<Cell, screen_cells> cells_;
  WindowState state_;
  std::uint8_t cursor_start_ = 6, cursor_end_ = 7;

  struct Posted {
    std::uint8_t col, row;
    std::array<std::uint8_t, screen_cols> bytes;
    std::uint8_t count;
  };
  std::mutex post_mutex_;
  std::vector<Posted> posted_;
  std::atomic<bool> has_posted_{false};
  std::function<void()> post_wakeup_;
};

}  // namespace zk
