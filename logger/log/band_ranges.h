// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The six contest bands as frequency ranges: which band a rig frequency lies
// in, where a band starts and where its CW part starts.
#include <cstdint>

namespace zk {

struct BandRange {
  int band;                   // index 1..6 of band_texts
  std::uint64_t low_hz, high_hz;  // both inside the band
};

inline constexpr BandRange band_ranges[] = {
    {1, 1'800'000, 2'000'000},   {2, 3'500'000, 3'800'000},   {3, 7'000'000, 7'200'000},
    {4, 14'000'000, 14'350'000}, {5, 21'000'000, 21'450'000}, {6, 28'000'000, 29'700'000},
};

// The band index of a frequency, 0 outside the six bands.
int BandOfFrequency(std::uint64_t hz);
// A band's lower edge, 0 for no band.
std::uint64_t BandLowEdge(int band);
// Where the rig goes on a band not used before in the run: 25 kHz above its low edge.
std::uint64_t BandStartFrequency(int band);

}  // namespace zk
