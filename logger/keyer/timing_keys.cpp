// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/keyer/timing_keys.h"

#include <cmath>
#include <string>

#include "common/text_utils.h"
#include "common/widgets.h"

namespace zk {
namespace {

// Repeated steps of 0.1 do not land exactly on the tenths; the limits are
// compared with this much room, so 0.6 and 1.5 are the ends reached from 1.0.
constexpr double ratio_tolerance = 1e-6;

double StepRatio(double r, double step) { return std::round((r + step) * 1e9) / 1e9; }

void ShowRatio(CellScreen& screen, int top_row, int background, const char* title, double value) {
  screen.SetWindow(35, top_row, 60, top_row + 1);
  screen.SetTextBackground(background);
  screen.SetTextColor(15);
  screen.ClearWindow();
  screen.Write(title);
  screen.NewLine();
  screen.Write("          1 : " + FormatReal(value, 4, 2));
}

}  // namespace

void ChangeTiming(TimingSettings& s, std::uint8_t code) {
  using namespace timing_code;
  switch (code) {
    case ctrl_f1:
      if (s.dash_factor < 1200) s.dash_factor += 25;
      break;
    case ctrl_f2:
      if (s.dash_factor > 400) s.dash_factor -= 25;
      break;
    case ctrl_f3:
      if (s.dot_space_ratio < 1.5 - ratio_tolerance) s.dot_space_ratio = StepRatio(s.dot_space_ratio, 0.1);
      break;
    case ctrl_f4:
      if (s.dot_space_ratio >= 0.6 + ratio_tolerance) s.dot_space_ratio = StepRatio(s.dot_space_ratio, -0.1);
      break;
    case ctrl_right:
      if (s.speed < 54) s.speed += 2;
      break;
    case ctrl_left:
      if (s.speed > 10) s.speed -= 2;
      break;
    case ctrl_pgup:
      s.speed = s.speed > 44 ? 54 : static_cast<std::uint8_t>(s.speed + 10);
      break;
    case ctrl_pgdn:
      s.speed = s.speed < 20 ? 10 : static_cast<std::uint8_t>(s.speed - 10);
      break;
    default:
      break;
  }
}

void HeaderArea(CellScreen& screen, int background, int colour, int area, bool clear) {
  screen.SetTextBackground(background);
  if (area == 2) screen.SetWindow(1, 20, 60, 25);
  if (area == 1) screen.SetWindow(2, 1, 60, 8);
  if (clear) screen.ClearWindow();
  screen.SetTextColor(colour);
}

void TimingKey(KeyerState& state, Console& console, std::uint8_t code, bool display) {
  using namespace timing_code;
  Keyer& k = state.keyer;
  {
    TickGuard guard(state.tick_lock);
    ChangeTiming(k.settings, code);
  }
  if (display) {
    CellScreen& screen = console.screen;
    const int x = screen.WhereX(), y = screen.WhereY();
    bool shown = true;
    if (code == ctrl_f1 || code == ctrl_f2) {
      ShowRatio(screen, 22, 6, " Dot / dash ratio:", k.settings.dash_factor / 200.0);
    } else if (code == ctrl_f3 || code == ctrl_f4) {
      ShowRatio(screen, 24, 7, " Dot / space ratio :", k.settings.dot_space_ratio);
    } else if (code == ctrl_right || code == ctrl_left || code == ctrl_pgup || code == ctrl_pgdn) {
      HeaderArea(screen, 4, 15, 1, false);
      screen.GotoCell(46, 6);
      screen.Write(std::to_string(k.settings.speed) + " ");
    } else {
      shown = false;
    }
    if (shown) {
      screen.SetTextBackground(2);
      screen.SetWindow(2, 10, 60, 18);
      screen.GotoCell(x, y);
    }
  }
  {
    TickGuard guard(state.tick_lock);
    SetElementLengths(k, k.settings.speed);
  }
  FlushKeyboard(console.keyboard);
}

}  // namespace zk
