// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keyboard reading, the highlight bar, pick lists and the one-line editor,
// all working in the current window of the cell screen.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/console.h"
#include "platform/core/key_codes.h"

namespace zk {

// Waits for a key: a plain character's code, or the scan code x 256.
KeyCode ReadKeyCode(Keyboard& keyboard);
void FlushKeyboard(Keyboard& keyboard);
// 1-based position of the upper-cased key in the hotkeys, 0 when absent.
int HotkeyIndex(std::string_view hotkeys, std::uint8_t key);
void ToggleCell(CellScreen& screen, int x, int y, std::uint8_t mask);
void ToggleBar(CellScreen& screen, int x, int y, int count, std::uint8_t mask);
// Row chosen (0-based) or 255 on Esc.
std::uint8_t PickFromList(Console& console, int x1, int y1, int x2, int y2, int start, std::uint8_t mask,
                          std::string_view hotkeys);
// Row chosen, or start on Esc.
std::uint8_t PickFromListKeep(Console& console, int x1, int y1, int x2, int y2, int start, std::uint8_t mask,
                              std::string_view hotkeys);
// The edited text (at most 255 characters); empty when Esc was pressed.
// Ctrl-C types nothing, also as the first key.
std::string EditLine(Console& console, int x, int y, int width, std::string_view initial);
// The same editor for a prompt the operator may leave: nullopt on Esc or
// Ctrl-C (which types nothing), the text (perhaps empty) on Enter.
std::optional<std::string> EditLineOrLeave(Console& console, int x, int y, int width, std::string_view initial);
void ClearField(CellScreen& screen, int x, int y, int count);
void PutAt(CellScreen& screen, int x, int y, std::string_view text);
void PutHotkeyItem(CellScreen& screen, int x, int y, std::string_view text, std::uint8_t rest_attr,
                   std::uint8_t first_attr);

}  // namespace zk
