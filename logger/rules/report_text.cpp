// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/rules/report_text.h"

#include <algorithm>

namespace zk {

std::string PadToWidth(std::string_view text, std::size_t w) {
  std::string s(text);
  if (s.size() <= w) s.resize(std::max(s.size(), std::min<std::size_t>(w + 1, 14)), ' ');
  return s;
}

std::string_view Piece(std::string_view text, std::size_t from, std::size_t count) {
  if (from >= text.size()) return {};
  return text.substr(from, count);
}

}  // namespace zk
