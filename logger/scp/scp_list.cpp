#include "logger/scp/scp_list.h"

#include <algorithm>

#include "common/text_utils.h"
#include "logger/contest/text_lines.h"

namespace zk {
namespace {

bool IsControlByte(char c) {
  const auto b = static_cast<unsigned char>(c);
  return (b < 0x20 && c != '\t' && c != '\r') || b == 0x7F;
}

bool IsCallChar(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/'; }

std::string_view Trimmed(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = line.find_last_not_of(" \t\r");
  return line.substr(first, last - first + 1);
}

}  // namespace

ScpList ParseScpList(std::string_view bytes) {
  ScpList list;
  std::size_t lines = 0;
  ForEachTextLine(bytes, [&](std::string_view line) {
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
    const std::string call = UpperText(Trimmed(line));
    if (call.empty() || call[0] == '#' || call.size() > scp_max_call_length) return;
    if (!std::all_of(call.begin(), call.end(), IsCallChar)) return;
    list.calls.push_back(call);
  });
  return list;
}

}  // namespace zk
