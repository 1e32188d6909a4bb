// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// PC keyboard codes as the programs see them: a plain character gives its code
// 1..255, an extended key its scan code x 256.
#include <cstdint>

namespace zk {

using KeyCode = std::uint16_t;

constexpr KeyCode key_ctrl_c = 3;
constexpr KeyCode key_backspace = 8;
constexpr KeyCode key_tab = 9;
constexpr KeyCode key_ctrl_enter = 10;
constexpr KeyCode key_enter = 13;
constexpr KeyCode key_ctrl_z = 26;
constexpr KeyCode key_esc = 27;

constexpr KeyCode Extended(std::uint8_t scan) { return static_cast<KeyCode>(scan << 8); }

constexpr KeyCode key_shift_tab = 0x0F00;
constexpr KeyCode key_up = 0x4800;
constexpr KeyCode key_down = 0x5000;
constexpr KeyCode key_left = 0x4B00;
constexpr KeyCode key_right = 0x4D00;
constexpr KeyCode key_home = 0x4700;
constexpr KeyCode key_end = 0x4F00;
constexpr KeyCode key_pgup = 0x4900;
constexpr KeyCode key_pgdn = 0x5100;
constexpr KeyCode key_ins = 0x5200;
constexpr KeyCode key_del = 0x5300;
constexpr KeyCode key_ctrl_left = 0x7300;
constexpr KeyCode key_ctrl_right = 0x7400;
constexpr KeyCode key_ctrl_home = 0x7700;
constexpr KeyCode key_ctrl_end = 0x7500;
constexpr KeyCode key_ctrl_pgup = 0x8400;
constexpr KeyCode key_ctrl_pgdn = 0x7600;
// No key of the keyboard: a read ended by the reader's own wait check.
constexpr KeyCode key_event = 0xFF00;

// Function keys: n from 1 to 12.
constexpr KeyCode FKey(int n) { return n <= 10 ? Extended(0x3B + n - 1) : Extended(0x85 + n - 11); }
constexpr KeyCode ShiftFKey(int n) { return n <= 10 ? Extended(0x54 + n - 1) : Extended(0x87 + n - 11); }
constexpr KeyCode CtrlFKey(int n) { return n <= 10 ? Extended(0x5E + n - 1) : Extended(0x89 + n - 11); }
constexpr KeyCode AltFKey(int n) { return n <= 10 ? Extended(0x68 + n - 1) : Extended(0x8B + n - 11); }

// Alt with a letter A..Z (either case) or a digit; 0 when there is no such key.
constexpr KeyCode AltKey(char c) {
  constexpr std::uint8_t letters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                        0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                        0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') return Extended(letters[c - 'A']);
  if (c >= '1' && c <= '9') return Extended(static_cast<std::uint8_t>(0x78 + c - '1'));
  if (c == '0') return Extended(0x81);
  return 0;
}

}  // namespace zk
