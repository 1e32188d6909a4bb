// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lines and columns of a CTY.DAT text.
#include <cstddef>
#include <string_view>
#include <vector>

namespace zk {

// The lines of a text: CR LF, LF and CR alone each end a line, so DOS, Unix
// and old Macintosh files read alike. A last line without an end still counts.
std::vector<std::string_view> SplitLines(std::string_view text);

// The character at a 1-based column, or '\0' past the end of the line.
char ColumnChar(std::string_view line, std::size_t column);

// Columns first..last (1-based) as far as the line reaches.
std::string_view Columns(std::string_view line, std::size_t first, std::size_t last);

}  // namespace zk
