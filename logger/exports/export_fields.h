#pragma once
// Values the ADIF and Cabrillo exports both write: the program's name and
// the frequency of a contact.
#include <array>
#include <cstdint>
#include <string_view>

#include "logger/contest/contact_frequencies.h"
#include "logger/contest/qso_log.h"

namespace zk {

inline constexpr std::string_view program_id = "zkv-logger";

// The amateur band of each band index 1..6 in kHz, over all three regions.
struct BandEdges {
  std::uint32_t low_khz = 0;
  std::uint32_t high_khz = 0;
};
inline constexpr std::array<BandEdges, band_count + 1> band_edges = {{
    {}, {1800, 2000}, {3500, 4000}, {7000, 7300}, {14000, 14350}, {21000, 21450}, {28000, 29700},
}};

// Contact q's frequency in Hz as rig control gave it, or 0 when none is known
// or it lies outside the contact's band (its band was changed after logging).
std::uint64_t ContactFrequencyHz(const ContactFrequencies& frequencies, const QsoLog& log, int q);

}  // namespace zk
