// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small contest for the rules tests: a screen, scripted keys, a log of 60
// slots and a country file of four countries, one of them a region.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "logger/log/qso_log.h"
#include "logger/rules/multipliers.h"
#include "logger/rules/rules_state.h"
#include "platform/fake/fixed_clock.h"
#include "tests/common/screen_check.h"

namespace zk::test {

inline constexpr std::string_view small_country_file =
    "# test countries\r\n"
    "1 DL    ,DA,DB,DC,DD,DF,DG,DH,DJ,DK,DL,DM,\r\n"
    "1 OK    ,OK,OL,\r\n"
    "3 K     ,K,N,W,\r\n"
    "1 OH    ,OH,\r\n"
    "! OH\r\n";

struct RulesFixture : ::testing::Test {
  CellScreen screen;
  TypedKeys typed{{}};
  FixedClock clock;
  Console console{screen, typed.keyboard, clock};
  PopupStack popups{screen};
  QsoLog log;
  RulesState rules;
  PrefixTable prefixes = ParseCountryFile(small_country_file);
  int duplicate_warnings = 0;
  RulesContext ctx{console, popups, log, rules, prefixes, 1, 0, false, [this] { ++duplicate_warnings; }};

  RulesFixture() {
    InitLog(log, 60);
    popups.InitPopups();
  }

  // Keys the operator types, one at a time as the program asks.
  void Keys(std::initializer_list<KeyCode> keys) { typed.pending.insert(typed.pending.end(), keys); }

  // A logged contact as the entry loop leaves it: resolved, numbered,
  // stamped, its multiplier registered and counted on its band.
  int Add(std::string_view call, int band = 4, int part = 1, std::string_view member_nr = "") {
    const int n = log.next_qso;
    QsoRecord& q = log.Slot(n);
    q.call = call;
    q.band = band_texts[static_cast<std::size_t>(band)];
    q.part = static_cast<std::uint8_t>(part);
    q.qso_date = "050398";
    q.time_on = "1200";
    q.rst_sent = "599";
    q.rst_rcvd = "599";
    q.nr_rcvd = "001";
    q.member_nr = member_nr;
    const PrefixResult r = ResolveCall(prefixes, call);
    q.mult = r.main_prefix;
    q.points = r.points;
    if (!IsNewMult(rules.mults, log, prefixes, n, true)) q.mult = "";
    ++log.band_qso_count[static_cast<std::size_t>(band)];
    log.band_points[static_cast<std::size_t>(band)] += q.points;
    log.current_qso = ++log.next_qso;
    return n;
  }

  // Characters of absolute columns from..to of a screen row.
  std::string Row(int row, int from = 1, int to = screen_cols) const { return RowChars(screen, row, from, to); }
};

}  // namespace zk::test
