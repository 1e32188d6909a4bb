// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/exports/cabrillo_file.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "platform/core/version.h"
#include "tests/logger/exports/export_fixture.h"

namespace zk {
namespace {

const ContactFrequencies no_rig;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t from = 0, end; (end = text.find("\r\n", from)) != std::string::npos; from = end + 2)
    lines.push_back(text.substr(from, end - from));
  return lines;
}

std::vector<std::string> QsoLines(const std::string& text) {
  std::vector<std::string> qso;
  for (const std::string& line : Lines(text))
    if (line.starts_with("QSO: ")) qso.push_back(line);
  return qso;
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The header line of a tag, or "" when the file has none.
std::string TagLine(const std::string& text, std::string_view tag) {
  for (const std::string& line : Lines(text))
    if (line.starts_with(std::string(tag) + ": ")) return line;
  return "";
}

TEST(Cabrillo, SmallContestByteForByte) {
  const test::SmallContest contest;
  const CabrilloExport cabrillo = CabrilloText(contest.log, contest.frequencies, contest.params, 120);
  EXPECT_EQ(cabrillo.contacts_replaced, 0);
  EXPECT_EQ(cabrillo.bytes,
            "START-OF-LOG: 3.0\r\n"
            "CREATED-BY: zkv-logger " + std::string(program_version) + "\r\n"
            "CONTEST: ZEKAVONIKA-CW\r\n"
            "CALLSIGN: YU7ZZ\r\n"
            "CATEGORY-OPERATOR: SINGLE-OP\r\n"
            "CATEGORY-BAND: ALL\r\n"
            "CATEGORY-TRANSMITTER: ONE\r\n"
            "CATEGORY-MODE: CW\r\n"
            "CLAIMED-SCORE: 120\r\n"
            "OPERATORS: YU7ZZ\r\n"
            "NAME: PETAR\r\n"
            "ADDRESS: NOVI SAD\r\n"
            "SOAPBOX: ZKV MEMBER NR 0042\r\n"
            "QSO: 14000 CW 2026-03-07 1200 YU7ZZ         599 001    0042   DL1ABC        599 007    0123\r\n"
            "QSO: 14000 CW 2026-03-07 1201 YU7ZZ         599 002    0042   OK1AA         599 012    NM\r\n"
            "QSO: 14000 CW 2026-03-07 1202 YU7ZZ         599 003    0042   DL1ABC        599 015    0123\r\n"
            "QSO:  7012 CW 2026-03-07 1210 YU7ZZ         599 004    0042   OH2BH         599 0      NM\r\n"
            "QSO:  7000 CW 2026-03-07 1300 YU7ZZ         599 006    0042   DL1ABC        579 1234   0123\r\n"
            "QSO:  1800 CW 2026-03-07 1305 YU7ZZ         599 007    0042   9A1A          599 001    7\r\n"
            "END-OF-LOG:\r\n");
}

TEST(Cabrillo, StationWithoutMemberNumberOrOperator) {
  QsoLog log = test::EmptyLog();
  test::Add(log, {.member_nr = ""});
  ContestParams station;
  station.own_call = "YU7ZZ";
  const std::string text = CabrilloText(log, no_rig, station, 0).bytes;
  EXPECT_EQ(QsoLines(text),
            std::vector<std::string>{
                "QSO: 14000 CW 1998-12-21 1234 YU7ZZ         599 001    NM     DL1ABC        599 007    NM"});
  for (std::string_view tag : {"SOAPBOX", "NAME", "ADDRESS"}) EXPECT_EQ(TagLine(text, tag), "") << tag;
  EXPECT_EQ(TagLine(text, "OPERATORS"), "OPERATORS: YU7ZZ") << "the operators' calls are the station's own";
  EXPECT_EQ(TagLine(text, "CLAIMED-SCORE"), "CLAIMED-SCORE: 0");

  const std::string empty = CabrilloText(test::EmptyLog(), no_rig, station, 0).bytes;
  EXPECT_TRUE(QsoLines(empty).empty());
  EXPECT_TRUE(empty.starts_with("START-OF-LOG: 3.0\r\n"));
  EXPECT_TRUE(empty.ends_with("CATEGORY-MODE: CW\r\nCLAIMED-SCORE: 0\r\nOPERATORS: YU7ZZ\r\nEND-OF-LOG:\r\n"));
}

TEST(Cabrillo, OperatorsCarriesCallSignsAndTheNameGoesToName) {
  ContestParams station;
  station.own_call = "OK1XYZ";
  station.operator_name = "JAN NOVAK";
  const std::string text = CabrilloText(test::EmptyLog(), no_rig, station, 0).bytes;
  EXPECT_EQ(TagLine(text, "OPERATORS"), "OPERATORS: OK1XYZ");
  EXPECT_EQ(TagLine(text, "NAME"), "NAME: JAN NOVAK");
  // Without an own call there is no call to name: no OPERATORS line.
  station.own_call = "";
  EXPECT_EQ(TagLine(CabrilloText(test::EmptyLog(), no_rig, station, 0).bytes, "OPERATORS"), "");
}

TEST(Cabrillo, CategoriesOfTheForm) {
  struct Case {
    std::string_view category, bands, operators, band, transmitter, power;
  };
  // bands: the band of each contact; a '-' before it marks a cancelled contact.
  for (const Case& c : {
           Case{"SOSB", "4 4", "SINGLE-OP", "20M", "ONE", ""},
           Case{"SOSB", "1", "SINGLE-OP", "160M", "ONE", ""},
           Case{"SOSB", "6 4", "SINGLE-OP", "ALL", "ONE", ""},
           Case{"SOSB", "3 -2", "SINGLE-OP", "40M", "ONE", ""},
           Case{"SOSB", "", "SINGLE-OP", "ALL", "ONE", ""},
           Case{"SOMB SINGLE-TX", "4", "SINGLE-OP", "ALL", "ONE", ""},
           Case{"SOMB MULTI-TX", "4", "SINGLE-OP", "ALL", "UNLIMITED", ""},
           Case{"SOMB QRP", "4", "SINGLE-OP", "ALL", "ONE", "QRP"},
           Case{"MOMB SINGLE-TX", "4", "MULTI-OP", "ALL", "ONE", ""},
           Case{"MOMB MULTI-TX", "4 5", "MULTI-OP", "ALL", "UNLIMITED", ""},
           Case{"SOMB QRP  ", "4", "SINGLE-OP", "ALL", "ONE", "QRP"},
           Case{"", "4", "SINGLE-OP", "ALL", "ONE", ""},
           Case{"ANYTHING", "4", "SINGLE-OP", "ALL", "ONE", ""},
       }) {
    QsoLog log = test::EmptyLog();
    for (const std::string& band : Words(std::string(c.bands))) {
      test::Add(log, {.band = std::abs(std::stoi(band))});
      if (band[0] == '-') log.Slot(log.next_qso - 1).qso_nr = cancelled_mark;
    }
    ContestParams station;
    station.category = c.category;
    const std::string text = CabrilloText(log, no_rig, station, 0).bytes;
    const std::string what = std::string(c.category) + " with bands " + std::string(c.bands);
    EXPECT_EQ(TagLine(text, "CATEGORY-OPERATOR"), "CATEGORY-OPERATOR: " + std::string(c.operators)) << what;
    EXPECT_EQ(TagLine(text, "CATEGORY-BAND"), "CATEGORY-BAND: " + std::string(c.band)) << what;
    EXPECT_EQ(TagLine(text, "CATEGORY-TRANSMITTER"), "CATEGORY-TRANSMITTER: " + std::string(c.transmitter)) << what;
    // The form asks for no power: only a QRP category claims one.
    EXPECT_EQ(TagLine(text, "CATEGORY-POWER"), c.power.empty() ? "" : "CATEGORY-POWER: " + std::string(c.power))
        << what;
    EXPECT_EQ(TagLine(text, "CATEGORY-MODE"), "CATEGORY-MODE: CW") << what;
  }
}

TEST(Cabrillo, FrequencyIsTheBandsLowerEdgeUnlessRigControlGaveOne) {
  QsoLog log = test::EmptyLog();
  for (int band = 1; band <= band_count; ++band) test::Add(log, {.band = band});
  test::Add(log, {.band = 5});
  test::Add(log, {.band = 6});
  ContactFrequencies rig;
  rig.Set(7, 21'074'999);  // kHz are whole: the Hz are dropped
  rig.Set(8, 21'074'000);  // on 15 m, but contact 8 is on 10 m
  std::vector<std::string> frequencies;
  for (const std::string& line : QsoLines(CabrilloText(log, rig, ContestParams{}, 0).bytes))
    frequencies.push_back(line.substr(5, 5));
  EXPECT_EQ(frequencies,
            (std::vector<std::string>{" 1800", " 3500", " 7000", "14000", "21000", "28000", "21074", "28000"}));
}

TEST(Cabrillo, CharactersALineCannotHoldAreReplacedAndCounted) {
  QsoLog log = test::EmptyLog();
  test::Add(log, {.call = "OH2 BH"});             // a blank would split the call field
  test::Add(log, {.call = "DL1\x9A" "BC"});       // CP437 from the notebook
  test::Add(log, {.call = "OK1AA"});
  test::Add(log, {.call = "", .member_nr = "1\t2"});  // nothing copied into the call
  test::Add(log, {.call = "\x01\xFE", .band = 3});
  log.Slot(5).qso_nr = cancelled_mark;  // left out, so not counted
  ContestParams station;
  station.own_call = "YU7ZZ";
  station.operator_name = "J\x94RG \x01";
  station.home_address = "M\x81NCHEN";
  const CabrilloExport cabrillo = CabrilloText(log, no_rig, station, 0);
  EXPECT_EQ(cabrillo.contacts_replaced, 3);
  for (char c : cabrillo.bytes)
    EXPECT_TRUE((c >= ' ' && c <= '~') || c == '\r' || c == '\n') << "byte " << int(static_cast<unsigned char>(c));
  const std::vector<std::string> qso = QsoLines(cabrillo.bytes);
  ASSERT_EQ(qso.size(), 4u);
  std::vector<std::string> calls, members;
  for (const std::string& line : qso) {
    const std::vector<std::string> words = Words(line);
    ASSERT_EQ(words.size(), 13u) << line;
    calls.push_back(words[9]);
    members.push_back(words[12]);
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"OH2?BH", "DL1?BC", "OK1AA", "?"}));
  EXPECT_EQ(members, (std::vector<std::string>{"0123", "0123", "0123", "1?2"}));
  EXPECT_EQ(TagLine(cabrillo.bytes, "NAME"), "NAME: J?RG ?");
  EXPECT_EQ(TagLine(cabrillo.bytes, "ADDRESS"), "ADDRESS: M?NCHEN");

  // The station's own call is in every line: each one counts.
  station.own_call = "YU7\x9AZ";
  const CabrilloExport own = CabrilloText(log, no_rig, station, 0);
  EXPECT_EQ(own.contacts_replaced, 4);
  EXPECT_EQ(TagLine(own.bytes, "CALLSIGN"), "CALLSIGN: YU7?Z");
}

}  // namespace
}  // namespace zk
