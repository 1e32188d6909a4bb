#include "logger/rules/report_exports.h"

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
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[0], "12/21/98 1234    1 20  CW   DL1ABC         599");
  EXPECT_EQ(lines[1], "01/05/03 0007    2 160 CW   OH2BH          599");
  EXPECT_EQ(lines[2], "01/05/03 0007    3 160 CW   OH2BH          599") << "a cancelled contact is written too";
  EXPECT_EQ(lines[11], "12/21/98 1234   12 80  CW   YU1ABCDEFGHIJK 57");
  EXPECT_EQ(text.size(), 12 * (46 + 2) - 1u) << "only the short report makes a line shorter";
}

TEST(ResultFile, EmptyLogGivesEmptyFile) { EXPECT_EQ(ResultFileText(test::EmptyLog()), ""); }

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
  log.Slot(2).qso_nr = cancelled_mark;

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
}

TEST(ReportFiles, ReplaceTheContestsFilesAndKeepTheOldOneOnFailure) {
  test::ScratchFolder folder;
  QsoLog log = test::LogOf(2);
  ReplaceFile("ZKV26.RES", "old result");
  WriteResultFile(log, "ZKV26");
  EXPECT_EQ(ReadWholeFile("ZKV26.RES"), ResultFileText(log));
  ExportAdif(log, "YU7ZZ", "ZKV26", today);
  EXPECT_EQ(ReadWholeFile("ZKV26.ADI"), AdifText(log, "YU7ZZ", today));

  // The temporary file cannot be made: the program would end, the old file stays.
  std::filesystem::create_directory("ZKV26.ADI.$$$");
  EXPECT_THROW(ExportAdif(test::LogOf(5), "YU7ZZ", "ZKV26", today), FatalErrorThrown);
  EXPECT_EQ(ReadWholeFile("ZKV26.ADI"), AdifText(log, "YU7ZZ", today));
}

}  // namespace
}  // namespace zk
