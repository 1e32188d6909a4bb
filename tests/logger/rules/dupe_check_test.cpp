// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/rules/dupe_check.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "logger/scp/scp_list.h"
#include "tests/logger/rules/rules_fixture.h"

namespace zk {
namespace {

using test::RulesData;

TEST(NormalizeCall, DropsSuffixesAndJoinsPrefixes) {
  const std::pair<const char*, const char*> cases[] = {
      {"OK1ABC/P", "OK1ABC"},       {"OK1ABC/QRP", "OK1ABC"},  {"DL/OK1ABC", "DLOK1ABC"},
      {"DL/OK1ABC/P", "DLOK1ABC"},  {"W/K1AB", "WK1AB"},       {"PA0/ON4ABC", "PA0ON4ABC"},
      {"VP2E/OK1ABC", "VP2EOK1ABC"}, {"/OK1ABC", "/OK1ABC"},   {"DL//X", "DLX"},
      {"OK1ABC", "OK1ABC"},         {"", ""},                  {"/", "/"},
      {"OK1ABCDEFGHIJK/P", "OK1ABCDEFGHIJK"},
  };
  for (const auto& [call, expected] : cases) EXPECT_EQ(NormalizeCall(call), expected) << call;
}

TEST(NormalizeCall, TheSameSuffixesGoWhateverTheCallsLength) {
  // Calls of 3 to 6 characters, alone, with each portable suffix, behind a
  // prefix, and with both: the suffix goes, the prefix is joined.
  for (const std::string call : {"K1A", "K1AB", "OK1AB", "OK1ABC"}) {
    EXPECT_EQ(NormalizeCall(call), call);
    EXPECT_EQ(NormalizeCall("DL/" + call), "DL" + call);
    for (const std::string suffix : {"/P", "/M", "/MM", "/AM", "/QRP", "/A", "/B", "/7"}) {
      EXPECT_EQ(NormalizeCall(call + suffix), call) << call + suffix;
      EXPECT_EQ(NormalizeCall("DL/" + call + suffix), "DL" + call) << "DL/" + call + suffix;
    }
    // Any other text behind the call is joined, as a prefix is, at every length.
    for (const std::string other : {"AB", "PP", "17", "DL"})
      EXPECT_EQ(NormalizeCall(call + "/" + other), call + other) << call + "/" + other;
  }
  const std::pair<const char*, const char*> cases[] = {
      {"/P", "/P"}, {"K1A/P/QRP", "K1A"}, {"K1A/MM/7", "K1A"}, {"3DA0/AB", "3DA0AB"},
  };
  for (const auto& [call, expected] : cases) EXPECT_EQ(NormalizeCall(call), expected) << call;
}

}  // namespace
}  // namespace zk
