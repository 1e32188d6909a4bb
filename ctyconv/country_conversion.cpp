// SPDX-License-Identifier: GPL-3.0-or-later
#include "ctyconv/country_conversion.h"

#include <algorithm>

#include "ctyconv/cty_layout.h"
#include "ctyconv/cty_lines.h"

namespace zk {
namespace {

constexpr std::size_t main_prefix_width = 6;
constexpr std::string_view line_end = "\r\n";

bool IsPrefixChar(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == ','; }
bool OpensDroppedText(char c) { return c == '(' || c == '[' || c == '<' || c == '{'; }
bool ClosesDroppedText(char c) { return c == ')' || c == ']' || c == '>' || c == '}'; }

std::string HeadText(const CountryHead& head) {
  std::string text(1, head.points);
  text += ' ';
  text += head.main_prefix;
  text += ',';
  return text;
}

// The prefixes of a filtered text, each with its comma.
std::vector<std::string> SplitAfterCommas(std::string_view text) {
  std::vector<std::string> items;
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) {
      items.push_back(std::string(text) + ',');
      break;
    }
    items.emplace_back(text.substr(0, comma + 1));
    text.remove_prefix(comma + 1);
  }
  return items;
}

}  // namespace

CountryHead HeadOfCountry(std::string_view country_line) {
  CountryHead head;
  head.points = Columns(country_line, 37, 38) == "EU" ? '1' : '3';
  for (char c : Columns(country_line, 70, 74))
    if (c != ' ' && c != ':') head.main_prefix += c;
  head.main_prefix.resize(main_prefix_width, ' ');  // the field holds at most 5 characters
  return head;
}

bool IsSkippedCountry(std::string_view country_line) { return ColumnChar(country_line, 70) == '*'; }

std::string FilterPrefixText(std::string_view prefix_line) {
  std::string text;
  bool dropping = false;
  for (char c : prefix_line) {
    if (c == ';') {
      text += ',';
    } else if (OpensDroppedText(c)) {
      dropping = true;
    } else if (ClosesDroppedText(c)) {
      dropping = false;
    } else if (c == '~') {
      dropping = !dropping;
    } else if (IsPrefixChar(c) && !dropping) {
      text += c;
    }
  }
  return text;
}

std::vector<std::string> WrapPrefixLines(const CountryHead& head, std::string_view prefix_text) {
  const std::string head_text = HeadText(head);
  std::vector<std::string> lines{head_text};
  // The logger keeps only a prefix's first characters; one too long for a line
  // of its own is cut so that every line stays within its 80 columns.
  const std::size_t longest_item = max_prefix_line_width - head_text.size();
  for (std::string item : SplitAfterCommas(prefix_text)) {
    if (item.size() > longest_item) {
      const bool closed = item.back() == ',';
      item.resize(longest_item - (closed ? 1 : 0));
      if (closed) item += ',';
    }
    const bool line_has_prefixes = lines.back().size() > head_text.size();
    if (line_has_prefixes && lines.back().size() + item.size() > max_prefix_line_width) lines.push_back(head_text);
    lines.back() += item;
  }
  return lines;
}

ConvertedCountries ConvertCountries(const std::vector<std::string_view>& lines) {
  ConvertedCountries out;
  bool in_country = false;  // false before the first country and inside a skipped one
  CountryHead head;
  for (std::string_view line : lines) {
    if (line.empty()) continue;
    if (!IsPrefixLine(line)) {
      in_country = !IsSkippedCountry(line);
      if (!in_country) continue;
      head = HeadOfCountry(line);
      out.lines += '#';
      out.lines += line.substr(0, line.find(':') + 1);
      out.lines += line_end;
      continue;
    }
    if (!in_country) continue;
    for (const std::string& prefix_line : WrapPrefixLines(head, FilterPrefixText(line))) {
      out.prefix_count += static_cast<std::size_t>(std::count(prefix_line.begin(), prefix_line.end(), ',')) - 1;
      out.lines += prefix_line;
      out.lines += line_end;
    }
  }
  return out;
}

}  // namespace zk
