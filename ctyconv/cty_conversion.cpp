// SPDX-License-Identifier: GPL-3.0-or-later
#include "ctyconv/cty_conversion.h"

#include <array>
#include <cstdio>

#include "ctyconv/country_conversion.h"
#include "ctyconv/cty_layout.h"
#include "ctyconv/cty_lines.h"
#include "platform/core/fatal.h"
#include "platform/core/file_names.h"

namespace zk {
namespace {

constexpr std::string_view date_stamp_label = "Date stamp of original CTY.DAT -  ";
constexpr std::string_view closing_line = "# ZKV CONTEST LOG (eof data_file)";
constexpr std::string_view aborted_line = "Program aborted...";

// The header lines before and after the date stamp line.
constexpr std::array<std::string_view, 2> header_top = {
    "## ========================================================================",
    "## ZKVCTY.DAT file - updated by conversion from CTY.DAT",
};
constexpr std::array<std::string_view, 18> header_rest = {
    "## It is responsibility for each user to keep this file up-to-date.",
    "## ------------------------------------------------------------------------",
    "## WARNING! Any error in this file makes program to perform quite",
    "## unforeseeable (dont recognize multipliers,wrong points for QSO e.t.c).",
    "## Some systems need STACKS=x,y in your CONFIG.SYS",
    "## ------------------------------------------------------------------------",
    "#  Remember to mark comments line (character #),",
    "#  and use  !  character in the list of Vesterkavlia prefixes",
    "#  (see end of this file).",
    "#  ------------------------------------------------------------------------",
    "#  Length of each valid line MUST not exeed 80 char.If any country has some",
    "#  more prefixes, begin in the next line (see prefix UA9 as an example).",
    "#  Line begins   #   are ignored.",
    "#  First field (col.1) means number of points for QSO with this particular",
    "#  country.  Second field (col.3-7) identify common prefix (pointer) for",
    "#  this country. Last field (col.9-80) all prefixes used for the country.",
    "#  All prefixes in this field MUST be separated by   ,   (comma).",
    "#  ------------------------------------------------------------------------",
};

void AddLine(std::string& text, std::string_view line) {
  text += line;
  text += "\r\n";
}

}  // namespace

std::string DateStampText(const DateTime& date) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d.%02d.%d", date.day, date.month, date.year);
  return text;
}

std::string CountryFileHeader(const DateTime& stamp) {
  std::string text;
  for (std::string_view line : header_top) AddLine(text, line);
  AddLine(text, "## " + std::string(date_stamp_label) + DateStampText(stamp));
  for (std::string_view line : header_rest) AddLine(text, line);
  return text;
}

CtyConversion ConvertCtyDat(std::optional<std::string_view> input, const DateTime& stamp,
                            std::string_view input_name) {
  CtyConversion result;
  auto& before = result.lines_before_writing;
  before.emplace_back(cty_title_line);
  if (!input) {
    before.push_back(PrintableText(input_name) + " missing!");
    before.emplace_back(aborted_line);
    return result;
  }
  const std::vector<std::string_view> lines = SplitLines(*input);
  if (const auto bad_line = FirstLayoutError(lines)) {
    before.emplace_back("Format of CTY.DAT unknown.");
    before.push_back("First error indicated at line nr " + std::to_string(*bad_line));
    before.emplace_back("Programu aborted...");
    return result;
  }
  before.push_back(std::string(date_stamp_label) + DateStampText(stamp));

  const ConvertedCountries countries = ConvertCountries(lines);
  std::string output = CountryFileHeader(stamp);
  output += countries.lines;
  AddLine(output, closing_line);
  if (output.size() > country_file_max_bytes) {
    before.push_back(std::string(cty_output_name) + " would hold " + std::to_string(output.size()) +
                     " bytes, more than the " + std::to_string(country_file_max_bytes) + " zkv-logger reads.");
    before.emplace_back(aborted_line);
    return result;
  }
  result.output = std::move(output);
  result.prefix_count = countries.prefix_count;

  const std::string output_name(cty_output_name);
  result.lines_after_writing.push_back("Conversion ready ->  " + output_name + "  " +
                                       std::to_string(countries.prefix_count) + " prefix. writen.");
  result.lines_after_writing.push_back("Rename " + output_name +
                                       " to ZKVCTY.DAT and replace it in Zekavoapp directory");
  return result;
}

}  // namespace zk
