// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/rules/prefix_table.h"

#include <algorithm>

#include "logger/log/text_lines.h"

namespace zk {
namespace {

constexpr std::size_t max_line_length = 255;
constexpr std::size_t max_prefix_length = 9;
constexpr std::size_t first_list_column = 10;

void AddRegionLine(PrefixTable& table, std::string_view line) {
  std::string region(line.size() > 2 ? line.substr(2, 4) : std::string_view{});
  region.resize(5, ' ');
  table.region_prefixes.emplace_back(region);
}

// Prefixes are kept in file order; the index remembers the first listing of each.
void AddPrefix(PrefixTable& table, char points, std::string_view main_prefix, const std::string& prefix) {
  PrefixEntry e;
  e.points = points;
  e.main_prefix = main_prefix;
  e.prefix = prefix;
  table.first_of.try_emplace(prefix, static_cast<int>(table.entries.size()));
  table.entries.push_back(e);
}

}  // namespace

PrefixTable ParseCountryFile(std::string_view text) {
  PrefixTable table;
  std::string pending;  // carried across lines, as a list without a last comma runs on
  ForEachTextLine(text, [&](std::string_view line) {
    line = line.substr(0, std::min(line.size(), max_line_length));
    if (line.empty() || line[0] == '#') return;
    if (line[0] == '!') {
      AddRegionLine(table, line);
      return;
    }
    if (line[0] < '0' || line[0] > '3' || line.size() < first_list_column) return;
    const std::string_view main_prefix = line.substr(2, 5);
    for (std::size_t j = first_list_column - 1; j < line.size(); ++j) {
      if (line[j] == ',') {
        AddPrefix(table, line[0], main_prefix, pending);
        pending.clear();
      } else if (pending.size() < max_prefix_length) {
        pending.push_back(line[j]);
      }
    }
  });
  return table;
}

std::string UnknownPrefixText(std::string_view call) {
  std::string text = "  " + std::string(call) + " - prefix unknown!";
  if (text.size() > 35) text.resize(35);
  return text;
}

PrefixResult ResolveCall(const PrefixTable& table, std::string_view call) {
  PrefixResult result;
  std::string s(call.substr(0, std::min<std::size_t>(call.size(), 14)));
  while (!s.empty()) {
    auto it = table.first_of.find(s);
    if (it != table.first_of.end()) {
      const PrefixEntry& e = table.entries[static_cast<std::size_t>(it->second)];
      result.found = true;
      result.points = static_cast<std::uint8_t>(e.points - '0');
      result.main_prefix = e.main_prefix.view();
      return result;
    }
    s.pop_back();
  }
  return result;
}

}  // namespace zk
