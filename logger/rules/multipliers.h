// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The multiplier lists: a country (its main prefix) counts once on every band
// it is worked on. The lists are kept from the `mult` fields of the log.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "logger/log/contest_files.h"
#include "logger/log/qso_log.h"
#include "logger/rules/prefix_table.h"
#include "platform/core/short_text.h"

namespace zk {

// Bands 1..6 (index 0 unused), each marked or not.
using BandSet = std::array<bool, band_count + 1>;

struct MultLists {
  // Per band 1..6 (index 0 unused), the main prefixes in the order of the
  // contacts that brought them. A band holds every multiplier it gets.
  std::array<std::vector<ShortText<6>>, band_count + 1> band_mults;
  // For the contact on the entry line: its prefix is still needed on band b.
  std::array<bool, band_count + 1> new_mult_on_band{};
  // Set by each redraw of the statistics panel.
  std::int32_t total_mults = 0;
  std::int32_t total_points = 0;

  int BandMultCount(int band) const { return static_cast<int>(band_mults[static_cast<std::size_t>(band)].size()); }
};

// All lists empty, and the log's per-band contact counts and points 0.
void ResetMults(MultLists& mults, QsoLog& log);
// Sets new_mult_on_band for a main prefix from the lists alone (an empty
// prefix is needed everywhere, region prefixes are not excluded).
void CheckNewMultPerBand(MultLists& mults, std::string_view main_prefix);
// True when contact n's `mult` is new on its band; with register_it also
// adds it to the band's list. An empty `mult`, a region prefix and a band
// text that names no band are never new.
bool IsNewMult(MultLists& mults, const QsoLog& log, const PrefixTable& prefixes, int n, bool register_it);
// Rebuilds the lists and the per-band counts and points from the whole log,
// emptying `mult` of every contact whose multiplier is not new at its place.
// A cancelled contact counts on no band. On the bands in resolve_again (those
// a correction touched) each contact that is not cancelled takes its country
// from its call first, so a band counts every country it still has a contact
// of, held by the first such contact.
void RebuildMults(MultLists& mults, QsoLog& log, const PrefixTable& prefixes, const BandSet& resolve_again);

// The bands the corrected contacts stand on in the file and in memory: those
// RebuildMults must take afresh from the calls.
BandSet BandsOfCorrections(const QsoLog& log, const StoredLog& stored, const std::vector<int>& contacts);

}  // namespace zk
