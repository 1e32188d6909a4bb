// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/log/contest_params.h"

#include <cerrno>
#include <charconv>
#include <limits>

#include "logger/log/text_lines.h"
#include "platform/core/fatal.h"
#include "platform/linux/files.h"

namespace zk {
namespace {

// Six text lines, the port address, twelve messages and the operating time: 6 + 1 + 12 + 1.
constexpr int param_line_count = 20;

// A decimal number with optional blanks around it; nothing else on the line.
template <typename Int>
Int ParseNumberLine(std::string_view line, int line_number, std::string_view file_name) {
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  // std::from_chars accepts a minus sign but no plus sign, so a leading plus is taken off here.
  if (!line.empty() && line.front() == '+') line.remove_prefix(1);
  long long value = 0;
  const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), value);
  // The end test refuses anything after the digits, and the limits are those of the target type:
  // 70000 is a number but does not fit a 16-bit port address.
  if (line.empty() || ec != std::errc{} || end != line.data() + line.size() ||
      value < std::numeric_limits<Int>::min() || value > std::numeric_limits<Int>::max())
    FatalError(EINVAL, std::string(file_name) + " line " + std::to_string(line_number) + " is not a number");
  return static_cast<Int>(value);
}

}  // namespace

// The order of these lines is the file format: ParseParamFile picks each value by its position, so
// the two must change together.
std::string FormatParamFile(const ContestParams& p) {
  std::string text;
  auto line = [&](std::string_view s) {
    text.append(s);
    text.append("\r\n");
  };
  line(p.own_call.view());
  line(p.own_member_nr.view());
  line(p.operator_name.view());
  line(p.home_address.view());
  line(p.portable_address.view());
  line(p.category.view());
  line(std::to_string(p.cw_port_address));
  for (const auto& m : p.cw_messages) line(m.view());
  line(std::to_string(p.operating_ticks));
  return text;
}

ContestParams ParseParamFile(std::string_view text, std::string_view file_name) {
  const std::vector<std::string> lines = TextLines(text);
  // Only too few lines are refused; lines after the twentieth are ignored, and the next
  // WriteParamFile leaves them out.
  if (lines.size() < param_line_count)
    FatalError(EINVAL, std::string(file_name) + " holds " + std::to_string(lines.size()) + " lines, not " +
                           std::to_string(param_line_count));
  ContestParams p;
  p.own_call = lines[0];
  p.own_member_nr = lines[1];
  p.operator_name = lines[2];
  p.home_address = lines[3];
  p.portable_address = lines[4];
  p.category = lines[5];
  p.cw_port_address = ParseNumberLine<std::uint16_t>(lines[6], 7, file_name);
  // Message i stands at index 7 + i, so the twelve fill indexes 7 to 18 and the operating time
  // follows at 19.
  for (int i = 0; i < cw_message_count; ++i) p.cw_messages[static_cast<std::size_t>(i)] = lines[7 + static_cast<std::size_t>(i)];
  p.operating_ticks = ParseNumberLine<std::int32_t>(lines[19], 20, file_name);
  return p;
}

// COM ports are tried before LPT ports, and both tables count from 1.
std::uint16_t CheckedPortAddress(std::uint16_t address, const PortTables& ports) {
  for (int i = 1; i <= ports.com_count; ++i)
    if (ports.com_base[static_cast<std::size_t>(i)] + com_register_offset == address) return address;
  for (int i = 1; i <= ports.lpt_count; ++i)
    if (ports.lpt_base[static_cast<std::size_t>(i)] + lpt_register_offset == address) return address;
  return static_cast<std::uint16_t>(ports.lpt_base[1] + lpt_register_offset);
}

// The own call and member number must be set before this runs; the texts are built once and do not
// follow a later change. A message holds 35 characters: with a call of 13 the CQ text takes 8 + 13
// + 1 + 13 = 35 and just fits.
void SetDefaultMessages(ContestParams& p) {
  const std::string call = p.own_call.str();
  const std::string defaults[cw_message_count] = {
      "CQ TEST " + call + " " + call, "", "TU " + call, call, "", "QRZ? " + call, "RST?", "?", "SRI QSO B4 ",
      "%1 %2 %3" + p.own_member_nr.str(), "", ""};
  for (int i = 0; i < cw_message_count; ++i) p.cw_messages[static_cast<std::size_t>(i)] = defaults[i];
}

void ReadParamFile(ContestParams& params, std::string_view file_name, const PortTables& ports) {
  params = ParseParamFile(ReadWholeFile(file_name, small_text_file_max_bytes), file_name);
  // The stored address may belong to a port this machine does not have, so it is checked against
  // the ports found. Only the value in memory changes; the file is not rewritten here.
  params.cw_port_address = CheckedPortAddress(params.cw_port_address, ports);
}

void WriteParamFile(const ContestParams& params, std::string_view file_name) {
  ReplaceFile(file_name, FormatParamFile(params));
}

}  // namespace zk
