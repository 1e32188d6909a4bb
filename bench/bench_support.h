// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the benchmarks share: a stopwatch, reading a data file, and a logger
// state on a cell screen with scripted keys and a fixed clock.
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>

#include "common/popups.h"
#include "logger/contest/logger_state.h"
#include "platform/fake/fixed_clock.h"
#include "platform/fake/scripted_keyboard.h"

namespace zk::bench {

using Stopwatch = std::chrono::steady_clock;

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct LoggerHarness {
  CellScreen screen;
  ScriptedKeyboard keys;
  FixedClock clock;
  Console console{screen, keys, clock};
  PopupStack popups{screen};
  LoggerState state{console, popups};
};

}  // namespace zk::bench
