// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Worked before: the comparison form of a call, the duplicate rule over the
// earlier contacts, and the logged calls that begin with what is being typed.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "logger/log/qso_log.h"

namespace zk {

// The call without its portable suffixes (/P, /M, /MM, /AM, /QRP, /A, /B or
// a digit, behind a call of any length) and with every other "/" but a
// leading one taken out, so a prefix or another text joins the call.
std::string NormalizeCall(std::string_view call);

// What contacts 1 .. before - 1 know of a station: per band the last earlier
// contact with it, and whether that one is on the same band and part.
struct WorkedBefore {
  std::array<const QsoRecord*, band_count + 1> last{};  // index 1..6; nullptr: not worked there
  std::array<bool, band_count + 1> same{};               // the last one is a duplicate
  bool dupe = false;                                     // some earlier contact is a duplicate
};
// Same band text and part is a duplicate. An empty call matches nothing; a
// contact on a band text that names no band counts only for the duplicate; a
// cancelled contact counts for nothing.
WorkedBefore FindWorkedBefore(const QsoLog& log, std::string_view call, std::string_view band, int part, int before);
// An earlier contact as the worked-before panel lists it.
std::string WorkedLine(const QsoRecord& q);
// Up to `places` logged calls (contact `skip` left out) that begin with the
// text, in log order; an empty text matches nothing.
std::vector<std::string_view> CallCompletions(const QsoLog& log, std::string_view text, int skip, std::size_t places);

}  // namespace zk
