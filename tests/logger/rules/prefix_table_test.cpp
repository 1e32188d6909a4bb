// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/rules/prefix_table.h"

#include <gtest/gtest.h>

#include "platform/core/fatal.h"

namespace zk {
namespace {

const std::string two_countries = "1 DL    ,DA,DB,DL,\r\n3 K     ,K,N,W,\r\n";

TEST(PrefixTable, LongestListedLeadingPartDecides) {
  const PrefixTable t = ParseCountryFile(two_countries + "0 UA    ,UA,\r\n3 UA9   ,UA9,\r\n1 DJ    ,DL,\r\n");
  struct Case {
    const char* call;
    const char* main_prefix;
    int points;
    bool found;
  } cases[] = {
      {"DL1ABC", "DL   ", 1, true},   {"N5XY", "K    ", 3, true},    {"DF1XX", "", 0, false},
      {"UA9ABC", "UA9  ", 3, true},   {"UA3ABC", "UA   ", 0, true},   {"DL/OK1ABC", "DL   ", 1, true},
      {"W", "K    ", 3, true},        {"", "", 0, false},            {"ABCDEFGHIJKLMNOPQ", "", 0, false},
  };
  for (const Case& c : cases) {
    const PrefixResult r = ResolveCall(t, c.call);
    EXPECT_EQ(r.main_prefix, c.main_prefix) << c.call;
    EXPECT_EQ(r.points, c.points) << c.call;
    EXPECT_EQ(r.found, c.found) << c.call;
  }
}

TEST(PrefixTable, LineKindsAndLimits) {
  const PrefixTable t = ParseCountryFile(
      "#1 DL    ,DA,\r\n"        // comment
      "1 DL    ,\r\n"            // nine characters: no prefix
      "4 XX    ,XA,\r\n"         // not a points digit
      "\r\n"
      "2 OH    ,OH,ABCDEFGHIJKL,\n"  // LF alone; a long prefix keeps 9 characters
      "! OH\r\n"
      "!\r\n"
      "3 ZL    ,ZL,\r\n");
  ASSERT_EQ(t.prefix_count(), 3);
  EXPECT_EQ(t.entries[0].prefix, "OH");
  EXPECT_EQ(t.entries[0].points, '2');
  EXPECT_EQ(t.entries[1].prefix, "ABCDEFGHI");
  EXPECT_EQ(t.entries[2].main_prefix, "ZL   ");
  ASSERT_EQ(t.region_count(), 2);
  EXPECT_EQ(t.region_prefixes[0], "OH   ");
  EXPECT_EQ(t.region_prefixes[1], "     ");
  EXPECT_TRUE(ResolveCall(t, "ZL1AB").found);  // the last prefix of the file
}

TEST(PrefixTable, FirstListingInFileOrderWins) {
  const PrefixTable t = ParseCountryFile("1 DL    ,DL,\r\n3 XX    ,DL,DLX,\r\n");
  EXPECT_EQ(ResolveCall(t, "DL1A").main_prefix, "DL   ");
  EXPECT_EQ(ResolveCall(t, "DLX1").main_prefix, "XX   ");
  EXPECT_EQ(t.prefix_count(), 3);  // the repeated prefix is still held
}

TEST(PrefixTable, IndexGivesTheScanResultOnManyPrefixes) {
  // Far more than 3500 prefixes, some listed twice; a plain scan decides what the index must give.
  std::string text;
  for (int i = 0; i < 9000; ++i) {
    const std::string p = "P" + std::to_string(i % 6000);
    text += std::to_string(i % 4) + " M" + std::to_string(i % 97) + std::string(4 - std::to_string(i % 97).size(), ' ') +
            ",," + p + ",\r\n";
  }
  const PrefixTable t = ParseCountryFile(text);
  ASSERT_EQ(t.prefix_count(), 9000);
  auto scan = [&](std::string s) {
    while (!s.empty()) {
      for (const PrefixEntry& e : t.entries)
        if (e.prefix == s) return e.main_prefix.str();
      s.pop_back();
    }
    return std::string();
  };
  for (const char* call : {"P5999ABC", "P12", "P7000", "P1", "Q1", "P59991"})
    EXPECT_EQ(ResolveCall(t, call).main_prefix.str(), scan(call)) << call;
}

TEST(PrefixTable, TextAfterTheLastCommaStartsTheNextLinesFirstPrefix) {
  const PrefixTable t = ParseCountryFile("1 DL    ,DA,D\r\n1 OK    ,K,\r\n");
  ASSERT_EQ(t.prefix_count(), 2);
  EXPECT_EQ(t.entries[1].prefix, "DK");
  EXPECT_EQ(t.entries[1].main_prefix, "OK   ");
}

TEST(PrefixTable, BinaryOrEmptyFileLoadsFewOrNone) {
  EXPECT_EQ(ParseCountryFile("").prefix_count(), 0);
  std::string binary;
  for (int i = 0; i < 4096; ++i) binary.push_back(static_cast<char>((i * 37) & 0xFF));
  const PrefixTable t = ParseCountryFile(binary);
  for (const PrefixEntry& e : t.entries) EXPECT_LE(e.prefix.size(), 9u);
  EXPECT_FALSE(ResolveCall(ParseCountryFile(""), "DL1ABC").found);
}

}  // namespace
}  // namespace zk
