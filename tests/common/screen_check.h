// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers for the widget tests: reading rows of a cell screen back as text
// and attributes, and a keyboard that hands out one key at a time.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/cell_screen.h"
#include "platform/core/key_codes.h"
#include "platform/fake/scripted_keyboard.h"

namespace zk::test {

// Characters of absolute columns from..to of a screen row.
inline std::string RowChars(const CellScreen& screen, int row, int from, int to) {
  std::string text;
  for (int col = from; col <= to; ++col) text.push_back(static_cast<char>(screen.At(col, row).ch));
  return text;
}

inline std::vector<std::uint8_t> RowAttrs(const CellScreen& screen, int row, int from, int to) {
  std::vector<std::uint8_t> attrs;
  for (int col = from; col <= to; ++col) attrs.push_back(screen.At(col, row).attr);
  return attrs;
}

inline std::vector<std::uint8_t> Same(int count, std::uint8_t attr) {
  return std::vector<std::uint8_t>(static_cast<std::size_t>(count), attr);
}

inline std::string Repeat(int count, std::uint8_t ch) { return std::string(static_cast<std::size_t>(count), static_cast<char>(ch)); }

// Every cell different from its neighbours, every byte value present.
inline void FillPattern(CellScreen& screen) {
  for (int i = 0; i < screen_cells; ++i)
    screen.At(i) = Cell{static_cast<std::uint8_t>(i % 256), static_cast<std::uint8_t>((i * 7 + 3) % 256)};
}

// Types like a person: the next key only arrives once the program has read
// everything before it, so clearing the type-ahead drops nothing but the
// rest of an extended key. `before_key` runs as the program waits for key i.
struct TypedKeys {
  explicit TypedKeys(std::vector<KeyCode> keys) : pending(keys.begin(), keys.end()) {
    keyboard.on_empty = [this] {
      if (pending.empty()) return;
      if (before_key) before_key(typed);
      keyboard.Add(pending.front());
      pending.pop_front();
      ++typed;
    };
  }
  TypedKeys(const TypedKeys&) = delete;
  TypedKeys& operator=(const TypedKeys&) = delete;
  ScriptedKeyboard keyboard;
  std::deque<KeyCode> pending;
  int typed = 0;
  std::function<void(int)> before_key;
};

}  // namespace zk::test
