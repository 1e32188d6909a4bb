// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/rules/station_rules.h"

#include <gtest/gtest.h>

#include "tests/logger/rules/rules_fixture.h"

namespace zk {
namespace {

// One computer of a station: its own log with the small contest's rules.
struct Computer : test::RulesData {
  void TestBody() override {}
  std::string name;
  explicit Computer(std::string n) : name(std::move(n)) {}
  int At(std::string_view call, std::string_view time, int band = 4, int part = 1) {
    const int n = Add(call, band, part);
    log.Slot(n).time_on = time;
    return n;
  }
  std::vector<StationContact> AsOthers() const {
    std::vector<StationContact> contacts;
    for (int n = 1; n < log.next_qso; ++n) contacts.push_back({name, n, &log.Slot(n), 0});
    return contacts;
  }
};

// What each computer sees: its own log and the other's contacts.
StationView ViewOf(const Computer& self, const Computer& other) {
  StationView view;
  view.on = true;
  view.own_station = self.name;
  IndexStation(view, other.AsOthers());
  return view;
}

struct StationRules : ::testing::Test {
  Computer run1{"RUN1"}, run2{"RUN2"};
};

TEST_F(StationRules, EveryComputerCountsTheSameFigures) {
  // DL1ABC on 20 m in part 1 at both computers before either knew of the
  // other's: one contact with points for the station, the first by time.
  run1.At("DL1ABC", "1200");
  run1.At("OK1AA", "1201");
  run2.At("DL1ABC", "1202");
  run2.At("DL2XX", "1203");  // DL, held by RUN1's earlier contact for the station
  run2.At("W1AW", "1204", 5);
  run2.At("DL1ABC", "1205", 4, 2);  // part 2: a contact of its own
  const int cancelled = run1.At("K1A", "1206", 3);
  run1.log.Slot(cancelled).qso_nr = cancelled_mark;  // as the cancel leaves it: no points, no country
  run1.log.Slot(cancelled).points = 0;
  run1.log.Slot(cancelled).mult = "";
  RebuildMults(run1.rules.mults, run1.log, run1.prefixes, {});

  const ScoreFigures seen_by_run1 = StationScoreOf(run1.log, run1.rules.mults, ViewOf(run1, run2));
  const ScoreFigures seen_by_run2 = StationScoreOf(run2.log, run2.rules.mults, ViewOf(run2, run1));
  for (const ScoreFigures& f : {seen_by_run1, seen_by_run2}) {
    EXPECT_EQ(f.bands[4].contacts, 5);
    EXPECT_EQ(f.bands[4].mults, 2);   // DL, OK
    EXPECT_EQ(f.bands[4].points, 4u);  // DL1ABC part 1 once, OK1AA, DL2XX, DL1ABC part 2
    EXPECT_EQ(f.bands[5].contacts, 1);
    EXPECT_EQ(f.bands[5].mults, 1);
    EXPECT_EQ(f.bands[5].points, 3u);
    EXPECT_EQ(f.bands[3].contacts, 0);  // the cancelled contact counts nowhere
    EXPECT_EQ(f.counted_contacts, 6);
    EXPECT_EQ(f.Score(), 3 * 7);
  }
}

TEST_F(StationRules, AStationCountsItsPointsOnceWhateverTheClocksSaid) {
  // RUN2's clock runs early: its contact, logged after RUN1's and so as a
  // duplicate with no points, bears the earlier time.
  run1.At("DL1ABC", "1205");
  run2.At("DL1ABC", "1200");
  run2.log.Slot(1).points = 0;
  for (const auto& [self, other] : {std::pair{&run1, &run2}, std::pair{&run2, &run1}}) {
    const ScoreFigures f = StationScoreOf(self->log, self->rules.mults, ViewOf(*self, *other));
    EXPECT_EQ(f.bands[4].points, 1u) << self->name;
    EXPECT_EQ(f.bands[4].contacts, 2) << self->name;
    EXPECT_EQ(f.bands[4].mults, 1) << self->name;
  }
}

TEST_F(StationRules, WorkedBeforeLooksAtEveryComputer) {
  run2.At("DL1ABC/P", "1200");
  run2.At("DL1ABC", "1210", 3);
  run2.At("OK1AA", "1300");
  const int gone = run2.At("OH2BH", "1100");
  run2.log.Slot(gone).qso_nr = cancelled_mark;
  run1.At("K1A", "1230");
  const StationView view = ViewOf(run1, run2);

  struct Case {
    const char* call;
    int band, part, before;  // before: the own contact on the entry line
    bool dupe;
    const char* dupe_station;
  };
  const Case cases[] = {
      {"DL1ABC", 4, 1, 2, true, "RUN2"},   // a new contact: every other one counts
      {"DL1ABC", 4, 2, 2, false, ""},      // another part
      {"OK1AA", 4, 1, 1, false, ""},       // own contact 1 (12:30) is older than RUN2's 13:00
      {"DL1ABC", 4, 1, 1, true, "RUN2"},   // ...and younger than its 12:00
      {"OH2BH", 4, 1, 2, false, ""},       // cancelled: no contact
      {"K1A", 4, 1, 2, true, ""},          // a duplicate of this log's own
  };
  for (const Case& c : cases) {
    const StationWorkedBefore w =
        FindStationWorkedBefore(run1.log, view, c.call, band_texts[static_cast<std::size_t>(c.band)], c.part, c.before);
    EXPECT_EQ(w.found.dupe, c.dupe) << c.call << " before " << c.before;
    EXPECT_EQ(w.dupe_station, c.dupe_station) << c.call;
  }
  const StationWorkedBefore dl = FindStationWorkedBefore(run1.log, view, "DL1ABC", "20 ", 1, 2);
  EXPECT_EQ(dl.station[4], "RUN2");
  EXPECT_EQ(dl.station[3], "RUN2");
  EXPECT_EQ(dl.found.last[3], &run2.log.Slot(2));
  EXPECT_EQ(OtherWorkedLine("RUN2", *dl.found.last[3]), "RUN2  05.03.98 1210 DL1ABC 599 599001  1 DL    (1)");
}

TEST_F(StationRules, HeldCountriesCompletionsAndPartialCalls) {
  run2.At("DL1ABC", "1200");
  run2.At("DL2AA", "1201");
  run2.At("DK3ZZ", "1202", 6);
  run2.At("OK1AA", "1203");
  const StationView view = ViewOf(run1, run2);
  EXPECT_TRUE(OthersHold(view, 4, "DL   "));
  EXPECT_TRUE(OthersHold(view, 6, "DL   "));
  EXPECT_FALSE(OthersHold(view, 5, "DL   "));
  EXPECT_FALSE(OthersHold(view, 4, ""));
  run1.rules.mults.new_mult_on_band.fill(true);
  ClearHeldBands(view, run1.rules.mults, "DL   ");
  EXPECT_EQ(run1.rules.mults.new_mult_on_band, (std::array<bool, 7>{true, true, true, true, false, true, false}));

  EXPECT_EQ(OtherCallCompletions(view, "D", {"DL2AA"}, 24), (std::vector<std::string_view>{"DK3ZZ", "DL1ABC"}));
  EXPECT_EQ(OtherCallCompletions(view, "D", {}, 1), (std::vector<std::string_view>{"DK3ZZ"}));
  EXPECT_TRUE(OtherCallCompletions(view, "", {}, 24).empty());
  const auto partial = OthersContaining(view, "K");
  ASSERT_EQ(partial.size(), 2u);
  EXPECT_EQ(partial[0]->record->call, "DK3ZZ");
  EXPECT_EQ(partial[1]->record->call, "OK1AA");
}

}  // namespace
}  // namespace zk
