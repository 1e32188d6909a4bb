// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/popups.h"

#include <algorithm>
#include <new>

#include "common/widgets.h"
#include "platform/core/fatal.h"

namespace zk {

namespace {

constexpr std::size_t max_title_length = 63;
constexpr int out_of_memory_error = 203;

// Moves every edge of the current window outwards by `grow` cells (inwards
// when negative). The cursor keeps its place on the screen; when that place
// falls outside the new window it goes to the window's top-left cell. A
// window that would leave the screen or turn inside out stays as it is.
void MoveWindowEdges(CellScreen& screen, int grow) {
  WindowState s = screen.SaveWindowState();
  const int x1 = s.x1 - grow, y1 = s.y1 - grow, x2 = s.x2 + grow, y2 = s.y2 + grow;
  if (x1 < 1 || y1 < 1 || x2 > screen_cols || y2 > screen_rows || x1 > x2 || y1 > y2) return;
  const int cursor_x = s.x1 + s.cursor_x - 1 - x1 + 1;
  const int cursor_y = s.y1 + s.cursor_y - 1 - y1 + 1;
  const bool inside = cursor_x >= 1 && cursor_y >= 1 && cursor_x <= x2 - x1 + 1 && cursor_y <= y2 - y1 + 1;
  s.x1 = static_cast<std::uint8_t>(x1);
  s.y1 = static_cast<std::uint8_t>(y1);
  s.x2 = static_cast<std::uint8_t>(x2);
  s.y2 = static_cast<std::uint8_t>(y2);
  s.cursor_x = static_cast<std::uint8_t>(inside ? cursor_x : 1);
  s.cursor_y = static_cast<std::uint8_t>(inside ? cursor_y : 1);
  screen.RestoreWindowState(s);
}

// Makes the full rectangle of a pop-up the current window.
void SelectFrame(CellScreen& screen, const PopupRecord& popup) {
  screen.SetWindow(popup.frame.x1, popup.frame.y1, popup.frame.x2, popup.frame.y2);
}

}  // namespace

PopupStack::~PopupStack() { InitPopups(); }

void PopupStack::InitPopups() {
  // Unlinked one by one: a deep stack must not recurse in its destructors.
  while (top_) top_ = std::move(top_->next);
}

int PopupStack::Depth() const {
  int depth = 0;
  for (const PopupRecord* p = top_.get(); p; p = p->next.get()) ++depth;
  return depth;
}

void PopupStack::OpenPopup(int x1, int y1, int x2, int y2, std::string_view title, std::uint8_t title_attr,
                           std::uint8_t frame_attr) {
  try {
    title = title.substr(0, std::min(title.size(), max_title_length));
    MarkTopPopup(false);
    auto popup = std::make_unique<PopupRecord>();
    popup->saved = screen_.SaveWindowState();
    popup->title.assign(title);
    popup->title_attr = title_attr;
    popup->frame_attr = frame_attr;
    screen_.SetWindow(x1, y1, x2, y2);
    // Corners off the screen leave the previous window: the pop-up then frames that one.
    popup->frame = screen_.SaveWindowState();
    screen_.CopyWindowOut(popup->under);
    DrawBorder(screen_, popup->title, DoubleBorder, title_attr, frame_attr);
    popup->next = std::move(top_);
    top_ = std::move(popup);
  } catch (const std::bad_alloc&) {
    FatalError(out_of_memory_error, "out of memory for a pop-up window");
  }
}

void PopupStack::ClosePopup() {
  if (!top_) return;
  SelectFrame(screen_, *top_);
  screen_.CopyWindowIn(top_->under);
  screen_.RestoreWindowState(top_->saved);
  top_ = std::move(top_->next);
  MarkTopPopup(true);
}

void PopupStack::MarkTopPopup(bool active) {
  if (!top_) return;
  // The frame is drawn around the top pop-up's own rectangle; the caller's
  // window, cursor and attribute stay as they are.
  const WindowState caller = screen_.SaveWindowState();
  SelectFrame(screen_, *top_);
  if (active) {
    DrawBorder(screen_, top_->title, DoubleBorder, top_->title_attr, top_->frame_attr);
  } else {
    DrawBorder(screen_, top_->title, SingleBorder, top_->frame_attr, top_->frame_attr);
  }
  screen_.RestoreWindowState(caller);
}

void DrawBorder(CellScreen& screen, std::string_view title, const BorderSet& border, std::uint8_t title_attr,
                std::uint8_t frame_attr) {
  const int w = screen.WindowWidth();
  const int h = screen.WindowHeight();
  title = title.substr(0, std::min(title.size(), max_title_length));
  title = title.substr(0, static_cast<std::size_t>(std::clamp(w - 2, 0, static_cast<int>(title.size()))));
  const int length = static_cast<int>(title.size());

  screen.PutRun(1, 1, 1, border[0], frame_attr);
  screen.PutRun(2, 1, w - 2, border[1], frame_attr);
  screen.PutRun(w, 1, 1, border[2], frame_attr);
  screen.PutText((w - length) / 2 + 1, 1, title, title_attr);
  for (int y = 2; y <= h - 1; ++y) {
    screen.PutRun(1, y, 1, border[3], frame_attr);
    screen.PutRun(w, y, 1, border[4], frame_attr);
  }
  screen.PutRun(1, h, 1, border[5], frame_attr);
  screen.PutRun(2, h, w - 2, border[6], frame_attr);
  screen.PutRun(w, h, 1, border[7], frame_attr);
  MoveWindowEdges(screen, -1);
}

void RemoveBorder(CellScreen& screen) { MoveWindowEdges(screen, 1); }

void DrawBox(CellScreen& screen, int x1, int y1, int x2, int y2, int color) {
  constexpr std::uint8_t top_left = 0xC9, top_right = 0xBB, bottom_left = 0xC8, bottom_right = 0xBC;
  constexpr std::uint8_t across = 0xCD, down = 0xBA;
  screen.SetTextColor(color);
  screen.GotoCell(x1, y1);
  screen.WriteChar(top_left);
  for (int x = x1 + 1; x <= x2 - 1; ++x) screen.WriteChar(across);
  screen.WriteChar(top_right);
  for (int y = y1 + 1; y <= y2 - 1; ++y) {
    screen.GotoCell(x2, y);
    screen.WriteChar(down);
  }
  screen.GotoCell(x2, y2);
  screen.WriteChar(bottom_right);
  screen.GotoCell(x1, y2);
  screen.WriteChar(bottom_left);
  for (int x = x1 + 1; x <= x2 - 1; ++x) screen.WriteChar(across);
  for (int y = y1 + 1; y <= y2 - 1; ++y) {
    screen.GotoCell(x1, y);
    screen.WriteChar(down);
  }
}

void CursorOff(CellScreen& screen) { screen.SetCursorShape(0x20, 0x20); }
void CursorNormal(CellScreen& screen) { screen.SetCursorShape(6, 7); }
void CursorBlock(CellScreen& screen) { screen.SetCursorShape(3, 6); }

void ShowErrorBox(Console& console, PopupStack& popups, std::string_view message) {
  // Longer messages would run past the box's right edge onto the screen beyond it.
  constexpr std::size_t max_message_length = 64;
  message = message.substr(0, std::min(message.size(), max_message_length));
  CellScreen& screen = console.screen;
  CursorOff(screen);
  const std::uint8_t caller_attr = screen.TextAttr();
  const int half = std::min(static_cast<int>(message.size() + 1) / 2 + 8, 39);
  popups.OpenPopup(40 - half, 12, 40 + half, 14, "Error", 0x4F, 0x4E);
  screen.SetTextAttr(0x4F);
  screen.ClearWindow();
  screen.PutText(3, 1, std::string(message) + "Press ", 0x4F);
  screen.PutText(static_cast<int>(message.size()) + 10, 1, "ESC.", 0x4E);
  while (ReadKeyCode(console.keyboard) != key_esc) {
  }
  popups.ClosePopup();
  CursorNormal(screen);
  screen.SetTextAttr(caller_attr);
}

}  // namespace zk
