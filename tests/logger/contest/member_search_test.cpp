// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/contest/member_search.h"

#include <gtest/gtest.h>
#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/text_utils.h"
#include "logger/contest/info_area.h"
#include "platform/core/fatal.h"
#include "tests/logger/contest/rules_fixture.h"

namespace zk {
namespace {

using test::RulesFixture;

struct SearchTest : RulesFixture {
  std::vector<std::vector<std::string>> pages;  // the found window's rows at each key wait after the search text
  void Search(const std::string& text, std::initializer_list<KeyCode> keys_after) {
    typed.typed = 0;
    for (char c : text) Keys({static_cast<KeyCode>(static_cast<std::uint8_t>(c))});
    Keys({key_enter});
    Keys(keys_after);
    typed.before_key = [this, typed_text = text.size() + 1](int key_index) {
      if (key_index < static_cast<int>(typed_text)) return;
      std::vector<std::string> rows;
      for (int row = 3; row <= 24; ++row) rows.push_back(Row(row, 51, 78));
      pages.push_back(rows);
    };
    SearchMemberDb(console, popups, rules.members);
  }
};

TEST_F(SearchTest, ListsNumberedMatchesTwentyTwoAPage) {
  for (int i = 0; i < 30; ++i) rules.members.member_table.emplace_back("OK" + std::to_string(i) + "ABC");
  rules.members.member_table.emplace_back("DL1XYZ        ABC9");  // found in the number part too
  for (int i = 0; i < 10; ++i) rules.members.member_table.emplace_back("W" + std::to_string(i));
  Search("abc", {'x', 'y'});
  ASSERT_EQ(pages.size(), 2u);  // one page stop, then the final wait
  EXPECT_EQ(pages[0][0], PadRight("    1 OK0ABC", 28));
  EXPECT_EQ(pages[0][21], PadRight("   22 OK21ABC", 28));
  // After the page stop the list runs on, each line ended, so the window scrolls.
  EXPECT_EQ(pages[1][20], PadRight("   31 DL1XYZ        ABC9", 28));
  EXPECT_EQ(pages[1][19], PadRight("   30 OK29ABC", 28));
  EXPECT_EQ(pages[1][21], std::string(28, ' '));
  EXPECT_TRUE(popups.Empty());
  EXPECT_EQ(Row(3, 51, 78), std::string(28, ' '));  // the screen under the pop-ups is back
}

TEST_F(SearchTest, EscAtAPageStopEndsTheList) {
  for (int i = 0; i < 50; ++i) rules.members.member_table.emplace_back("OK" + std::to_string(i) + "ABC");
  Search("ABC", {key_esc, 'x'});
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[1][21], std::string(28, ' '));  // the line feed after the stop, nothing more
  EXPECT_EQ(pages[1][20], PadRight("   22 OK21ABC", 28));
}

TEST_F(SearchTest, NothingFound) {
  const std::pair<std::string, bool> cases[] = {{"QQQ", true}, {"", true}, {"OK", false}};
  for (const auto& [text, with_table] : cases) {
    rules.members.member_table.clear();
    if (with_table) rules.members.member_table.emplace_back("DL1ABC        0123");
    pages.clear();
    Search(text, {'x'});
    ASSERT_EQ(pages.size(), 1u) << text;
    EXPECT_EQ(pages[0][0], PadRight("  Nothing found...", 28)) << text;
  }
}}  // namespace
}  // namespace zk
