// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The speed and weighting keys: Ctrl-F1/F2 the dash factor, Ctrl-F3/F4 the
// dot/space ratio, Ctrl-Left/Right and Ctrl-PgDn/PgUp the speed, each within
// its limits, with the new value shown and the lengths recomputed.
#include <cstdint>

#include "logger/keyer/cw_engine.h"
#include "logger/keyer/keyer_state.h"
#include "platform/core/console.h"

namespace zk {

// Extended key codes (the byte after the 0).
namespace timing_code {
constexpr std::uint8_t ctrl_f1 = 0x5E;
constexpr std::uint8_t ctrl_f2 = 0x5F;
constexpr std::uint8_t ctrl_f3 = 0x60;
constexpr std::uint8_t ctrl_f4 = 0x61;
constexpr std::uint8_t ctrl_left = 0x73;
constexpr std::uint8_t ctrl_right = 0x74;
constexpr std::uint8_t ctrl_pgdn = 0x76;
constexpr std::uint8_t ctrl_pgup = 0x84;
}  // namespace timing_code

// The change a key makes to the settings; other codes change nothing.
void ChangeTiming(TimingSettings& settings, std::uint8_t code);

// Text background, the area as the current window (1: the header, columns 2
// to 60, rows 1 to 8; 2: columns 1 to 60, rows 20 to 25), clearing it if
// asked, and the text colour.
void HeaderArea(CellScreen& screen, int background, int colour, int area, bool clear);

// The key handler: the change, with display the new value (the ratio windows
// or the speed in the header), and in every case the lengths recomputed from
// the speed and the keystrokes waiting discarded.
void TimingKey(KeyerState& state, Console& console, std::uint8_t code, bool display);

}  // namespace zk
