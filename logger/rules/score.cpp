// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/rules/score.h"

#include "common/text_utils.h"

namespace zk {

ScoreFigures ScoreOf(const QsoLog& log, const MultLists& mults) {
  ScoreFigures figures;
  for (int b = 1; b <= band_count; ++b) {
    const auto band = static_cast<std::size_t>(b);
    BandScore& s = figures.bands[band];
    s.contacts = log.band_qso_count[band];
    s.mults = mults.BandMultCount(b);
    s.points = log.band_points[band];
    figures.total_mults += s.mults;
    figures.total_points += s.points;
  }
  figures.counted_contacts = CountedContacts(log);
  return figures;
}

std::string RateText(int counted_contacts, std::uint32_t operating_ticks) {
  if (operating_ticks > ticks_per_hour)
    return FormatReal(counted_contacts / (static_cast<double>(operating_ticks) / ticks_per_hour), 5, 1);
  return NumberText(counted_contacts, 5);
}

}  // namespace zk
