// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Values the ADIF and Cabrillo exports both write: the program's name and
// the frequency of a contact.
#include <cstdint>
#include <string_view>

#include "logger/log/contact_frequencies.h"
#include "logger/log/qso_log.h"
#include "logger/log/station_contacts.h"

namespace zk {

inline constexpr std::string_view program_id = "zkv-logger";

// Contact q's frequency in Hz as rig control gave it, or 0 when none is known
// or it lies outside the contact's band (its band was changed after logging).
std::uint64_t ContactFrequencyHz(const ContactFrequencies& frequencies, const QsoLog& log, int q);
// The same for a contact of the station.
std::uint64_t ContactFrequencyHz(const StationContact& contact);

}  // namespace zk
