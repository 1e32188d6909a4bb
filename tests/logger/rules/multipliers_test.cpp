// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/rules/multipliers.h"

#include <gtest/gtest.h>

#include "tests/logger/rules/rules_fixture.h"

namespace zk {
namespace {

using test::RulesData;

using MultTest = RulesData;

std::vector<std::string> List(const MultLists& mults, int band) {
  std::vector<std::string> out;
  for (const auto& m : mults.band_mults[static_cast<std::size_t>(band)]) out.push_back(m.str());
  return out;
}

TEST_F(MultTest, ACountryCountsOncePerBand) {
  const int first = Add("DL1ABC", 4);
  const int second = Add("DK2XY", 4);
  const int on_40 = Add("DL3ZZ", 3);
  EXPECT_EQ(log.Slot(first).mult.str(), "DL   ");
  EXPECT_EQ(log.Slot(second).mult.str(), "");
  EXPECT_EQ(log.Slot(on_40).mult.str(), "DL   ");
  EXPECT_EQ(List(rules.mults, 4), std::vector<std::string>{"DL   "});
  EXPECT_EQ(List(rules.mults, 3), std::vector<std::string>{"DL   "});

  // Asking without registering changes nothing.
  QsoRecord& next = log.Current();
  next.band = "15 ";
  next.mult = "K    ";
  EXPECT_TRUE(IsNewMult(rules.mults, log, prefixes, log.current_qso, false));
  EXPECT_TRUE(IsNewMult(rules.mults, log, prefixes, log.current_qso, false));
  EXPECT_EQ(rules.mults.BandMultCount(5), 0);
  next.band = "20 ";
  next.mult = "DL   ";
  EXPECT_FALSE(IsNewMult(rules.mults, log, prefixes, log.current_qso, false));
}

TEST_F(MultTest, RegionsUnknownPrefixesAndUnknownBandsAreNeverMultipliers) {
  EXPECT_EQ(log.Slot(Add("OH2AA", 4)).mult.str(), "");     // "! OH" in the country file
  EXPECT_EQ(log.Slot(Add("QQ9QQ", 4)).mult.str(), "");     // no prefix matches
  QsoRecord& odd = log.Current();
  odd.band = "12 ";
  odd.mult = "DL   ";
  EXPECT_FALSE(IsNewMult(rules.mults, log, prefixes, log.current_qso, true));
  for (int b = 0; b <= band_count; ++b) EXPECT_EQ(rules.mults.BandMultCount(b), 0) << b;
}

TEST_F(MultTest, NeededFlagsLookAtTheListsOnly) {
  Add("DL1ABC", 4);
  Add("OH2AA", 2);
  CheckNewMultPerBand(rules.mults, "DL   ");
  EXPECT_EQ(rules.mults.new_mult_on_band, (std::array<bool, 7>{false, true, true, true, false, true, true}));
  CheckNewMultPerBand(rules.mults, "");
  EXPECT_EQ(rules.mults.new_mult_on_band, (std::array<bool, 7>{false, true, true, true, true, true, true}));
  CheckNewMultPerBand(rules.mults, "OH   ");  // a region is not excluded here
  EXPECT_TRUE(rules.mults.new_mult_on_band[2]);
}

TEST_F(MultTest, ABandHoldsEveryMultiplierItGets) {
  // 300 countries on 20 m, more than the 250 a band list used to hold.
  std::string file;
  for (int i = 0; i < 300; ++i) {
    const std::string q = "Q" + std::to_string(i);
    file += "3 " + q + std::string(5 - q.size(), ' ') + " ," + q + "X,\r\n";
  }
  prefixes = ParseCountryFile(file);
  InitLog(log, 400);
  for (int i = 0; i < 300; ++i) Add("Q" + std::to_string(i) + "X1A", 4);
  EXPECT_EQ(rules.mults.BandMultCount(4), 300);
  RebuildMults(rules.mults, log, prefixes, BandSet{});
  EXPECT_EQ(rules.mults.BandMultCount(4), 300);
  EXPECT_EQ(log.Slot(300).mult.str(), "Q299 ");
}

TEST_F(MultTest, RebuildFollowsTheStoredMultipliers) {
  const int first = Add("DL1ABC", 4);
  const int second = Add("DK2XY", 4);
  Add("K1AB", 4);
  Add("OK1AA", 3);
  log.Slot(second).points = 7;  // a hand-edited contact
  log.band_points.fill(0);
  log.band_qso_count.fill(0);

  // With no band to take afresh from the calls, the stored fields decide: the
  // later DL contact, whose `mult` is empty, gets no multiplier.
  log.Slot(first).call = "K2XX";
  log.Slot(first).mult = "K    ";
  RebuildMults(rules.mults, log, prefixes, BandSet{});
  EXPECT_EQ(List(rules.mults, 4), std::vector<std::string>{"K    "});
  EXPECT_EQ(log.Slot(3).mult.str(), "");  // K1AB is no longer first
  EXPECT_EQ(List(rules.mults, 3), std::vector<std::string>{"OK   "});
  EXPECT_EQ(log.band_qso_count[4], 3);
  EXPECT_EQ(log.band_points[4], 1u + 7u + 3u);  // points stay as stored
  EXPECT_EQ(log.band_qso_count[3], 1);
}

TEST_F(MultTest, BandsTouchedByACorrectionTakeTheirCountriesFromTheCalls) {
  const int first = Add("DL1ABC", 4);
  Add("OK1AA", 4);
  const int second = Add("DK2XY", 4);   // DL again: no multiplier of its own
  const int third = Add("DL7QQ", 3);    // DL on 40 m
  const int cancelled = Add("DJ1CC", 3);
  log.Slot(cancelled).qso_nr = cancelled_mark;
  Add("OH2AB", 4);                      // a region: never a multiplier
  log.Slot(second).points = 7;          // a hand-edited contact keeps its points

  // The first DL contact moves to 40 m: 20 m keeps DL through DK2XY, and on
  // 40 m the moved contact, earlier in the log, now holds it.
  log.Slot(first).band = band_texts[3];
  BandSet touched{};
  touched[3] = touched[4] = true;
  RebuildMults(rules.mults, log, prefixes, touched);
  EXPECT_EQ(List(rules.mults, 4), (std::vector<std::string>{"OK   ", "DL   "}));
  EXPECT_EQ(List(rules.mults, 3), std::vector<std::string>{"DL   "});
  EXPECT_EQ(log.Slot(first).mult.str(), "DL   ");
  EXPECT_EQ(log.Slot(second).mult.str(), "DL   ");
  EXPECT_EQ(log.Slot(third).mult.str(), "");
  EXPECT_EQ(log.Slot(cancelled).mult.str(), "");
  EXPECT_EQ(log.Slot(6).mult.str(), "");
  EXPECT_EQ(log.band_points[4], 1u + 7u + 1u);
  EXPECT_EQ(log.band_qso_count[3], 2);  // the cancelled contact counts nowhere

  // A band no correction touched follows its stored multipliers.
  log.Slot(third).mult = "DL   ";
  log.Slot(first).mult = "";
  touched.fill(false);
  RebuildMults(rules.mults, log, prefixes, touched);
  EXPECT_EQ(log.Slot(third).mult.str(), "DL   ");
  EXPECT_EQ(log.Slot(first).mult.str(), "");
}

TEST_F(MultTest, RebuildSkipsRecordsOfNoBand) {
  Add("DL1ABC", 4);
  const int odd = Add("OK1AA", 4);
  log.Slot(odd).band = "";
  log.Slot(odd).mult = "OK   ";
  RebuildMults(rules.mults, log, prefixes, BandSet{});
  EXPECT_EQ(log.Slot(odd).mult.str(), "");
  EXPECT_EQ(log.band_qso_count[4], 1);
  EXPECT_EQ(log.band_qso_count[0], 0);
}

TEST_F(MultTest, ResetEmptiesListsAndCounters) {
  Add("DL1ABC", 4);
  Add("OK1AA", 6);
  ResetMults(rules.mults, log);
  for (int b = 1; b <= band_count; ++b) {
    EXPECT_EQ(rules.mults.BandMultCount(b), 0);
    EXPECT_EQ(log.band_qso_count[static_cast<std::size_t>(b)], 0);
    EXPECT_EQ(log.band_points[static_cast<std::size_t>(b)], 0u);
  }
}

}  // namespace
}  // namespace zk
