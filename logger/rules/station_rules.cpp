// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/rules/station_rules.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "common/text_utils.h"

namespace zk {
namespace {

StationContact OwnAsStation(const QsoLog& log, const StationView& view, int n) {
  return StationContact{view.own_station, n, &log.Slot(n), 0};
}

}  // namespace

void IndexStation(StationView& view, std::vector<StationContact> others) {
  view.others = std::move(others);
  view.normalized.clear();
  view.normalized.reserve(view.others.size());
  for (auto& band : view.held) band.clear();
  for (const StationContact& c : view.others) {
    view.normalized.push_back(NormalizeCall(c.record->call.view()));
    const int band = BandIndex(c.record->band.view());
    if (band != 0 && !c.record->Cancelled() && !c.record->mult.empty())
      view.held[static_cast<std::size_t>(band)].insert(c.record->mult.str());
  }
  view.by_call.resize(view.others.size());
  for (std::size_t i = 0; i < view.by_call.size(); ++i) view.by_call[i] = i;
  std::sort(view.by_call.begin(), view.by_call.end(), [&](std::size_t a, std::size_t b) {
    return view.others[a].record->call.view() < view.others[b].record->call.view();
  });
}

bool OthersHold(const StationView& view, int band, std::string_view main_prefix) {
  if (band < 1 || band > band_count || main_prefix.empty()) return false;
  const auto& held = view.held[static_cast<std::size_t>(band)];
  return held.find(main_prefix) != held.end();
}

void ClearHeldBands(const StationView& view, MultLists& mults, std::string_view main_prefix) {
  for (int b = 1; b <= band_count; ++b)
    if (OthersHold(view, b, main_prefix)) mults.new_mult_on_band[static_cast<std::size_t>(b)] = false;
}

StationWorkedBefore FindStationWorkedBefore(const QsoLog& log, const StationView& view, std::string_view call,
                                            std::string_view band, int part, int before) {
  StationWorkedBefore worked;
  worked.found = FindWorkedBefore(log, call, band, part, before);
  const std::string wanted = NormalizeCall(call);
  if (wanted.empty()) return worked;
  const bool new_contact = before >= log.next_qso;
  const StationContact here = OwnAsStation(log, view, std::min(before, log.next_qso));
  // The own contact shown on each band (its number is its slot), as the
  // station's, to weigh against the others'.
  std::array<StationContact, band_count + 1> shown{};
  for (int b = 1; b <= band_count; ++b)
    if (const QsoRecord* own = worked.found.last[static_cast<std::size_t>(b)])
      shown[static_cast<std::size_t>(b)] = OwnAsStation(log, view, static_cast<int>(own - &log.Slot(0)));
  const StationContact* first_dupe = nullptr;
  for (std::size_t i = 0; i < view.others.size(); ++i) {
    const StationContact& other = view.others[i];
    if (view.normalized[i] != wanted || other.record->Cancelled()) continue;
    if (!new_contact && !EarlierInStation(other, here)) continue;
    const bool same = other.record->band.view() == band && other.record->part == part;
    if (same && (first_dupe == nullptr || EarlierInStation(other, *first_dupe))) first_dupe = &other;
    const auto row = static_cast<std::size_t>(BandIndex(other.record->band.view()));
    if (row == 0) {
      worked.found.dupe = worked.found.dupe || same;
      continue;
    }
    if (shown[row].record != nullptr && EarlierInStation(other, shown[row])) continue;
    shown[row] = other;
    worked.found.last[row] = other.record;
    worked.found.same[row] = same;
    worked.station[row] = other.station;
  }
  if (first_dupe != nullptr && !worked.found.dupe) worked.dupe_station = first_dupe->station;
  worked.found.dupe = worked.found.dupe || first_dupe != nullptr;
  return worked;
}

std::string OtherWorkedLine(std::string_view station, const QsoRecord& q) {
  const std::string own = WorkedLine(q);
  return PadRight(station, 4) + own.substr(std::min<std::size_t>(own.size(), 4));
}

std::vector<std::string_view> OtherCallCompletions(const StationView& view, std::string_view text,
                                                   const std::vector<std::string_view>& listed, std::size_t places) {
  std::vector<std::string_view> found;
  if (text.empty()) return found;
  auto first = std::lower_bound(view.by_call.begin(), view.by_call.end(), text, [&](std::size_t i, std::string_view t) {
    return view.others[i].record->call.view() < t;
  });
  for (auto it = first; it != view.by_call.end() && found.size() < places; ++it) {
    const std::string_view call = view.others[*it].record->call.view();
    if (!call.starts_with(text)) break;
    if (std::find(listed.begin(), listed.end(), call) != listed.end() ||
        std::find(found.begin(), found.end(), call) != found.end())
      continue;
    found.push_back(call);
  }
  return found;
}

std::vector<const StationContact*> OthersContaining(const StationView& view, std::string_view text) {
  std::vector<const StationContact*> found;
  if (text.empty()) return found;
  for (const StationContact& c : view.others)
    if (c.record->call.view().find(text) != std::string_view::npos) found.push_back(&c);
  std::sort(found.begin(), found.end(),
            [](const StationContact* a, const StationContact* b) { return EarlierInStation(*a, *b); });
  return found;
}

ScoreFigures StationScoreOf(const QsoLog& log, const MultLists& mults, const StationView& view) {
  ScoreFigures figures;
  // Each station counts its points once per band and part, the most any of
  // its contacts has: one logged as a duplicate has none, whichever clock
  // stamped it first.
  std::map<std::tuple<std::string_view, int, int>, std::uint32_t> counted;
  std::vector<std::string> own_calls;
  own_calls.reserve(static_cast<std::size_t>(log.LoggedCount()));
  for (int n = 1; n < log.next_qso; ++n) own_calls.push_back(NormalizeCall(log.Slot(n).call.view()));
  auto weigh = [&](const QsoRecord& r, std::string_view normalized) {
    const int band = BandIndex(r.band.view());
    if (band == 0 || r.Cancelled()) return;
    ++figures.bands[static_cast<std::size_t>(band)].contacts;
    ++figures.counted_contacts;
    std::uint32_t& points = counted[{normalized, band, r.part}];
    points = std::max<std::uint32_t>(points, r.points);
  };
  for (int n = 1; n < log.next_qso; ++n) weigh(log.Slot(n), own_calls[static_cast<std::size_t>(n - 1)]);
  for (std::size_t i = 0; i < view.others.size(); ++i) weigh(*view.others[i].record, view.normalized[i]);
  for (const auto& [key, points] : counted) figures.bands[static_cast<std::size_t>(std::get<1>(key))].points += points;
  for (int b = 1; b <= band_count; ++b) {
    const auto band = static_cast<std::size_t>(b);
    std::set<std::string_view> countries(view.held[band].begin(), view.held[band].end());
    for (const ShortText<6>& own : mults.band_mults[band]) countries.insert(own.view());
    figures.bands[band].mults = static_cast<int>(countries.size());
    figures.total_mults += figures.bands[band].mults;
    figures.total_points += figures.bands[band].points;
  }
  return figures;
}

}  // namespace zk
