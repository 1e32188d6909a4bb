#include "logger/exports/adif_file.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <vector>

#include "platform/linux/files.h"
#include "tests/logger/rules/report_test_support.h"

namespace zk {
namespace {

using test::Contact;

const DateTime today{2026, 3, 7, 10, 0, 0, 0, 6};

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

TEST(Adif, HeaderAndTwoLinesPerContactWithTheMode) {
  QsoLog log = test::LogOf(1);
  EXPECT_EQ(AdifText(log, "YU7ZZ", today),
            "Export from Zekavonikas ver 1.2\xE1 *** YU7ZZ *** 070326 <eoh>\r\n"
            "<call:6>DL1ABC <qso_date:8:d>19981221 <time_on:4>1234 <band:3>20m \r\n"
            "<rst_sent:3>599 <rst_rcvd:3>599 <mode:2>CW <eor>\r\n");
  EXPECT_EQ(AdifText(test::EmptyLog(), "YU7ZZ", today),
            "Export from Zekavonikas ver 1.2\xE1 *** YU7ZZ *** 070326 <eoh>\r\n");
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
}

TEST(Adif, IndependentReaderFindsEveryContactWithItsFields) {
  QsoLog log = test::EmptyLog();
  test::Add(log, {});
  test::Add(log, {.call = "YU1ABCDEFGHIJK", .date = "010100", .time = "2359", .band = 1, .rst_sent = "5 9"});
  test::Add(log, {.call = "DL1ABCDEFGHI", .date = "311291", .time = "0000", .band = 6, .rst_rcvd = "339"});
  test::Add(log, {.call = "OH2 BH", .band = 2});
  test::Add(log, {.call = "9A1A", .band = 6});
  log.Slot(5).qso_nr = cancelled_mark;

  const std::vector<AdifRecord> records = ParseAdif(AdifText(log, "YU7ZZ", today));
  ASSERT_EQ(records.size(), 4u);
  const std::vector<AdifRecord> expected = {
      {{"call", "DL1ABC"}, {"qso_date", "19981221"}, {"time_on", "1234"}, {"band", "20m"},
       {"rst_sent", "599"}, {"rst_rcvd", "599"}, {"mode", "CW"}},
      {{"call", "YU1ABCDEFGHI"}, {"qso_date", "20000101"}, {"time_on", "2359"}, {"band", "160m"},
       {"rst_sent", "59"}, {"rst_rcvd", "599"}, {"mode", "CW"}},
      {{"call", "DL1ABCDEFGHI"}, {"qso_date", "19911231"}, {"time_on", "0000"}, {"band", "10m"},
       {"rst_sent", "599"}, {"rst_rcvd", "339"}, {"mode", "CW"}},
      {{"call", "OH2BH"}, {"qso_date", "19981221"}, {"time_on", "1234"}, {"band", "80m"},
       {"rst_sent", "599"}, {"rst_rcvd", "599"}, {"mode", "CW"}},
  };
  EXPECT_EQ(records, expected);
  EXPECT_NE(AdifText(log, "YU7ZZ", today).find("<call:12>YU1ABCDEFGHI "), std::string::npos);
  EXPECT_NE(AdifText(log, "YU7ZZ", today).find("<band:4>160m "), std::string::npos);
  EXPECT_EQ(AdifText(log, "YU7ZZ", today).find("9A1A"), std::string::npos) << "a cancelled contact is left out";
}

}  // namespace
}  // namespace zk
