// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The calls of a super-check-partial file (MASTER.SCP): one call a line,
// '#' lines are comments. A damaged file is read as far as it is sound.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

constexpr std::size_t scp_max_lines = 500000;
constexpr std::size_t scp_max_line_length = 255;
// Longer than the call field: such a line is no call the operator can type.
constexpr std::size_t scp_max_call_length = 14;

enum class ScpDamage { none, binary, long_line, too_many_lines, too_big };

struct ScpList {
  std::string text;                // the calls one after another, upper case, in file order
  std::vector<std::uint32_t> ends;  // call i ends at text[ends[i]]
  ScpDamage damage = ScpDamage::none;

  // Views into text, valid while the list lives unchanged.
  std::vector<std::string_view> Calls() const;
};

// CR LF, LF or CR ends a line. Lines are trimmed and upper-cased; a line with
// anything but letters, digits and '/' is skipped. Reading stops before the
// first line holding a control byte (a Ctrl-Z is one), before a line longer
// than scp_max_line_length and after scp_max_lines lines.
ScpList ParseScpList(std::string_view bytes);

}  // namespace zk
