// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ADIF export (.ADI) of the log, for logbooks and other logging programs.
#include <cstdint>
#include <string>
#include <string_view>

#include "logger/log/contact_frequencies.h"
#include "logger/log/contest_params.h"
#include "logger/log/qso_log.h"
#include "logger/log/station_contacts.h"
#include "platform/core/clock.h"

namespace zk {

// The header line (its free text with no '<', which would start a tag), then
// two lines per logged contact that counts: call (whole), date, time, band
// (and the frequency where rig control gave one); reports, mode and the
// exchange (serial numbers sent and received, member numbers).
std::string AdifText(const QsoLog& log, const ContactFrequencies& frequencies, const ContestParams& params,
                     const DateTime& today);
// The application field that names the computer a contact was logged on.
inline constexpr std::string_view computer_field = "app_zkv-logger_computer";
// The whole station's log the same way (every computer's contacts in the
// station's time order, each with its computer's serial number), each
// contact naming its computer in that field.
std::string AdifStationText(const std::vector<StationContact>& contacts, const ContestParams& params,
                            const DateTime& today);

// "YYYYMMDD" from a stored "DDMMYY"; years above 90 are of the 1900s.
std::string AdifDate(std::string_view ddmmyy);
// "160" gives "160m", every other band its first two characters and 'm'.
std::string AdifBand(std::string_view band);
// A frequency in Hz as MHz, with at least three decimals: 14025300 gives "14.0253".
std::string AdifMegahertz(std::uint64_t hz);

// Replace the contest's file as a whole.
void ExportAdif(const QsoLog& log, const ContactFrequencies& frequencies, const ContestParams& params,
                std::string_view contest_name, const DateTime& today);
void ExportStationAdif(const std::vector<StationContact>& contacts, const ContestParams& params,
                       std::string_view contest_name, const DateTime& today);

}  // namespace zk
