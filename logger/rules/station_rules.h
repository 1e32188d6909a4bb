// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules over the whole station: the other computers' contacts beside
// this computer's log. Duplicates and worked-before look at all of them; a
// country is a multiplier on a band once for the station; a station that two
// computers logged on the same band and part counts its points once. Every
// computer that has the same contacts counts the same figures.
#include <array>
#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "logger/log/station_contacts.h"
#include "logger/rules/dupe_check.h"
#include "logger/rules/multipliers.h"
#include "logger/rules/score.h"

namespace zk {

// The other computers' contacts, indexed once after each change.
struct StationView {
  bool on = false;                      // the shared log is switched on
  std::string own_station;              // this computer's name
  std::vector<StationContact> others;   // every contact of the other computers
  std::vector<std::string> normalized;  // NormalizeCall of each call, by the same index
  std::vector<std::size_t> by_call;     // the indexes in the order of their calls
  std::array<std::set<std::string, std::less<>>, band_count + 1> held;  // per band the countries they hold
};
void IndexStation(StationView& view, std::vector<StationContact> others);
// Another computer has a contact holding the country on the band.
bool OthersHold(const StationView& view, int band, std::string_view main_prefix);
// The flags of CheckNewMultPerBand, less the bands where another computer holds the country.
void ClearHeldBands(const StationView& view, MultLists& mults, std::string_view main_prefix);

// Worked before over the station: own contacts 1 .. before - 1 and the other
// computers' contacts earlier in the station's order than own contact
// `before` (all of them for a new contact). Per band the latest one; the
// computer of a duplicate is named (empty for this computer's own).
struct StationWorkedBefore {
  WorkedBefore found;
  std::array<std::string_view, band_count + 1> station{};  // per band: the computer of `last`, empty for own
  std::string_view dupe_station;                            // the computer of the duplicate, empty for own
};
StationWorkedBefore FindStationWorkedBefore(const QsoLog& log, const StationView& view, std::string_view call,
                                            std::string_view band, int part, int before);
// A line of the worked-before panel and the partial-call list for another
// computer's contact: its computer's name where an own contact has its number.
std::string OtherWorkedLine(std::string_view station, const QsoRecord& q);

// The other computers' calls that begin with the text and are not listed yet,
// in the order of the calls, at most `places`.
std::vector<std::string_view> OtherCallCompletions(const StationView& view, std::string_view text,
                                                   const std::vector<std::string_view>& listed, std::size_t places);
// The other computers' contacts whose call holds the text, in the station's order.
std::vector<const StationContact*> OthersContaining(const StationView& view, std::string_view text);

// The statistics of the whole station; per band its contacts, its countries
// (own lists and the others' holders together) and its points.
ScoreFigures StationScoreOf(const QsoLog& log, const MultLists& mults, const StationView& view);

}  // namespace zk
