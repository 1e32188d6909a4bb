// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The printed log: a summary sheet, the multiplier check list with the claimed
// score, and the contacts page by page, written into the contest's .FIL file.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "logger/log/qso_log.h"
#include "logger/rules/multipliers.h"
#include "platform/core/clock.h"

namespace zk {

struct StationData {
  std::string own_call;
  std::string own_member_nr;
  std::string operator_name;
  std::string home_address;
  std::string portable_address;
  std::string category;
};

// Typed in the dialog for each print.
struct RigDescription {
  std::string tx_rx;
  std::string antenna;
  int lines_per_page = 30;
};

constexpr int min_lines_per_page = 30;
constexpr int max_lines_per_page = 70;

// The log, the station, and the multiplier lists with the totals of the
// last statistics redraw.
struct PrintoutSource {
  const QsoLog& log;
  StationData station;
  const MultLists& mults;
};

// Summary sheet, check list, then as many log pages as the contacts need; the
// page after an exactly full page holds only its header and the closing lines.
int PrintoutPageCount(int next_qso, int lines_per_page);
std::string LogPrintout(const PrintoutSource& source, const RigDescription& rig, const DateTime& today);

// A typed lines-per-page value, or 0 when it is not a whole number from 30 to 70.
int ParseLinesPerPage(std::string_view typed);

}  // namespace zk
