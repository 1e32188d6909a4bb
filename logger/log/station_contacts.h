// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A contact of the whole station as the rules and the exports take it, with
// the computer that logged it: this computer's own (a slot of the log) or
// another one's (from the shared log). Only a view: the records live where
// they are kept.
#include <cstdint>
#include <string_view>
#include <vector>

#include "logger/log/contact_frequencies.h"
#include "logger/log/qso_log.h"

namespace zk {

struct StationContact {
  std::string_view station;           // the computer that logged it
  int number = 0;                     // its number there, which was its serial number
  const QsoRecord* record = nullptr;
  std::uint64_t hz = 0;               // the rig's frequency, 0 when none is known
};

// The moment of a contact as one number, YYYYMMDDHHMM, by the time of the
// computer that logged it (a two-digit year above 90 is of the 1900s); 0 for
// a date or time that is not all digits.
std::int64_t UtcMinute(const QsoRecord& record);
// The station's time order: the moment, then the computer's name, then its number.
bool EarlierInStation(const StationContact& a, const StationContact& b);
// This computer's logged contacts as the station's, in log order.
std::vector<StationContact> OwnStationContacts(const QsoLog& log, const ContactFrequencies& frequencies,
                                               std::string_view station);

}  // namespace zk
