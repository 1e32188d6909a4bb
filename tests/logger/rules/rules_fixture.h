// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small contest for the rules tests: a log of 60 slots and a country file
// of four countries, one of them a region.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "logger/log/qso_log.h"
#include "logger/rules/multipliers.h"
#include "logger/rules/rules_state.h"

namespace zk::test {

inline constexpr std::string_view small_country_file =
    "# test countries\r\n"
    "1 DL    ,DA,DB,DC,DD,DF,DG,DH,DJ,DK,DL,DM,\r\n"
    "1 OK    ,OK,OL,\r\n"
    "3 K     ,K,N,W,\r\n"
    "1 OH    ,OH,\r\n"
    "! OH\r\n";

struct RulesData : ::testing::Test {
  QsoLog log;
  RulesState rules;
  PrefixTable prefixes = ParseCountryFile(small_country_file);

  RulesData() { InitLog(log, 60); }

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

};

}  // namespace zk::test
