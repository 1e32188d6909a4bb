// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/scp/scp_index.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zk {
namespace {

TEST(OneEditApart, ChangedAddedOrDropped) {
  struct Case {
    const char* a;
    const char* b;
    bool apart;
  };
  const Case cases[] = {
      {"DL1ABC", "DL1ABD", true},  {"DL1ABC", "XL1ABC", true},  {"DL1ABC", "DL1AB", true},
      {"DL1ABC", "L1ABC", true},   {"DL1ABC", "DL1AXBC", true}, {"DL1ABC", "DL1ABCX", true},
      {"DL1ABC", "DL1ABC", false}, {"DL1ABC", "DL1BAC", false}, {"DL1ABC", "DL1A", false},
      {"DL1ABC", "DX1ABD", false}, {"DL1ABC", "XDL1AB", false}, {"", "A", true},
      {"", "", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OneEditApart(c.a, c.b), c.apart) << c.a << " " << c.b;
    EXPECT_EQ(OneEditApart(c.b, c.a), c.apart) << c.b << " " << c.a;
  }
}

TEST(ScpIndex, EachCallOnceInFileOrder) {
  const ScpIndex index({"DL1ABC", "K1AB", "DL1ABC", "OK1XYZ", "K1AB"});
  ASSERT_EQ(index.size(), 3u);
  EXPECT_EQ(index.Call(0), "DL1ABC");
  EXPECT_EQ(index.Call(1), "K1AB");
  EXPECT_EQ(index.Call(2), "OK1XYZ");
  EXPECT_EQ(index.Containing("1AB"), (std::vector<std::uint32_t>{0, 1}));
  EXPECT_GT(index.MemoryBytes(), 0u);
  // What the pair lists cannot hold is left out.
  EXPECT_EQ(ScpIndex({"DL-1AB", "", std::string(33, 'A'), "K", "-", std::string(32, 'A')}).size(), 2u);
  const ScpIndex none;
  EXPECT_TRUE(none.empty());
  EXPECT_TRUE(none.Containing("DL").empty());
  EXPECT_TRUE(none.OneAway("DL1ABC").empty());
}

// Calls of few characters, so that many are near each other.
std::vector<std::string> CrowdedCalls(std::size_t count) {
  std::uint32_t seed = 12345;
  auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  const std::string alphabet = "AB1/K";
  std::vector<std::string> calls;
  for (std::size_t i = 0; i < count; ++i) {
    std::string call;
    const std::size_t length = 3 + next() % 6;
    for (std::size_t k = 0; k < length; ++k) call += alphabet[next() % alphabet.size()];
    calls.push_back(call);
  }
  return calls;
}

TEST(ScpIndex, FindsWhatAComparisonWithEveryCallFinds) {
  const std::vector<std::string> calls = CrowdedCalls(3000);
  const ScpIndex index(std::vector<std::string_view>(calls.begin(), calls.end()));
  std::vector<std::string> texts = {"A", "AA", "KK", "/", "AB1/", "X", "AX", "AB1X", "ABCDE", "KKKKKKKK"};
  for (std::size_t i = 0; i < 300; ++i) {
    std::string t = calls[i * 7 % calls.size()];
    // Cut, changed, lengthened and shortened forms of real calls.
    if (i % 4 == 0) t = t.substr(i % 3);
    if (i % 4 == 1) t[i % t.size()] = "AB1/KZ"[i % 6];
    if (i % 4 == 2) t.insert(i % t.size(), 1, "AB1/K"[i % 5]);
    if (i % 4 == 3 && t.size() > 1) t.erase(i % t.size(), 1);
    texts.push_back(t);
  }
  std::size_t found_containing = 0, found_one_away = 0;
  for (const std::string& text : texts) {
    std::vector<std::uint32_t> containing, one_away;
    for (std::uint32_t id = 0; id < index.size(); ++id) {
      if (index.Call(id).find(text) != std::string_view::npos) containing.push_back(id);
      if (OneEditApart(text, index.Call(id))) one_away.push_back(id);
    }
    EXPECT_EQ(index.Containing(text), containing) << text;
    EXPECT_EQ(index.OneAway(text), one_away) << text;
    found_containing += containing.size();
    found_one_away += one_away.size();
  }
  // The texts are near enough to the calls to find many.
  EXPECT_GT(found_containing, 1000u);
  EXPECT_GT(found_one_away, 1000u);
}

}  // namespace
}  // namespace zk
