// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/keyer/setup_files.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "common/text_utils.h"
#include "logger/log/text_lines.h"
#include "platform/core/fatal.h"
#include "platform/core/file_names.h"
#include "platform/linux/files.h"

namespace zk {
namespace {

constexpr int setup_lines = 9;

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

[[noreturn]] void NotANumber(std::string_view file_name, int line) {
  FatalError(EINVAL, std::string(file_name) + " line " + std::to_string(line) + " is not a number");
}

template <typename T>
T IntegerLine(const std::vector<std::string>& lines, int line, std::string_view file_name) {
  const std::string_view text = line <= static_cast<int>(lines.size()) ? Trimmed(lines[line - 1]) : "";
  std::string_view digits = text;
  const bool negative = !digits.empty() && digits.front() == '-';
  if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    NotANumber(file_name, line);
  // Saturate instead of wrapping: a huge number is held at the largest value.
  long long value = 0;
  for (char c : digits) value = std::min<long long>(value * 10 + (c - '0'), 1LL << 40);
  if (negative) value = -value;
  value = std::clamp<long long>(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
  return static_cast<T>(value);
}

double RealLine(const std::vector<std::string>& lines, int line, std::string_view file_name) {
  const std::string text(line <= static_cast<int>(lines.size()) ? Trimmed(lines[line - 1]) : "");
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    NotANumber(file_name, line);
  return value;
}

bool BooleanLine(const std::vector<std::string>& lines, int line) {
  if (line > static_cast<int>(lines.size())) return false;
  std::string_view text = lines[line - 1];
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  return text.substr(0, 14) == "TRUE";
}

const char* BooleanText(bool b) { return b ? "TRUE" : "FALSE"; }

}  // namespace

std::string SetupRealText(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.10E", value);
  std::string s = text;
  return value < 0 || std::signbit(value) ? s : " " + s;
}

std::string FormatSetup(const SetupValues& v) {
  std::string text;
  auto line = [&](const std::string& s) { text += s + "\r\n"; };
  line(std::to_string(v.speed));
  line(std::to_string(v.acceleration));
  line(BooleanText(v.abbreviation));
  line(BooleanText(v.sidetone_on));
  line(std::to_string(v.sidetone_frequency));
  line(SetupRealText(v.dot_space_ratio));
  line(std::to_string(v.dash_factor));
  line(BooleanText(v.loop_on));
  line(std::to_string(v.loop_interval));
  return text;
}

SetupValues ParseSetup(std::string_view text, std::string_view file_name) {
  const std::vector<std::string> lines = TextLines(text);
  SetupValues v;
  v.speed = IntegerLine<std::uint8_t>(lines, 1, file_name);
  v.acceleration = IntegerLine<std::uint8_t>(lines, 2, file_name);
  v.abbreviation = BooleanLine(lines, 3);
  v.sidetone_on = BooleanLine(lines, 4);
  v.sidetone_frequency = IntegerLine<std::uint16_t>(lines, 5, file_name);
  v.dot_space_ratio = RealLine(lines, 6, file_name);
  v.dash_factor = IntegerLine<std::uint16_t>(lines, 7, file_name);
  v.loop_on = BooleanLine(lines, 8);
  v.loop_interval = IntegerLine<std::int32_t>(lines, 9, file_name);
  return v;
}

SetupValues LimitedSetup(SetupValues v) {
  v.speed = std::clamp<std::uint8_t>(v.speed, 10, 60);
  v.acceleration = std::min<std::uint8_t>(v.acceleration, static_cast<std::uint8_t>(60 - v.speed));
  v.dash_factor = std::clamp<std::uint16_t>(v.dash_factor, 400, 1200);
  v.dot_space_ratio = std::clamp(v.dot_space_ratio, 0.5, 1.6);
  return v;
}

SetupValues CurrentSetup(const Keyer& k) {
  SetupValues v;
  v.speed = k.settings.speed;
  v.acceleration = k.settings.acceleration;
  v.abbreviation = k.abbreviation;
  v.sidetone_on = k.sidetone.on;
  v.sidetone_frequency = k.sidetone.frequency;
  v.dot_space_ratio = k.settings.dot_space_ratio;
  v.dash_factor = k.settings.dash_factor;
  v.loop_on = k.loop.on;
  v.loop_interval = k.loop.interval;
  return v;
}

void ApplySetup(Keyer& k, const SetupValues& v) {
  k.settings.speed = v.speed;
  k.settings.acceleration = v.acceleration;
  k.abbreviation = v.abbreviation;
  k.sidetone.on = v.sidetone_on;
  k.sidetone.frequency = v.sidetone_frequency;
  k.settings.dot_space_ratio = v.dot_space_ratio;
  k.settings.dash_factor = v.dash_factor;
  k.loop.on = v.loop_on;
  if (v.loop_on) k.loop.suspended = true;
  k.loop.interval = v.loop_interval;
  SetElementLengths(k, k.settings.speed);
}

void ReadSetupFile(KeyerState& ks, const std::string& file_name) {
  const SetupValues values = LimitedSetup(ParseSetup(ReadWholeFile(file_name, small_text_file_max_bytes), file_name));
  TickGuard guard(ks.tick_lock);
  ApplySetup(ks.keyer, values);
}

void WriteSetupFile(const Keyer& keyer, const std::string& file_name) {
  ReplaceFile(NameForWriting(file_name), FormatSetup(CurrentSetup(keyer)));
}

}  // namespace zk
