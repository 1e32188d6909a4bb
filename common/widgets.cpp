// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/widgets.h"

#include "common/popups.h"
#include "common/text_utils.h"

namespace zk {

namespace {

constexpr std::uint8_t cancelled = 255;
constexpr std::size_t max_edit_length = 255;
constexpr std::uint8_t full_block = 0xDB;

// The pick list loop shared by both variants; returns the row, or -1 on Esc
// when the caller wants the cancel mark.
int RunPickList(Console& console, int x1, int y1, int x2, int y2, int start, std::uint8_t mask,
                std::string_view hotkeys, bool keep_start_on_esc) {
  CellScreen& screen = console.screen;
  CursorOff(screen);
  const int width = x2 - x1;
  const int last = y2 - y1;
  // The start is a signed byte: 255 means -1, and anything negative starts on row 0.
  const int signed_start = static_cast<std::int8_t>(static_cast<std::uint8_t>(start));
  int row = signed_start < 0 ? 0 : signed_start;
  int shown = row;
  ToggleBar(screen, x1, y1 + row, width, mask);
  KeyCode key = 0;
  do {
    key = ReadKeyCode(console.keyboard);
    if (key < 256) {
      const int m = HotkeyIndex(hotkeys, static_cast<std::uint8_t>(key));
      if (m > 0) {
        ToggleBar(screen, x1, y1 + row, width, mask);
        row = m - 1;
        ToggleBar(screen, x1, y1 + row, width, mask);
      }
    } else {
      ToggleBar(screen, x1, y1 + row, width, mask);
      if (key == key_up && row > 0) {
        --row;
      } else if (key == key_down && row < last) {
        ++row;
      }
      ToggleBar(screen, x1, y1 + row, width, mask);
    }
    shown = row;
    if (keep_start_on_esc && key == key_esc) row = static_cast<std::uint8_t>(start);
  } while (key != key_esc && key != key_enter);
  const int result = (key == key_esc && !keep_start_on_esc) ? -1 : row;
  ToggleBar(screen, x1, y1 + shown, width, mask);
  CursorNormal(screen);
  return result;
}

void ShowEditField(CellScreen& screen, int x, int y, int width, const std::string& text, bool with_cursor) {
  ClearField(screen, x, y, width + 1);
  PutAt(screen, x, y, with_cursor ? text + "_" : text);
}

}  // namespace

KeyCode ReadKeyCode(Keyboard& keyboard) {
  const std::uint8_t ch = keyboard.ReadKeyChar();
  if (ch != 0) return ch;
  return Extended(keyboard.ReadKeyChar());
}

void FlushKeyboard(Keyboard& keyboard) {
  while (keyboard.KeyWaiting()) keyboard.ReadKeyChar();
}

int HotkeyIndex(std::string_view hotkeys, std::uint8_t key) {
  const char upper = UpperText(std::string_view(reinterpret_cast<const char*>(&key), 1))[0];
  const std::size_t at = hotkeys.find(upper);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

void ToggleCell(CellScreen& screen, int x, int y, std::uint8_t mask) {
  screen.GotoCell(x, y);
  Cell cell = screen.ReadCell(x, y);
  cell.attr ^= mask;
  screen.WriteCell(x, y, cell);
}

void ToggleBar(CellScreen& screen, int x, int y, int count, std::uint8_t mask) {
  for (int i = 0; i < count; ++i) ToggleCell(screen, x + i, y, mask);
}

std::uint8_t PickFromList(Console& console, int x1, int y1, int x2, int y2, int start, std::uint8_t mask,
                          std::string_view hotkeys) {
  const int row = RunPickList(console, x1, y1, x2, y2, start, mask, hotkeys, false);
  return row < 0 ? cancelled : static_cast<std::uint8_t>(row);
}

std::uint8_t PickFromListKeep(Console& console, int x1, int y1, int x2, int y2, int start, std::uint8_t mask,
                              std::string_view hotkeys) {
  return static_cast<std::uint8_t>(RunPickList(console, x1, y1, x2, y2, start, mask, hotkeys, true));
}

namespace {

// The one-line editor; with ctrl_c_leaves, Ctrl-C ends it as Esc does.
// left tells an ending by Esc (or Ctrl-C) from an Enter on an empty text.
std::string RunEditLine(Console& console, int x, int y, int width, std::string_view initial, bool ctrl_c_leaves,
                        bool& left) {
  CellScreen& screen = console.screen;
  Keyboard& keyboard = console.keyboard;
  std::string text(initial.substr(0, std::min(initial.size(), max_edit_length)));
  ShowEditField(screen, x, y, width, text, true);
  auto leaves = [&](std::uint8_t key) { return key == key_esc || (ctrl_c_leaves && key == key_ctrl_c); };

  std::uint8_t key = keyboard.ReadKeyChar();
  // Ctrl-C types nothing here, as in every other field of the programs.
  while (key == key_ctrl_c && !ctrl_c_leaves) key = keyboard.ReadKeyChar();
  if (key == 0) FlushKeyboard(keyboard);
  // The first key typed replaces the offered text; the keys that do not
  // replace it open it for editing instead.
  if (key != 0 && key != key_backspace && key != key_enter && !leaves(key)) text.assign(1, static_cast<char>(key));

  left = false;
  while (key != key_enter) {
    if (leaves(key)) {
      text.clear();
      left = true;
      break;
    }
    ShowEditField(screen, x, y, width, text, true);
    key = keyboard.ReadKeyChar();
    if (key == key_backspace) {
      if (!text.empty()) text.pop_back();
    } else if (key == 0) {
      FlushKeyboard(keyboard);
    }
    if (key >= 32 && text.size() < max_edit_length) text.push_back(static_cast<char>(key));
    // The field keeps the last `width` characters typed.
    if (!text.empty() && static_cast<int>(text.size()) >= width + 1) text.erase(0, 1);
  }
  ShowEditField(screen, x, y, width, text, false);
  return text;
}

}  // namespace

std::string EditLine(Console& console, int x, int y, int width, std::string_view initial) {
  bool left = false;
  return RunEditLine(console, x, y, width, initial, false, left);
}

std::optional<std::string> EditLineOrLeave(Console& console, int x, int y, int width, std::string_view initial) {
  bool left = false;
  std::string text = RunEditLine(console, x, y, width, initial, true, left);
  if (left) return std::nullopt;
  return text;
}

void ClearField(CellScreen& screen, int x, int y, int count) {
  screen.PutRun(x, y, count, full_block, static_cast<std::uint8_t>(screen.TextAttr() >> 4));
}

void PutAt(CellScreen& screen, int x, int y, std::string_view text) { screen.PutText(x, y, text, screen.TextAttr()); }

void PutHotkeyItem(CellScreen& screen, int x, int y, std::string_view text, std::uint8_t rest_attr,
                   std::uint8_t first_attr) {
  if (text.empty()) return;
  screen.PutText(x, y, text.substr(0, 1), first_attr);
  screen.PutText(x + 1, y, text.substr(1), rest_attr);
}

}  // namespace zk
