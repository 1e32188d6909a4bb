// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/log/station_contacts.h"

#include <tuple>

namespace zk {
namespace {

// The digits as a number, or -1 when one of them is none.
std::int64_t Digits(std::string_view text) {
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  // Without this case an empty text would pass as the number 0.
  return text.empty() ? -1 : value;
}

}  // namespace

std::int64_t UtcMinute(const QsoRecord& r) {
  const std::string_view date = r.qso_date.view(), time = r.time_on.view();
  // The lengths are checked before the substr calls, which rely on all six date characters being
  // there.
  if (date.size() != 6 || time.size() != 4) return 0;
  const std::int64_t day = Digits(date.substr(0, 2)), month = Digits(date.substr(2, 2)), year = Digits(date.substr(4, 2));
  const std::int64_t hhmm = Digits(time);
  if (day < 0 || month < 0 || year < 0 || hhmm < 0) return 0;
  const std::int64_t full_year = year > 90 ? 1900 + year : 2000 + year;
  // Each part is shifted past the next, so that plain number order is time order: date 240526 at
  // 1305 gives 202605241305.
  return ((full_year * 100 + month) * 100 + day) * 10000 + hhmm;
}

bool EarlierInStation(const StationContact& a, const StationContact& b) {
  // The number decides between contacts one computer logged in the same minute. Both record
  // pointers must be set, as they are followed unchecked.
  return std::make_tuple(UtcMinute(*a.record), a.station, a.number) <
         std::make_tuple(UtcMinute(*b.record), b.station, b.number);
}

std::vector<StationContact> OwnStationContacts(const QsoLog& log, const ContactFrequencies& frequencies,
                                               std::string_view station) {
  std::vector<StationContact> own;
  own.reserve(static_cast<std::size_t>(log.LoggedCount()));
  // The entries point into the log's slots, so they hold only until the slots are allocated again
  // or the log goes away.
  for (int n = 1; n < log.next_qso; ++n) own.push_back({station, n, &log.Slot(n), frequencies.At(n)});
  return own;
}

}  // namespace zk
