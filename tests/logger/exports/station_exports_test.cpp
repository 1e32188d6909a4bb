// SPDX-License-Identifier: GPL-3.0-or-later
// The exports of the whole station's log: every computer's contacts in time order.
#include <gtest/gtest.h>

#include "logger/exports/adif_file.h"
#include "logger/exports/cabrillo_file.h"
#include "tests/logger/exports/export_fixture.h"

namespace zk {
namespace {

// Two computers' logs: RUN1 the small contest's, MULT two contacts of its own.
struct Station {
  test::SmallContest run1;
  QsoLog mult = test::EmptyLog();
  Station() {
    test::Add(mult, {.call = "SP9ZZ", .date = "070326", .time = "1159", .nr_rcvd = "100"});
    test::Add(mult, {.call = "OK1AA", .date = "070326", .time = "1201", .band = 3, .nr_rcvd = "101"});
    mult.Slot(2).qso_nr = cancelled_mark;
  }
  std::vector<StationContact> Log(std::string_view category) {
    run1.params.category = category;
    std::vector<StationContact> all = OwnStationContacts(run1.log, run1.frequencies, "RUN1");
    all.push_back({"MULT", 1, &mult.Slot(1), 14'031'000});
    all.push_back({"MULT", 2, &mult.Slot(2), 0});
    std::stable_sort(all.begin(), all.end(), EarlierInStation);
    return all;
  }
};

std::vector<std::string> QsoLines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t from = 0, end; (end = text.find("\r\n", from)) != std::string::npos; from = end + 2)
    if (text.compare(from, 5, "QSO: ") == 0) lines.push_back(text.substr(from, end - from));
  return lines;
}

TEST(StationExports, CabrilloInTimeOrderWithATransmitterPerComputer) {
  Station s;
  const std::vector<std::string> multi = QsoLines(CabrilloStationText(s.Log("MOMB MULTI-TX"), s.run1.params, 99).bytes);
  ASSERT_EQ(multi.size(), 7u);  // six of RUN1's, one of MULT's; the cancelled ones left out
  EXPECT_EQ(multi[0], "QSO: 14031 CW 2026-03-07 1159 YU7ZZ         599 001    0042   SP9ZZ         599 100    0123   0");
  EXPECT_EQ(multi[1], "QSO: 14000 CW 2026-03-07 1200 YU7ZZ         599 001    0042   DL1ABC        599 007    0123   1");
  EXPECT_EQ(multi[2].substr(0, 30), "QSO: 14000 CW 2026-03-07 1201 ");
  EXPECT_EQ(multi[2].back(), '1');
  // The first contact decides: MULT's at 11:59 came before RUN1's first.
  EXPECT_EQ(TransmitterIds(s.Log("MOMB MULTI-TX")),
            (std::vector<std::pair<std::string_view, char>>{{"MULT", '0'}, {"RUN1", '1'}}));
  // A single transmitter's file has no such column.
  const std::vector<std::string> single = QsoLines(CabrilloStationText(s.Log("MOMB SINGLE-TX"), s.run1.params, 99).bytes);
  EXPECT_EQ(single[0], "QSO: 14031 CW 2026-03-07 1159 YU7ZZ         599 001    0042   SP9ZZ         599 100    0123");
}

TEST(StationExports, AdifNamesTheComputerOfEachContact) {
  Station s;
  const std::string adif = AdifStationText(s.Log("MOMB MULTI-TX"), s.run1.params, DateTime{2026, 3, 7, 15, 0, 0, 0, 6});
  const std::size_t first = adif.find("<call:5>SP9ZZ ");
  ASSERT_NE(first, std::string::npos);
  EXPECT_LT(first, adif.find("<call:6>DL1ABC "));
  EXPECT_NE(adif.find("<freq:6>14.031 "), std::string::npos);
  EXPECT_NE(adif.find("<stx:1>1 <srx:3>100 <srx_string:4>0123 <stx_string:4>0042 <app_zkv-logger_computer:4>MULT <eor>"),
            std::string::npos);
  EXPECT_NE(adif.find("<app_zkv-logger_computer:4>RUN1 <eor>"), std::string::npos);
  // RUN1's OK1AA only: MULT's was cancelled.
  const std::size_t ok = adif.find("<call:5>OK1AA");
  ASSERT_NE(ok, std::string::npos);
  EXPECT_EQ(adif.find("<call:5>OK1AA", ok + 1), std::string::npos);
}

}  // namespace
}  // namespace zk
