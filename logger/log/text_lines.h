// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lines of a text file as the logger reads them: a line ends in CR LF or in LF
// alone, a Ctrl-Z ends the text as it does a DOS text file, and a last line
// without an ending still counts.
#include <string>
#include <string_view>
#include <vector>

namespace zk {

template <typename Visit>
void ForEachTextLine(std::string_view text, Visit&& visit) {
  if (const std::size_t eof = text.find('\x1A'); eof != std::string_view::npos) text = text.substr(0, eof);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    visit(line);
    start = next;
  }
}

// Lines of a list made anywhere (Windows, Unix or an old Mac): CR LF, LF or
// CR alone ends a line, and every other byte, a Ctrl-Z too, belongs to its
// line; a last line without an ending still counts.
template <typename Visit>
void ForEachListLine(std::string_view text, Visit&& visit) {
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      visit(text.substr(start));
      return;
    }
    visit(text.substr(start, end - start));
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
}

inline std::vector<std::string> TextLines(std::string_view text) {
  std::vector<std::string> lines;
  ForEachTextLine(text, [&](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

}  // namespace zk
