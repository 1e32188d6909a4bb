// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/exports/result_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/logger/rules/report_test_support.h"

namespace zk {
namespace {

TEST(ResultFile, LinesFollowTheFixedLayout) {
  QsoLog log = test::EmptyLog();
  test::Add(log, {});
  for (int i = 0; i < 10; ++i) test::Add(log, {.call = "OH2BH", .date = "050103", .time = "0007", .band = 1});
  test::Add(log, {.call = "YU1ABCDEFGHIJK", .band = 2, .rst_rcvd = "57"});
  log.Slot(3).qso_nr = cancelled_mark;
  const std::string text = ResultFileText(log);

  std::vector<std::string> lines;
  for (std::size_t from = 0, end; (end = text.find("\r\n", from)) != std::string::npos; from = end + 2)
    lines.push_back(text.substr(from, end - from));
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[0], "12/21/98 1234    1 20  CW   DL1ABC         599");
  EXPECT_EQ(lines[1], "01/05/03 0007    2 160 CW   OH2BH          599");
  EXPECT_EQ(lines[2], "01/05/03 0007    4 160 CW   OH2BH          599") << "the cancelled contact 3 is left out";
  EXPECT_EQ(lines[10], "12/21/98 1234   12 80  CW   YU1ABCDEFGHIJK 57");
  EXPECT_EQ(text.size(), 11 * (46 + 2) - 1u) << "only the short report makes a line shorter";
}

TEST(ResultFile, EmptyLogGivesEmptyFile) { EXPECT_EQ(ResultFileText(test::EmptyLog()), ""); }

}  // namespace
}  // namespace zk
