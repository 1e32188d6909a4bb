// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/rules/report_print.h"

#include <gtest/gtest.h>

#include "logger/rules/report_text.h"
#include "platform/fake/fixed_clock.h"
#include "platform/fake/scripted_keyboard.h"
#include "platform/linux/files.h"
#include "tests/logger/rules/report_test_support.h"

namespace zk {
namespace {

using test::Contact;

const DateTime today{2026, 3, 7, 10, 0, 0, 0, 6};
const StationData station{"YU7ZZ", "0042", "PETAR", "NOVI SAD", "FRUSKA GORA", "SOSB"};
const RigDescription rig{"IC-706", "DIPOLE", 30};

std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& line : lines) s += line + "\r\n";
  return s;
}

// The print-out cut at its form feeds.
std::vector<std::string> Pages(const std::string& text) {
  std::vector<std::string> pages;
  std::size_t from = 0;
  for (std::size_t ff; (ff = text.find("\f\r\n", from)) != std::string::npos; from = ff + 3)
    pages.push_back(text.substr(from, ff - from));
  pages.push_back(text.substr(from));
  return pages;
}

// Numbers of the contact lines of a log page, in their order.
std::vector<int> ContactNumbers(const std::string& page) {
  std::vector<int> numbers;
  std::size_t from = 0;
  for (std::size_t end; (end = page.find("\r\n", from)) != std::string::npos; from = end + 2) {
    const std::string line = page.substr(from, end - from);
    if (line.size() > 7 && line[4] >= '0' && line[4] <= '9' && line.compare(5, 2, "  ") == 0)
      numbers.push_back(std::stoi(line.substr(1, 4)));
  }
  return numbers;
}

std::vector<int> Range(int from, int to) {
  std::vector<int> v;
  for (int i = from; i <= to; ++i) v.push_back(i);
  return v;
}

const MultLists no_mults;
PrintoutSource SourceFor(const QsoLog& log, const MultLists& mults = no_mults) {
  return PrintoutSource{log, station, mults};
}

const std::string rule = " " + std::string(74, '\xC4');
const std::string header = "   Nr    DATE    UTC     CALL        BAND Rs  Rr  NRr   MEMB  P MUL    PER";
const std::string closing = "                                            Zekavonik ver 1.2\xE1";

TEST(LogPrintout, WholeFileOfASmallLog) {
  QsoLog log = test::EmptyLog();
  test::Add(log, {});
  test::Add(log, {.call = "OH2BH", .date = "050103", .time = "0007", .band = 1, .nr_rcvd = "042",
                  .member_nr = "0000", .mult = "OH   ", .points = 3, .part = 2, .rst_rcvd = "579"});
  MultLists mults;
  mults.band_mults[1] = test::MultTexts({"OH   "});
  mults.band_mults[4] = test::MultTexts({"DL   "});
  mults.total_points = 4;
  mults.total_mults = 2;
  const PrintoutSource source = SourceFor(log, mults);

  const std::vector<std::string> expected = {
      "",
      "",
      "            ######### ##     ## ##     ##",
      "                  ##  ##    ##  ##     ##",
      "                 ##   ##   ##   ##     ##",
      "                ##    #####      ##   ##",
      "               ##     ##  ##     ##   ##  Contest",
      "              ##      ##   ##     ## ##",
      "             ##       ##    ##    ## ##",
      "            ######### ##     ##    ###",
      "",
      "",
      "",
      "",
      "",
      "          ***** ZEKAVONIKA CW CONTEST 2026 *****",
      "",
      "",
      "",
      "              C  A  L  L       :  YU7ZZ",
      "              ZKV MEMBER NR    :  0042",
      "              OPERATOR         :  PETAR",
      "              HOME ADRESS      :  NOVI SAD",
      "              PORTABLE ADRESS  :  FRUSKA GORA",
      "              CATEGORY         :  SOSB",
      "",
      "              RIG DESCRIPTION",
      "             =================",
      "              TX/RX    : IC-706",
      "              A N T    : DIPOLE",
      "              SOFTWARE :  Zekavonikas 1.2\xE1",
      "",
      "",
      "         This is to certify that in the contest I have operated",
      "         my station in accordance to the license resolution, contest",
      "         rules and ham-spirit principle`s.",
      "",
      "",
      "",
      "",
      "",
      "",
      "",
      "",
      "      Date  7-3-2026                     Signature................",
      "\f",
      "                            PAGE  : 2 of 3",
      "",
      "              *****  MULTIPLIER CHECK LIST *****",
      "",
      "",
      std::string(69, '='),
      " BAND  160 m :",
      " OH    ",
      " TOTAL(160 m):  1",
      std::string(69, '-'),
      " BAND  20 m :",
      " DL    ",
      " TOTAL(20 m):  1",
      std::string(69, '='),
      "",
      "",
      "       NR OF QSO        :  2",
      "       NR OF POINTS     :  4",
      "       NR OF MULTIPL.   :  2",
      "       CLAIMED SCORE    :  8",
      "\f",
      "",
      "                            PAGE  : 3 of 3",
      "",
      "",
      rule,
      header,
      rule,
      "    1  21-12-98  1234  DL1ABC         20  599 599 007   0123  1 DL     (1)",
      "    2  05-01-03  0007  OH2BH          160 599 579 042   0000  3 OH     (2)",
      rule,
      closing,
  };
  EXPECT_EQ(LogPrintout(source, rig, today), Joined(expected));
}

TEST(LogPrintout, PagesFollowTheLinesPerPage) {
  EXPECT_EQ(PrintoutPageCount(46, 30), 4);
  EXPECT_EQ(PrintoutPageCount(31, 30), 4);
  EXPECT_EQ(PrintoutPageCount(1, 30), 3);
  EXPECT_EQ(PrintoutPageCount(71, 70), 4);

  const std::vector<std::string> pages45 = Pages(LogPrintout(SourceFor(test::LogOf(45)), rig, today));
  ASSERT_EQ(pages45.size(), 4u);
  EXPECT_EQ(pages45[1].substr(0, 42), "                            PAGE  : 2 of 4");
  EXPECT_EQ(ContactNumbers(pages45[2]), Range(1, 30));
  EXPECT_EQ(ContactNumbers(pages45[3]), Range(31, 45));
  EXPECT_EQ(pages45[2].substr(0, 44), "\r\n                            PAGE  : 3 of 4");
  EXPECT_EQ(pages45[3].substr(0, 44), "\r\n                            PAGE  : 4 of 4");
  EXPECT_TRUE(pages45[2].ends_with(rule + "\r\n")) << "a full page closes with its rule";

  // An exactly full last page is followed by a page of only its header and the closing lines.
  const std::vector<std::string> pages30 = Pages(LogPrintout(SourceFor(test::LogOf(30)), rig, today));
  ASSERT_EQ(pages30.size(), 4u);
  EXPECT_EQ(ContactNumbers(pages30[2]), Range(1, 30));
  EXPECT_EQ(pages30[3], Joined({"", "                            PAGE  : 4 of 4", "", "", rule, header, rule, rule,
                                closing}));
}

TEST(LogPrintout, EmptyLogListsOnlyTheCurrentBand) {
  QsoLog log = test::EmptyLog();
  const std::vector<std::string> pages = Pages(LogPrintout(SourceFor(log), rig, today));
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[1], Joined({"                            PAGE  : 2 of 3", "",
                              "              *****  MULTIPLIER CHECK LIST *****", "", "", std::string(69, '-'),
                              " BAND  20 m :", "", " TOTAL(20 m):  0", std::string(69, '='), "", "",
                              "       NR OF QSO        :  0", "       NR OF POINTS     :  0",
                              "       NR OF MULTIPL.   :  0", "       CLAIMED SCORE    :  0"}));
  EXPECT_EQ(pages[2], Joined({"", "                            PAGE  : 3 of 3", "", "", rule, header, rule, rule,
                              closing}));
  log.current_band = 1;
  EXPECT_NE(LogPrintout(SourceFor(log), rig, today).find(std::string(69, '=') + "\r\n BAND  160 m :\r\n"),
            std::string::npos)
      << "160 m opens with a rule of '='";
}

TEST(LogPrintout, CancelledContactKeepsItsMarkAndIsFlagged) {
  QsoLog log = test::LogOf(1);
  log.Slot(1).qso_nr = cancelled_mark;
  log.Slot(1).points = 0;
  log.Slot(1).mult = "";
  EXPECT_EQ(ContactNumbers(Pages(LogPrintout(SourceFor(log), rig, today))[2]).size(), 0u);
  EXPECT_NE(LogPrintout(SourceFor(log), rig, today)
                .find("\r\n \xFE\xFE\xFE\xFE  21-12-98  1234  DL1ABC         20  599 599 007   0123  0        "
                      "(1)CANCELLED!\r\n"),
            std::string::npos);
}

TEST(LogPrintout, MultiplierListBreaksAfterEveryTenthEntry) {
  QsoLog log = test::LogOf(1);
  MultLists mults;
  auto& band = mults.band_mults[4];
  for (int i = 0; i < 23; ++i) band.emplace_back(std::string{char('A' + i / 10), char('0' + i % 10)} + "   ");
  band.emplace_back("");
  band.emplace_back("ZZ   ");  // behind the first empty entry: not part of the list
  const PrintoutSource source = SourceFor(log, mults);
  const std::string text = LogPrintout(source, rig, today);
  const std::string first = " A0     A1     A2     A3     A4     A5     A6     A7     A8     A9    ";
  const std::string second = " B0     B1     B2     B3     B4     B5     B6     B7     B8     B9    ";
  EXPECT_NE(text.find(" BAND  20 m :\r\n" + first + "\r\n" + second + "\r\n C0     C1     C2    \r\n"
                      " TOTAL(20 m):  23\r\n"),
            std::string::npos);
  EXPECT_EQ(first.size(), 70u);

  band.resize(10);
  EXPECT_NE(LogPrintout(source, rig, today).find(first + "\r\n TOTAL(20 m):  10\r\n"), std::string::npos)
      << "no empty line after exactly ten entries";
}

TEST(LogPrintout, ColumnsArePaddedByTheirRule) {
  struct Case {
    std::string_view text;
    std::size_t w;
    std::string_view padded;
  };
  for (const Case& c : {Case{"", 4, "     "}, Case{"007", 4, "007  "}, Case{"1234", 4, "1234 "},
                        Case{"12345", 4, "12345"}, Case{"DL   ", 5, "DL    "}, Case{"DL1ABC", 14, "DL1ABC        "},
                        Case{"YU1ABCDEFGHIJK", 14, "YU1ABCDEFGHIJK"}, Case{"YU1ABCDEFGHIJ", 14, "YU1ABCDEFGHIJ "}})
    EXPECT_EQ(PadToWidth(c.text, c.w), c.padded) << c.text;

  QsoLog log = test::LogOf(1, {.call = "YU1ABCDEFGHIJK", .nr_rcvd = "1234", .member_nr = ""});
  EXPECT_NE(LogPrintout(SourceFor(log), rig, today).find("  YU1ABCDEFGHIJK 20  599 599 1234        1 DL     (1)"),
            std::string::npos);
}

TEST(LinesPerPage, OnlyWholeNumbersFrom30To70) {
  struct Case {
    std::string_view typed;
    int value;
  };
  for (const Case& c : {Case{"30", 30}, Case{"70", 70}, Case{"45", 45}, Case{" 45", 45}, Case{"29", 0}, Case{"71", 0},
                        Case{"abc", 0}, Case{"", 0}, Case{"4 5", 0}, Case{"-40", 0}, Case{"4a", 0}})
    EXPECT_EQ(ParseLinesPerPage(c.typed), c.value) << c.typed;
}


}  // namespace
}  // namespace zk
