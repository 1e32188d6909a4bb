// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/log/band_ranges.h"

namespace zk {

// Both edges belong to the band: 3'800'000 gives 2, 3'800'001 gives 0.
int BandOfFrequency(std::uint64_t hz) {
  for (const BandRange& r : band_ranges)
    if (hz >= r.low_hz && hz <= r.high_hz) return r.band;
  return 0;
}

std::uint64_t BandLowEdge(int band) {
  for (const BandRange& r : band_ranges)
    if (r.band == band) return r.low_hz;
  return 0;
}

std::uint64_t BandStartFrequency(int band) {
  const std::uint64_t low = BandLowEdge(band);
  // Band 3 gives 7'025'000; an unknown band stays 0 instead of becoming 25'000.
  return low == 0 ? 0 : low + 25'000;
}

}  // namespace zk
