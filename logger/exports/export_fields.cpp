// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/exports/export_fields.h"

#include "logger/log/band_ranges.h"

namespace zk {

std::uint64_t ContactFrequencyHz(const ContactFrequencies& frequencies, const QsoLog& log, int q) {
  const std::uint64_t hz = frequencies.At(q);
  if (hz == 0 || BandOfFrequency(hz) != BandIndex(log.Slot(q).band.view())) return 0;
  return hz;
}

}  // namespace zk
