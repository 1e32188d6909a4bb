// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small contest for the export tests: a duplicate, a cancelled contact,
// contacts without serial or member number, both parts, four bands and
// frequencies from rig control (one outside its contact's band).
#include "logger/log/contact_frequencies.h"
#include "logger/log/contest_params.h"
#include "tests/logger/rules/report_test_support.h"

namespace zk::test {

struct SmallContest {
  QsoLog log = EmptyLog();
  ContactFrequencies frequencies;
  ContestParams params;

  SmallContest() {
    params.own_call = "YU7ZZ";
    params.own_member_nr = "0042";
    params.operator_name = "PETAR";
    params.home_address = "NOVI SAD";
    params.portable_address = "FRUSKA GORA";
    params.category = "SOMB SINGLE-TX";
    auto with = [](Contact on_the_day) {
      on_the_day.date = "070326";
      return on_the_day;
    };
    Add(log, with({.call = "DL1ABC", .time = "1200"}));
    Add(log, with({.call = "OK1AA", .time = "1201", .nr_rcvd = "012", .member_nr = "", .mult = "OK   "}));
    Add(log, with({.call = "DL1ABC", .time = "1202", .nr_rcvd = "015", .mult = "", .points = 0}));  // duplicate
    Add(log, with({.call = "OH2BH", .time = "1210", .band = 3, .nr_rcvd = "", .member_nr = "", .mult = "OH   ",
                   .points = 3}));
    Add(log, with({.call = "K1AA", .time = "1215", .band = 2, .mult = "", .points = 0}));  // cancelled below
    Add(log, with({.call = "DL1ABC", .time = "1300", .band = 3, .nr_rcvd = "1234", .part = 2, .rst_rcvd = "579"}));
    Add(log, with({.call = "9A1A", .time = "1305", .band = 1, .nr_rcvd = "001", .member_nr = "7", .mult = "9A   ",
                   .part = 2}));
    log.Slot(5).qso_nr = cancelled_mark;
    frequencies.Set(4, 7'012'300);
    frequencies.Set(5, 3'530'000);
    frequencies.Set(7, 14'025'000);  // not on 160 m, where contact 7 is logged
  }
};

}  // namespace zk::test
