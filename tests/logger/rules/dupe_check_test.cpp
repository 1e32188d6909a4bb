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

TEST(NormalizeCall, DropsSuffixesAndJoinsShortPrefixes) {
  const std::pair<const char*, const char*> cases[] = {
      {"OK1ABC/P", "OK1ABC"},       {"OK1ABC/QRP", "OK1ABC"},  {"DL/OK1ABC", "DLOK1ABC"},
      {"DL/OK1ABC/P", "DLOK1ABC"},  {"W/K1AB", "WK1AB"},       {"PA0/ON4ABC", "PA0ON4ABC"},
      {"3DA0/AB", "3DA0"},          {"/OK1ABC", "/OK1ABC"},    {"DL//X", "DLX"},
      {"OK1ABC", "OK1ABC"},         {"", ""},                  {"/", "/"},
      {"OK1ABCDEFGHIJK/P", "OK1ABCDEFGHIJK"},
  };
  for (const auto& [call, expected] : cases) EXPECT_EQ(NormalizeCall(call), expected) << call;
}

TEST(NormalizeCall, PortableSuffixesGoWhateverTheCallsLength) {
  // Calls of 3 to 6 characters, alone, with each portable suffix, behind a
  // prefix, and with both: the suffix goes, the prefix is joined.
  for (const std::string call : {"K1A", "K1AB", "OK1AB", "OK1ABC"}) {
    EXPECT_EQ(NormalizeCall(call), call);
    EXPECT_EQ(NormalizeCall("DL/" + call), "DL" + call);
    for (const std::string suffix : {"/P", "/M", "/QRP", "/7"}) {
      EXPECT_EQ(NormalizeCall(call + suffix), call) << call + suffix;
      EXPECT_EQ(NormalizeCall("DL/" + call + suffix), "DL" + call) << "DL/" + call + suffix;
    }
  }
  // Only those suffixes: any other text behind a short call is joined as a
  // prefix is, and a "/" in front of nothing stays.
  const std::pair<const char*, const char*> cases[] = {
      {"K1A/AB", "K1AAB"}, {"K1A/PP", "K1APP"}, {"K1A/17", "K1A17"}, {"/P", "/P"}, {"K1A/P/QRP", "K1A"},
  };
  for (const auto& [call, expected] : cases) EXPECT_EQ(NormalizeCall(call), expected) << call;
}

}  // namespace
}  // namespace zk
