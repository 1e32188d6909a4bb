// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/rules/multipliers.h"

#include <algorithm>

#include "logger/log/log_file.h"

namespace zk {

namespace {

bool IsRegionPrefix(const PrefixTable& prefixes, std::string_view prefix) {
  return std::any_of(prefixes.region_prefixes.begin(), prefixes.region_prefixes.end(),
                     [&](const ShortText<5>& region) { return region.view() == prefix; });
}

bool Listed(const std::vector<ShortText<6>>& list, std::string_view prefix) {
  return std::any_of(list.begin(), list.end(), [&](const ShortText<6>& entry) { return entry.view() == prefix; });
}

}  // namespace

void ResetMults(MultLists& mults, QsoLog& log) {
  for (auto& list : mults.band_mults) list.clear();
  mults.new_mult_on_band.fill(false);
  mults.total_mults = 0;
  mults.total_points = 0;
  log.band_qso_count.fill(0);
  log.band_points.fill(0);
}

void CheckNewMultPerBand(MultLists& mults, std::string_view main_prefix) {
  for (int b = 1; b <= band_count; ++b)
    mults.new_mult_on_band[static_cast<std::size_t>(b)] = !Listed(mults.band_mults[static_cast<std::size_t>(b)], main_prefix);
}

bool IsNewMult(MultLists& mults, const QsoLog& log, const PrefixTable& prefixes, int n, bool register_it) {
  const QsoRecord& contact = log.Slot(n);
  const int band = BandIndex(contact.band.view());
  const std::string_view prefix = contact.mult.view();
  if (band == 0 || prefix.empty()) return false;
  auto& list = mults.band_mults[static_cast<std::size_t>(band)];
  if (Listed(list, prefix) || IsRegionPrefix(prefixes, prefix)) return false;
  if (register_it) list.push_back(contact.mult);
  return true;
}

void RebuildMults(MultLists& mults, QsoLog& log, const PrefixTable& prefixes, const BandSet& resolve_again) {
  for (auto& list : mults.band_mults) list.clear();
  log.band_qso_count.fill(0);
  log.band_points.fill(0);
  for (int i = 1; i < log.next_qso; ++i) {
    QsoRecord& contact = log.Slot(i);
    const int band = BandIndex(contact.band.view());
    if (resolve_again[static_cast<std::size_t>(band)] && !contact.Cancelled())
      contact.mult = ResolveCall(prefixes, contact.call.view()).main_prefix;
    if (!IsNewMult(mults, log, prefixes, i, true)) contact.mult = "";
    // A band text that names no band, and a cancelled contact, count nowhere.
    if (band == 0 || contact.Cancelled()) continue;
    ++log.band_qso_count[static_cast<std::size_t>(band)];
    log.band_points[static_cast<std::size_t>(band)] += contact.points;
  }
}

BandSet BandsOfCorrections(const QsoLog& log, const StoredLog& stored, const std::vector<int>& contacts) {
  BandSet bands{};
  for (int n : contacts) {
    bands[static_cast<std::size_t>(BandIndex(log.Slot(n).band.view()))] = true;
    if (const QsoRecord* on_disk = FileRecord(stored, n))
      bands[static_cast<std::size_t>(BandIndex(on_disk->band.view()))] = true;
  }
  bands[0] = false;  // a band text of no band holds no multiplier
  return bands;
}

}  // namespace zk
