// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/exports/export_fields.h"

#include "logger/log/band_ranges.h"

namespace zk {

std::uint64_t ContactFrequencyHz(const ContactFrequencies& frequencies, const QsoLog& log, int q) {
  return ContactFrequencyHz(StationContact{"", q, &log.Slot(q), frequencies.At(q)});
}

std::uint64_t ContactFrequencyHz(const StationContact& contact) {
  const std::uint64_t hz = contact.hz;
  if (hz == 0 || BandOfFrequency(hz) != BandIndex(contact.record->band.view())) return 0;
  return hz;
}

}  // namespace zk
