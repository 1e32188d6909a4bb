// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/scp/scp_list.h"

#include <algorithm>

#include "logger/log/text_lines.h"

namespace zk {
namespace {

// A Ctrl-Z too: the list is no DOS text that it would end.
bool IsControlByte(char c) {
  const auto b = static_cast<unsigned char>(c);
  return (b < 0x20 && c != '\t') || b == 0x7F;
}

char CallChar(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/') return c;
  return 0;
}

std::string_view Trimmed(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = line.find_last_not_of(" \t");
  return line.substr(first, last - first + 1);
}

}  // namespace

std::vector<std::string_view> ScpList::Calls() const {
  std::vector<std::string_view> calls;
  calls.reserve(ends.size());
  std::uint32_t start = 0;
  for (std::uint32_t end : ends) {
    calls.push_back(std::string_view(text).substr(start, end - start));
    start = end;
  }
  return calls;
}

ScpList ParseScpList(std::string_view bytes) {
  ScpList list;
  list.text.reserve(bytes.size());
  std::size_t lines = 0;
  ForEachListLine(bytes, [&](std::string_view line) {
    if (list.damage != ScpDamage::none) return;
    if (++lines > scp_max_lines) {
      list.damage = ScpDamage::too_many_lines;
      return;
    }
    if (std::any_of(line.begin(), line.end(), IsControlByte)) {
      list.damage = ScpDamage::binary;
      return;
    }
    if (line.size() > scp_max_line_length) {
      list.damage = ScpDamage::long_line;
      return;
    }
    const std::string_view call = Trimmed(line);
    if (call.empty() || call[0] == '#' || call.size() > scp_max_call_length) return;
    const std::size_t start = list.text.size();
    for (char c : call) {
      const char upper = CallChar(c);
      if (upper == 0) {
        list.text.resize(start);
        return;
      }
      list.text.push_back(upper);
    }
    list.ends.push_back(static_cast<std::uint32_t>(list.text.size()));
  });
  return list;
}

}  // namespace zk
