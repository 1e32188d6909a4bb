// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/text_utils.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace zk {

namespace {

// Turns numbers into text of a minimum width, pads and filters strings, and runs a screen saver.
// The number routines build their digits first and pass them to PadLeft, so a result too long for
// its width comes out longer instead of being cut. PrintfDouble measures with one snprintf call
// and writes with a second, the extra byte being for the terminator. ScreenSaver draws straight
// into the screen's cells and restores them from its own copy once a key is waiting.
std::string PrintfDouble(const char* format, int digits, double value) {
  const int length = std::snprintf(nullptr, 0, format, digits, value);
  if (length <= 0) return {};
  std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
  std::snprintf(buffer.data(), buffer.size(), format, digits, value);
  return std::string(buffer.data(), static_cast<std::size_t>(length));
}

}  // namespace

std::string NumberText(long long value, int width) {
  // A negative width has to become 0 before the cast, which would otherwise turn it into a huge
  // unsigned pad count.
  return PadLeft(std::to_string(value), static_cast<std::size_t>(std::max(width, 0)));
}

std::string PadLeft(std::string_view text, std::size_t width) {
  std::string out(text);
  if (out.size() < width) out.insert(0, width - out.size(), ' ');
  return out;
}

std::string PadRight(std::string_view text, std::size_t width) {
  std::string out(text);
  if (out.size() < width) out.append(width - out.size(), ' ');
  return out;
}

std::string RemoveChar(std::string_view text, char ch) {
  std::string result;
  result.reserve(text.size());
  for (char c : text)
    if (c != ch) result.push_back(c);
  return result;
}

std::string UpperText(std::string_view text) {
  std::string result(text);
  for (char& c : result)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return result;
}

std::string FormatReal(double value, int width, int decimals) {
  // Whole numbers round halves away from zero, not to the even neighbour.
  if (decimals <= 0) return PadLeft(PrintfDouble("%.*f", 0, std::round(value)), static_cast<std::size_t>(std::max(width, 0)));
  if (decimals < width) {
    // Halves round away from zero here too (3.125 with two decimals is 3.13).
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    // Here 3.125 becomes 312.5, then 313, then 3.13, while printf alone would give 3.12. From 1e15
    // up the value goes through unscaled, and so do infinity and NaN.
    const double rounded = std::abs(scaled) < 1e15 ? std::round(scaled) / scale : value;
    return PadLeft(PrintfDouble("%.*f", decimals, rounded), static_cast<std::size_t>(std::max(width, 0)));
  }
  // Scientific: one digit before the point and as many after it as the width
  // leaves beside the sign column, the point and a four-character exponent.
  const int mantissa_digits = std::max(width - 7, 1);
  // With width 10 the mantissa gets 3 decimals: 1234.5 fills nine characters and one blank for the
  // sign goes in front.
  return PadLeft(PrintfDouble("%.*E", mantissa_digits, value), static_cast<std::size_t>(std::max(width, 0)));
}

void WaitMs(Clock& clock, std::uint32_t ms) { clock.SleepMs(ms); }

void ScreenSaver(Console& console, std::string_view text, std::uint8_t start_attr) {
  // The text has to fit into one row beside its random start column.
  constexpr std::size_t max_text_length = 78;
  constexpr int row_cells = screen_cols;
  text = text.substr(0, std::min(text.size(), max_text_length));
  const int length = static_cast<int>(text.size());
  CellScreen& screen = console.screen;

  const std::array<Cell, screen_cells> saved = screen.Cells();
  std::mt19937 random(std::random_device{}());
  // The text begins one cell after pos, so the highest start, 79 - length, ends it in the last
  // cell of an 80-cell row.
  std::uniform_int_distribution<int> start_column(1, 79 - length);
  std::uniform_int_distribution<int> colour_pick(1, 14);

  int pos = screen_cells + 1;
  std::uint8_t colour = 0;
  do {
    if (pos > screen_cells) {
      pos = start_column(random);
      colour = static_cast<std::uint8_t>(colour_pick(random));
    }
    // Attribute 0 hides cells without changing their characters. This pass also blacks out the
    // text drawn one row higher in the round before.
    for (int i = 0; i <= pos && i < screen_cells; ++i) screen.At(i).attr = 0;
    for (int i = 0; i < length && pos + 1 + i < screen_cells; ++i)
      screen.At(pos + 1 + i) = Cell{static_cast<std::uint8_t>(text[i]), colour};
    for (int i = pos + length + 1; i < screen_cells; ++i) screen.At(i).attr = 0;
    // pos is at least 1, so the division is valid. The fall speeds up: 2640 ms at pos 1, 170 ms at
    // pos 81.
    WaitMs(console.clock, static_cast<std::uint32_t>(2500 / pos + 140));
    pos += row_cells;
  } while (!console.keyboard.KeyWaiting());

  for (int i = 0; i < screen_cells; ++i) screen.At(i) = saved[i];
  screen.SetTextAttr(start_attr);
}

}  // namespace zk
