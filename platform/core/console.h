// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a screen program works with: the cell screen, the keyboard and the clock.
#include "platform/core/cell_screen.h"
#include "platform/core/clock.h"
#include "platform/core/keyboard.h"

namespace zk {

struct Console {
  CellScreen& screen;
  Keyboard& keyboard;
  Clock& clock;
};

}  // namespace zk
