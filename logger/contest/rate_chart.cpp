// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/contest/rate_chart.h"

#include <algorithm>
#include <string>

#include "common/widgets.h"

namespace zk {

namespace {

// Shows the contacts of the 24 hours as a bar chart in a pop-up until a key is pressed. The counts
// are taken once before the window opens, and one scale serves all bars so that they stay
// comparable.
constexpr int bar_base_row = 22;  // the lowest block is on row 21
constexpr std::uint8_t full_block = 0xDB;

}  // namespace

void DrawRateHistogram(CellScreen& screen, const HourCounts& counts) {
  const int highest = *std::max_element(counts.begin(), counts.end());
  // Keeps the highest bar at 21 blocks or fewer: 21 contacts give scale 1 and 21 blocks, 22 give
  // scale 2 and 11 blocks, 43 give scale 2 and 21 blocks.
  const int scale = highest / 22 + 1;
  for (int h = 0; h < 24; ++h) {
    const int x = 3 * h + 4;
    screen.GotoCell(x, 23);
    screen.Write(std::to_string(h));
    int height = counts[h] / scale;
    // An hour with few contacts would round down to no bar at all, so it gets one block.
    if (counts[h] > 0 && height == 0) height = 1;
    for (int j = 1; j <= height; ++j) {
      screen.GotoCell(x, bar_base_row - j);
      screen.WriteChar(full_block);
    }
    if (counts[h] > 0) {
      // A bar of 21 blocks reaches row 1; its count then stands on its top block.
      const int row = std::max(1, bar_base_row - 1 - height);
      std::string count = std::to_string(counts[h]);
      // Padded to two characters and written one cell to the left, a single digit stands right
      // above its bar.
      if (count.size() < 2) count.insert(0, 2 - count.size(), ' ');
      screen.GotoCell(x - 1, row);
      screen.Write(count);
    }
  }
}

void ShowRateHistogram(Console& console, PopupStack& popups, const QsoLog& log) {
  const HourCounts counts = CountContactsPerHour(log);
  popups.OpenPopup(1, 1, 80, 25, " QSOs in HOUR ", 11, 10);
  console.screen.ClearWindow();
  DrawRateHistogram(console.screen, counts);
  ReadKeyCode(console.keyboard);
  popups.ClosePopup();
  console.screen.SetTextBackground(2);
  FlushKeyboard(console.keyboard);
}

}  // namespace zk
