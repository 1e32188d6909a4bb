// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers for the keyer tests: run the engine step by step, watch the key line,
// and read the keying back as text.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "logger/keyer/cw_engine.h"
#include "logger/keyer/keying_drivers.h"

namespace zk::test {

constexpr std::uint16_t com1_mcr = 0x3FC;
constexpr std::uint16_t lpt1_control = 0x37A;

// A keyer with COM1 (and LPT1) registers, keying through COM1.
inline void UseCom1(Keyer& k) {
  k.ports.AddRegister(com1_mcr, 0x00);
  k.ports.AddRegister(lpt1_control, 0x0C);
  k.cw_port_address = com1_mcr;
  k.driver = &com_driver;
}

// A run of steps with the key in one state.
struct KeyRun {
  bool down;
  int steps;
  friend bool operator==(const KeyRun&, const KeyRun&) = default;
  friend void PrintTo(const KeyRun& r, std::ostream* os) { *os << (r.down ? "down " : "up ") << r.steps; }
};

// The key sampled after every step, kept as runs; the foreground may change
// the queue between steps while the trace goes on.
struct KeyTrace {
  std::vector<KeyRun> runs;
  void Step(Keyer& k) {
    SendStep(k);
    const bool down = KeyIsDown(k);
    if (runs.empty() || runs.back().down != down) runs.push_back({down, 0});
    ++runs.back().steps;
  }
  void Steps(Keyer& k, int n) {
    for (int i = 0; i < n; ++i) Step(k);
  }
  void UntilEmpty(Keyer& k, int limit = 100000) {
    for (int i = 0; i < limit && !k.cw_queue.empty(); ++i) Step(k);
  }
};

// Runs SendStep until the queue is empty (or the step limit), sampling the key
// after every step. The trailing key-up run counts the steps until empty.
inline std::vector<KeyRun> RunUntilEmpty(Keyer& k, int limit = 100000) {
  KeyTrace trace;
  trace.UntilEmpty(k, limit);
  return trace.runs;
}

// The key-down runs that are neither a dot nor a dash of the timing.
inline std::vector<int> BrokenElements(const std::vector<KeyRun>& runs, const KeyerTiming& t) {
  std::vector<int> broken;
  for (const KeyRun& r : runs)
    if (r.down && r.steps != t.dot && r.steps != t.dash) broken.push_back(r.steps);
  return broken;
}

// Runs the engine until the queue is empty and gives every character in the
// order it left the head of the queue (macros show as what they became).
inline std::string SentCharacters(Keyer& k, int limit = 200000) {
  std::string sent;
  for (int i = 0; i < limit && !k.cw_queue.empty(); ++i) {
    const std::string before = k.cw_queue.str();
    SendStep(k);
    if (k.cw_queue.view() == std::string_view(before).substr(1)) sent += before[0];
  }
  return sent;
}

// Reads runs back as text, with thresholds half-way between the lengths the
// timing asks for; a word space becomes one blank.
inline std::string DecodeRuns(const std::vector<KeyRun>& runs, const KeyerTiming& t) {
  static const char* const table[][2] = {
      {"A", ".-"},     {"B", "-..."},   {"C", "-.-."},   {"D", "-.."},    {"E", "."},      {"F", "..-."},
      {"G", "--."},    {"H", "...."},   {"I", ".."},     {"J", ".---"},   {"K", "-.-"},    {"L", ".-.."},
      {"M", "--"},     {"N", "-."},     {"O", "---"},    {"P", ".--."},   {"Q", "--.-"},   {"R", ".-."},
      {"S", "..."},    {"T", "-"},      {"U", "..-"},    {"V", "...-"},   {"W", ".--"},    {"X", "-..-"},
      {"Y", "-.--"},   {"Z", "--.."},   {"1", ".----"},  {"2", "..---"},  {"3", "...--"},  {"4", "....-"},
      {"5", "....."},  {"6", "-...."},  {"7", "--..."},  {"8", "---.."},  {"9", "----."},  {"0", "-----"},
      {"/", "-..-."},  {"?", "..--.."}, {"=", "--..--"}};
  const double dash_threshold = (t.dot + t.dash) / 2.0;
  const double char_threshold = (t.element_space + 2 + t.char_space + 3) / 2.0;
  const double word_threshold = (t.char_space + 3 + t.char_space + t.element_space + 5) / 2.0;
  std::string text, symbol;
  auto flush = [&] {
    if (symbol.empty()) return;
    std::string ch = "#";
    for (const auto& row : table)
      if (symbol == row[1]) ch = row[0];
    text += ch;
    symbol.clear();
  };
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const KeyRun& r = runs[i];
    if (r.down) {
      symbol += r.steps > dash_threshold ? '-' : '.';
    } else if (i + 1 < runs.size()) {  // a gap between two elements
      if (r.steps > char_threshold) flush();
      if (r.steps > word_threshold) text += ' ';
    }
  }
  flush();
  return text;
}

}  // namespace zk::test
