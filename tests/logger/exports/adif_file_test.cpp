// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/exports/adif_file.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <map>
#include <vector>

#include "platform/core/version.h"
#include "tests/logger/exports/export_fixture.h"

namespace zk {
namespace {

using test::Contact;

const DateTime today{2026, 3, 7, 10, 0, 0, 0, 6};
const ContactFrequencies no_rig;

ContestParams Station(std::string_view call, std::string_view member_nr = "") {
  ContestParams p;
  p.own_call = call;
  p.own_member_nr = member_nr;
  return p;
}

std::string Header(std::string_view call) {
  return "Export from Zekavonikas ver 1.2\xE1 *** " + std::string(call) +
         " *** 070326 <adif_ver:5>3.1.4 <programid:10>zkv-logger <programversion:" +
         std::to_string(std::strlen(program_version)) + ">" + program_version + " <eoh>\r\n";
}

// A reader of the ADIF format written from its definition: a header ended by
// <eoh>, then fields <name:length[:type]>value, each record ended by <eor>.
using AdifRecord = std::map<std::string, std::string>;
std::vector<AdifRecord> ParseAdif(const std::string& text) {
  auto lower = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  std::vector<AdifRecord> records;
  AdifRecord current;
  std::size_t at = 0;
  bool in_header = text.empty() || text[0] != '<';
  while ((at = text.find('<', at)) != std::string::npos) {
    const std::size_t close = text.find('>', at);
    if (close == std::string::npos) break;
    const std::string tag = lower(text.substr(at + 1, close - at - 1));
    at = close + 1;
    if (tag == "eoh") {
      in_header = false;
      continue;
    }
    if (in_header) continue;
    if (tag == "eor") {
      records.push_back(current);
      current.clear();
      continue;
    }
    const std::size_t colon = tag.find(':');
    if (colon == std::string::npos) throw std::runtime_error("field without length: " + tag);
    const std::size_t length = std::stoul(tag.substr(colon + 1));
    current[tag.substr(0, colon)] = text.substr(at, length);
    at += length;
  }
  if (!current.empty()) throw std::runtime_error("record without <eor>");
  return records;
}

TEST(Adif, HeaderAndTwoLinesPerContactWithTheModeAndTheExchange) {
  // Without rig control and without a member number of the station's own.
  EXPECT_EQ(AdifText(test::LogOf(1), no_rig, Station("YU7ZZ"), today),
            Header("YU7ZZ") +
                "<call:6>DL1ABC <qso_date:8:d>19981221 <time_on:4>1234 <band:3>20m \r\n"
                "<rst_sent:3>599 <rst_rcvd:3>599 <mode:2>CW <stx:1>1 <srx:1>7 <srx_string:4>0123 <eor>\r\n");
  EXPECT_EQ(AdifText(test::EmptyLog(), no_rig, Station("YU7ZZ"), today), Header("YU7ZZ"));
}

TEST(Adif, SmallContestWithFrequenciesAndBothMemberNumbers) {
  const test::SmallContest contest;
  const std::string line1 = "<qso_date:8:d>20260307 <time_on:4>";
  const std::string reports = "<rst_sent:3>599 <rst_rcvd:3>599 <mode:2>CW ";
  EXPECT_EQ(AdifText(contest.log, contest.frequencies, contest.params, today),
            Header("YU7ZZ") +
                "<call:6>DL1ABC " + line1 + "1200 <band:3>20m \r\n" +
                reports + "<stx:1>1 <srx:1>7 <srx_string:4>0123 <stx_string:4>0042 <eor>\r\n" +
                "<call:5>OK1AA " + line1 + "1201 <band:3>20m \r\n" +
                reports + "<stx:1>2 <srx:2>12 <stx_string:4>0042 <eor>\r\n" +
                "<call:6>DL1ABC " + line1 + "1202 <band:3>20m \r\n" +
                reports + "<stx:1>3 <srx:2>15 <srx_string:4>0123 <stx_string:4>0042 <eor>\r\n" +
                "<call:5>OH2BH " + line1 + "1210 <band:3>40m <freq:6>7.0123 \r\n" +
                reports + "<stx:1>4 <stx_string:4>0042 <eor>\r\n" +
                // contact 5 is cancelled
                "<call:6>DL1ABC " + line1 + "1300 <band:3>40m \r\n" +
                "<rst_sent:3>599 <rst_rcvd:3>579 <mode:2>CW <stx:1>6 <srx:4>1234 <srx_string:4>0123 "
                "<stx_string:4>0042 <eor>\r\n" +
                // a frequency outside the contact's band is not written
                "<call:4>9A1A " + line1 + "1305 <band:4>160m \r\n" +
                reports + "<stx:1>7 <srx:1>1 <srx_string:1>7 <stx_string:4>0042 <eor>\r\n");
}

TEST(Adif, TheCallGoesOutWhole) {
  struct Case {
    std::string_view logged, exported;
  };
  for (const Case& c : {Case{"DL/OK1ABCD/MM", "<call:13>DL/OK1ABCD/MM "}, Case{"YU1ABCDEFGHIJK", "<call:14>YU1ABCDEFGHIJK "},
                        Case{"OK1ABC/QRP", "<call:10>OK1ABC/QRP "}, Case{"OH2 BH", "<call:5>OH2BH "}}) {
    QsoLog log = test::EmptyLog();
    test::Add(log, {.call = c.logged});
    const std::string text = AdifText(log, no_rig, Station("YU7ZZ"), today);
    EXPECT_NE(text.find("\r\n" + std::string(c.exported)), std::string::npos) << c.logged;
  }
}

TEST(Adif, TheHeaderHoldsNoTagStart) {
  // A call field typed with '<' (the form takes it) must not end the header
  // before its own tags, nor put them into record 1.
  for (std::string_view call : {"<EOH>", "YU7<ZZ", "<eor><call:4>X"}) {
    QsoLog log = test::LogOf(1);
    const std::string text = AdifText(log, no_rig, Station(call), today);
    const std::string header = text.substr(0, text.find("\r\n"));
    EXPECT_EQ(header.find('<'), header.find("<adif_ver:")) << call;
    const std::vector<AdifRecord> records = ParseAdif(text);
    ASSERT_EQ(records.size(), 1u) << call;
    EXPECT_EQ(records[0].count("adif_ver"), 0u) << call;
    EXPECT_EQ(records[0].at("call"), "DL1ABC") << call;
  }
  EXPECT_TRUE(AdifText(test::EmptyLog(), no_rig, Station("<EOH>"), today).starts_with(
      "Export from Zekavonikas ver 1.2\xE1 *** ?EOH> *** "));
}

TEST(Adif, FieldRules) {
  struct Case {
    std::string_view stored, exported;
  };
  for (const Case& c : {Case{"211298", "19981221"}, Case{"010100", "20000101"}, Case{"311291", "19911231"},
                        Case{"050103", "20030105"}, Case{"010190", "20900101"}, Case{"010191", "19910101"}})
    EXPECT_EQ(AdifDate(c.stored), c.exported) << c.stored;
  EXPECT_EQ(AdifDate("0101"), "200101") << "a short date stays short, so its length field stays true";
  for (const Case& c : {Case{"160", "160m"}, Case{"80 ", "80m"}, Case{"10 ", "10m"}, Case{"20 ", "20m"}})
    EXPECT_EQ(AdifBand(c.stored), c.exported) << c.stored;
  struct Frequency {
    std::uint64_t hz;
    std::string_view mhz;
  };
  for (const Frequency& f : {Frequency{14'025'300, "14.0253"}, Frequency{14'000'000, "14.000"},
                             Frequency{1'830'001, "1.830001"}, Frequency{28'000'010, "28.00001"},
                             Frequency{3'500'500, "3.5005"}})
    EXPECT_EQ(AdifMegahertz(f.hz), f.mhz) << f.hz;
}

TEST(Adif, ReceivedSerialNumbersAsNumbers) {
  struct Case {
    std::string_view stored, exported;
  };
  for (const Case& c : {Case{"007", "<srx:1>7 "}, Case{"000", "<srx:1>0 "}, Case{"100", "<srx:3>100 "},
                        Case{"0120", "<srx:3>120 "}, Case{"12A", "<srx:3>12A "}, Case{"", "<mode:2>CW <stx:1>1 <eor>"}}) {
    QsoLog log = test::EmptyLog();
    test::Add(log, {.nr_rcvd = c.stored, .member_nr = ""});
    EXPECT_NE(AdifText(log, no_rig, Station("YU7ZZ"), today).find(c.exported), std::string::npos) << c.stored;
  }
}

TEST(Adif, IndependentReaderFindsEveryContactWithItsFields) {
  QsoLog log = test::EmptyLog();
  test::Add(log, {});
  test::Add(log, {.call = "YU1ABCDEFGHIJK", .date = "010100", .time = "2359", .band = 1, .rst_sent = "5 9"});
  test::Add(log, {.call = "DL1ABCDEFGHI", .date = "311291", .time = "0000", .band = 6, .nr_rcvd = "", .rst_rcvd = "339"});
  test::Add(log, {.call = "OH2 BH", .band = 2, .member_nr = ""});
  test::Add(log, {.call = "9A1A", .band = 6});
  log.Slot(5).qso_nr = cancelled_mark;
  ContactFrequencies rig;
  rig.Set(3, 28'025'000);

  const std::string text = AdifText(log, rig, Station("YU7ZZ", "0042"), today);
  const std::vector<AdifRecord> records = ParseAdif(text);
  ASSERT_EQ(records.size(), 4u);
  const AdifRecord exchange = {{"mode", "CW"}, {"stx_string", "0042"}};
  auto with = [&](AdifRecord r) {
    r.insert(exchange.begin(), exchange.end());
    return r;
  };
  const std::vector<AdifRecord> expected = {
      with({{"call", "DL1ABC"}, {"qso_date", "19981221"}, {"time_on", "1234"}, {"band", "20m"}, {"rst_sent", "599"},
            {"rst_rcvd", "599"}, {"stx", "1"}, {"srx", "7"}, {"srx_string", "0123"}}),
      with({{"call", "YU1ABCDEFGHIJK"}, {"qso_date", "20000101"}, {"time_on", "2359"}, {"band", "160m"},
            {"rst_sent", "59"}, {"rst_rcvd", "599"}, {"stx", "2"}, {"srx", "7"}, {"srx_string", "0123"}}),
      with({{"call", "DL1ABCDEFGHI"}, {"qso_date", "19911231"}, {"time_on", "0000"}, {"band", "10m"},
            {"freq", "28.025"}, {"rst_sent", "599"}, {"rst_rcvd", "339"}, {"stx", "3"}, {"srx_string", "0123"}}),
      with({{"call", "OH2BH"}, {"qso_date", "19981221"}, {"time_on", "1234"}, {"band", "80m"}, {"rst_sent", "599"},
            {"rst_rcvd", "599"}, {"stx", "4"}, {"srx", "7"}}),
  };
  EXPECT_EQ(records, expected);
  EXPECT_NE(text.find("<call:14>YU1ABCDEFGHIJK "), std::string::npos);
  EXPECT_NE(text.find("<band:4>160m "), std::string::npos);
  EXPECT_EQ(text.find("9A1A"), std::string::npos) << "a cancelled contact is left out";
}

}  // namespace
}  // namespace zk
