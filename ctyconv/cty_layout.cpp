// SPDX-License-Identifier: GPL-3.0-or-later
#include "ctyconv/cty_layout.h"

#include <algorithm>
#include <array>

#include "ctyconv/cty_lines.h"

namespace zk {
namespace {

constexpr std::array<std::string_view, 6> continent_fields = {"NA:", "SA:", "AF:", "EU:", "OC:", "AS:"};
constexpr std::array<std::size_t, 3> colon_columns = {29, 34, 48};

bool CountryLineFits(std::string_view line) {
  for (std::size_t column : colon_columns)
    if (ColumnChar(line, column) != ':') return false;
  const std::string_view continent = Columns(line, 37, 39);
  return std::find(continent_fields.begin(), continent_fields.end(), continent) != continent_fields.end();
}

}  // namespace

bool IsPrefixLine(std::string_view line) { return !line.empty() && line.front() == ' '; }

bool HasLayoutError(std::string_view line) {
  if (line.empty()) return false;
  if (line.size() > max_cty_line_length) return true;
  if (IsPrefixLine(line)) return line.back() != ',' && line.back() != ';';
  return !CountryLineFits(line);
}

std::optional<std::size_t> FirstLayoutError(const std::vector<std::string_view>& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (HasLayoutError(lines[i])) return i + 1;
  return std::nullopt;
}

}  // namespace zk
