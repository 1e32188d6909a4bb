// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the benchmarks share: a stopwatch, reading a data file and a call
// list, and a logger state on a cell screen with scripted keys and a fixed clock.
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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

// The calls of a call-sign list, one a line, '#' lines left out.
inline std::vector<std::string> CallList(const std::string& text) {
  std::vector<std::string> calls;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] != '#' && line.size() <= 14) calls.push_back(line);
  }
  return calls;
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
