// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A logger state on a cell screen with scripted keys and a fixed clock, run in
// a scratch folder of its own (the logger keeps its files in the current folder).
#include "common/popups.h"
#include "logger/contest/logger_state.h"
#include "logger/log/log_file.h"
#include "platform/fake/fixed_clock.h"
#include "platform/fake/scripted_keyboard.h"
#include "tests/logger/log/log_fixture.h"

namespace zk::testing {

struct TestLogger {
  TestLogger() { InitLog(state.log, max_log_capacity); }
  CellScreen screen;
  ScriptedKeyboard keys;
  FixedClock clock{DateTime{2026, 3, 7, 14, 5, 30, 0, 6}};
  Console console{screen, keys, clock};
  PopupStack popups{screen};
  LoggerState state{console, popups};

  // A row of the screen from a column on, count characters.
  std::string Text(int row, int col, int count) const { return screen.RowText(row).substr(col - 1, count); }
  // A line of the log window (screen columns 2-60).
  std::string LogLine(int line) const { return Text(9 + line, 2, 59); }
};

}  // namespace zk::testing
