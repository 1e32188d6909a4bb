// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The stack of framed pop-up windows over the cell screen. Closing the top
// pop-up gives back the cells, window, cursor and attribute it covered.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/cell_screen.h"
#include "platform/core/console.h"

namespace zk {

// Top-left, top, top-right, left, right, bottom-left, bottom, bottom-right.
using BorderSet = std::array<std::uint8_t, 8>;
inline constexpr BorderSet SingleBorder = {0xDA, 0xC4, 0xBF, 0xB3, 0xB3, 0xC0, 0xC4, 0xD9};
inline constexpr BorderSet DoubleBorder = {0xC9, 0xCD, 0xBB, 0xBA, 0xBA, 0xC8, 0xCD, 0xBC};

struct PopupRecord {
  std::unique_ptr<PopupRecord> next;
  WindowState saved;
  std::string title;  // at most 63 characters
  std::uint8_t title_attr = 0;
  std::uint8_t frame_attr = 0;
  std::vector<std::uint8_t> under;
  WindowState frame;  // the full rectangle, border included, as the window it was opened on
};

class PopupStack {
 public:
  explicit PopupStack(CellScreen& screen) : screen_(screen) {}
  ~PopupStack();
  void InitPopups();
  void OpenPopup(int x1, int y1, int x2, int y2, std::string_view title, std::uint8_t title_attr,
                 std::uint8_t frame_attr);
  void ClosePopup();
  void MarkTopPopup(bool active);
  int Depth() const;
  bool Empty() const { return !top_; }
  CellScreen& Screen() { return screen_; }

 private:
  CellScreen& screen_;
  std::unique_ptr<PopupRecord> top_;
};

void DrawBorder(CellScreen& screen, std::string_view title, const BorderSet& border, std::uint8_t title_attr,
                std::uint8_t frame_attr);
void RemoveBorder(CellScreen& screen);
void DrawBox(CellScreen& screen, int x1, int y1, int x2, int y2, int color);
void CursorOff(CellScreen& screen);
void CursorNormal(CellScreen& screen);
void CursorBlock(CellScreen& screen);
// Red error pop-up; waits for Esc.
void ShowErrorBox(Console& console, PopupStack& popups, std::string_view message);

}  // namespace zk
