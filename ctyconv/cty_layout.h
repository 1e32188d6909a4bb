// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The layout check of CTY.DAT: the columns the conversion relies on.
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace zk {

// The longest line the logger reads from its prefix file.
constexpr std::size_t max_cty_line_length = 255;

// A line whose first character is a blank lists prefixes; any other line
// that is not empty starts a country.
bool IsPrefixLine(std::string_view line);

// True when a line does not have the layout the conversion expects. Empty
// lines carry nothing and pass.
bool HasLayoutError(std::string_view line);

// The 1-based number of the first line with a layout error, if any.
std::optional<std::size_t> FirstLayoutError(const std::vector<std::string_view>& lines);

}  // namespace zk
