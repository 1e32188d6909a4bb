// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns the countries of a checked CTY.DAT into the comment and prefix lines
// of the logger's country prefix file.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

// Prefix lines are kept to the width the file's own header promises.
constexpr std::size_t max_prefix_line_width = 80;

// What a country line gives to its prefix lines: the points digit and the main
// prefix padded to 6 characters.
struct CountryHead {
  char points = '3';
  std::string main_prefix;
};

CountryHead HeadOfCountry(std::string_view country_line);

// A country line with '*' in column 70 is not converted.
bool IsSkippedCountry(std::string_view country_line);

// The prefix text of one CTY.DAT prefix line: prefixes and commas only, with
// ';' written as ',' and the text inside (), [], <>, {} and ~~ dropped.
std::string FilterPrefixText(std::string_view prefix_line);

// The output lines for one filtered prefix text, each "P MAIN  ," followed by
// prefixes, broken after a comma so no line passes the width. A prefix that
// alone is too wide stands on a line of its own. Text left after the last
// comma is closed with a comma of its own.
std::vector<std::string> WrapPrefixLines(const CountryHead& head, std::string_view prefix_text);

struct ConvertedCountries {
  std::string lines;  // CR LF ended
  std::size_t prefix_count = 0;  // commas written into prefix lines
};

// Converts every country of lines that passed the layout check.
ConvertedCountries ConvertCountries(const std::vector<std::string_view>& lines);

}  // namespace zk
