// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The score as the statistics panel shows it: contacts, multipliers and points
// per band, their totals, and the rate of contacts per hour.
#include <array>
#include <cstdint>
#include <string>

#include "logger/log/qso_log.h"
#include "logger/rules/multipliers.h"

namespace zk {

// Operating time shown as hours and minutes: 65535 ticks count as an hour,
// 1094 as a minute.
constexpr std::uint32_t ticks_per_hour = 65535;
constexpr std::uint32_t ticks_per_minute = 1094;

struct BandScore {
  int contacts = 0;
  int mults = 0;
  std::uint32_t points = 0;
};

struct ScoreFigures {
  std::array<BandScore, band_count + 1> bands{};  // index 1..6
  std::int64_t total_mults = 0;
  std::int64_t total_points = 0;
  int counted_contacts = 0;  // every logged contact but the cancelled ones
  std::int64_t Score() const { return total_mults * total_points; }
};

ScoreFigures ScoreOf(const QsoLog& log, const MultLists& mults);
// Past the first hour of operating the contacts per hour, before it the plain
// count, right-aligned in five.
std::string RateText(int counted_contacts, std::uint32_t operating_ticks);

}  // namespace zk
