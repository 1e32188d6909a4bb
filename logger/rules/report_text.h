// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text pieces shared by the print-out, the result file and the ADIF export.
#include <string>
#include <string_view>

namespace zk {

inline constexpr std::string_view crlf = "\r\n";

// A text of at most w characters gets blanks up to w + 1 characters, but never
// beyond 14 in all; a longer text stays as it is.
std::string PadToWidth(std::string_view text, std::size_t w);
// Characters from..from+count-1 (0-based) of a text, as many as it has.
std::string_view Piece(std::string_view text, std::size_t from, std::size_t count);

}  // namespace zk
