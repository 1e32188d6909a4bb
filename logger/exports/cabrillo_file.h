// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Cabrillo 3.0 export (.CBR) of the log, the form contest sponsors take
// logs in: a header of tagged lines, one QSO line per contact in fixed
// columns, ASCII only, CR LF line ends.
#include <cstdint>
#include <string>
#include <string_view>

#include "logger/log/contact_frequencies.h"
#include "logger/log/contest_params.h"
#include "logger/log/qso_log.h"
#include "logger/log/station_contacts.h"

namespace zk {

inline constexpr std::string_view cabrillo_contest_id = "ZEKAVONIKA-CW";
// Written for an exchange field the log does not hold.
inline constexpr std::string_view missing_member_nr = "NM";
inline constexpr std::string_view missing_number = "0";
inline constexpr std::string_view missing_call = "?";
// Written for every character a Cabrillo line cannot hold.
inline constexpr char replacement_char = '?';

// The Cabrillo values of one of the form's categories.
struct CabrilloCategory {
  std::string_view category;  // as the parameter file stores it
  std::string_view operators;
  std::string_view transmitter;
  std::string_view power;  // empty: CATEGORY-POWER is left out
  bool single_band;  // CATEGORY-BAND names the band used, else ALL
};
// The category a text stands for; an unknown text counts as SOMB SINGLE-TX.
const CabrilloCategory& CabrilloCategoryOf(std::string_view category);

struct CabrilloExport {
  std::string bytes;
  int contacts_replaced = 0;  // QSO lines in which characters were replaced
};

// The whole file. Cancelled contacts are left out, duplicates stay; the
// claimed score is the statistics panel's.
CabrilloExport CabrilloText(const QsoLog& log, const ContactFrequencies& frequencies, const ContestParams& params,
                            std::int64_t claimed_score);

// The whole station's log (every computer's contacts, in the station's time
// order): each contact with the serial number its computer sent and, for
// the MULTI-TX categories, the transmitter-id column, one id per computer in
// the order of their first contacts (0-9, then A-Z).
CabrilloExport CabrilloStationText(const std::vector<StationContact>& contacts, const ContestParams& params,
                                   std::int64_t claimed_score);
// The transmitter id of each computer: by the time of its first contact.
std::vector<std::pair<std::string_view, char>> TransmitterIds(const std::vector<StationContact>& contacts);

// Replace the contest's file as a whole; give the count of QSO lines with
// replaced characters.
int WriteCabrillo(const QsoLog& log, const ContactFrequencies& frequencies, const ContestParams& params,
                  std::int64_t claimed_score, std::string_view contest_name);
int WriteStationCabrillo(const std::vector<StationContact>& contacts, const ContestParams& params,
                         std::int64_t claimed_score, std::string_view contest_name);

}  // namespace zk
