// SPDX-License-Identifier: GPL-3.0-or-later
#include "labels/line_input.h"

#include "common/widgets.h"

namespace zk {

namespace {
// The longest line DOS takes from the keyboard.
constexpr std::size_t dos_line_limit = 127;
}  // namespace

std::string ReadTypedLine(Console& console, std::size_t keep) {
  CellScreen& screen = console.screen;
  std::string line;
  for (;;) {
    const KeyCode key = ReadKeyCode(console.keyboard);
    if (key == key_enter) break;
    if (key == key_backspace) {
      if (!line.empty()) {
        line.pop_back();
        screen.GotoCell(screen.WhereX() - 1, screen.WhereY());
        screen.WriteChar(' ');
        screen.GotoCell(screen.WhereX() - 1, screen.WhereY());
      }
      continue;
    }
    // Extended keys and control characters are not part of a line.
    if (key < 32 || key > 255) continue;
    if (line.size() >= dos_line_limit || screen.WhereX() >= screen.WindowWidth()) continue;
    line.push_back(static_cast<char>(key));
    screen.WriteChar(static_cast<std::uint8_t>(key));
  }
  screen.NewLine();
  if (line.size() > keep) line.resize(keep);
  return line;
}

}  // namespace zk
