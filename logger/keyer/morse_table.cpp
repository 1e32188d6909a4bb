// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/keyer/morse_table.h"

#include <array>

namespace zk {
namespace {

struct MorseEntry {
  std::uint8_t ch;
  std::string_view elements;
};

// '=' has six elements here on purpose; there is no other punctuation.
constexpr std::array<MorseEntry, 39> morse_table = {{
    {'A', ".-"},     {'B', "-..."},   {'C', "-.-."},   {'D', "-.."},    {'E', "."},      {'F', "..-."},
    {'G', "--."},    {'H', "...."},   {'I', ".."},     {'J', ".---"},   {'K', "-.-"},    {'L', ".-.."},
    {'M', "--"},     {'N', "-."},     {'O', "---"},    {'P', ".--."},   {'Q', "--.-"},   {'R', ".-."},
    {'S', "..."},    {'T', "-"},      {'U', "..-"},    {'V', "...-"},   {'W', ".--"},    {'X', "-..-"},
    {'Y', "-.--"},   {'Z', "--.."},   {'1', ".----"},  {'2', "..---"},  {'3', "...--"},  {'4', "....-"},
    {'5', "....."},  {'6', "-...."},  {'7', "--..."},  {'8', "---.."},  {'9', "----."},  {'0', "-----"},
    {'/', "-..-."},  {'?', "..--.."}, {'=', "--..--"},
}};

constexpr std::array<std::string_view, 256> BuildIndex() {
  std::array<std::string_view, 256> index{};
  for (const auto& entry : morse_table) index[entry.ch] = entry.elements;
  return index;
}

constexpr std::array<std::string_view, 256> morse_index = BuildIndex();

}  // namespace

std::string_view MorseElements(std::uint8_t ch) { return morse_index[ch]; }

}  // namespace zk
