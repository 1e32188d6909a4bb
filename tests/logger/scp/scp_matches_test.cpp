// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/scp/scp_matches.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "logger/scp/scp_list.h"

namespace zk {
namespace {

// The hand-made list: ten calls (one listed twice, one in lower case, one
// with blanks around it, two lines that are no calls), then T7QA .. T7QZ.
ScpIndex HandMadeList() {
  std::ifstream in(std::string(TEST_DATA_DIR) + "/scp/MASTER.SCP", std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(in), {});
  const ScpList list = ParseScpList(bytes);
  EXPECT_EQ(list.damage, ScpDamage::none);
  return ScpIndex(list.Calls());
}

std::vector<std::string> Shown(const ScpPlaces& places) { return {places.calls.begin(), places.calls.end()}; }

std::vector<std::string> T7Q(char from, char to) {
  std::vector<std::string> calls;
  for (char c = from; c <= to; ++c) calls.push_back(std::string("T7Q") + c);
  return calls;
}

TEST(ScpMatches, ListAndOrderForTypedTexts) {
  const ScpIndex index = HandMadeList();
  using Kind = ScpPlaces::Kind;
  struct Case {
    const char* typed;
    Kind kind;
    std::vector<std::string> shown;
    std::size_t more;
  };
  const Case cases[] = {
      // Begins-with first, then contains, each in the file's order.
      {"AB", Kind::partial, {"AB1CD", "OK1ABC", "DL1ABC", "K1ABC", "W1AB", "DL1AB", "OK1AB/P", "ON4ABC", "G4ABD", "OK2ABCD"}, 0},
      {"DL1AB", Kind::partial, {"DL1ABC", "DL1AB"}, 0},
      {"1AB", Kind::partial, {"OK1ABC", "DL1ABC", "K1ABC", "W1AB", "DL1AB", "OK1AB/P"}, 0},
      {"OK", Kind::partial, {"OK1ABC", "OK1AB/P", "OK2ABCD"}, 0},
      {"ABC", Kind::partial, {"OK1ABC", "DL1ABC", "K1ABC", "ON4ABC", "OK2ABCD"}, 0},
      {"B/P", Kind::partial, {"OK1AB/P"}, 0},
      {"K1ABC", Kind::partial, {"K1ABC", "OK1ABC"}, 0},
      // Below two characters the list is not asked.
      {"A", Kind::none, {}, 0},
      {"", Kind::none, {}, 0},
      // Lines that are no calls were skipped.
      {"1XY", Kind::none, {}, 0},
      {"NOT", Kind::none, {}, 0},
      // Nothing contains the text, and nothing is one character away.
      {"XYZQ", Kind::busted, {}, 0},
      // Three characters are too few for busted calls.
      {"K1X", Kind::none, {}, 0},
      // One away: a letter changed, added (the typed text lacks it) or dropped.
      {"K1ABX", Kind::busted, {"K1ABC"}, 0},
      {"G4ABE", Kind::busted, {"G4ABD"}, 0},
      {"ON4AC", Kind::busted, {"ON4ABC"}, 0},
      {"OK1AC", Kind::busted, {"OK1ABC"}, 0},
      {"W1ABX", Kind::busted, {"W1AB"}, 0},
      {"DL1ABX", Kind::busted, {"DL1ABC", "DL1AB"}, 0},
      {"T7QAA", Kind::busted, {"T7QA"}, 0},
      // More matches than places: the last place counts the rest.
      {"T7Q", Kind::partial, T7Q('A', 'W'), 3},
      {"7Q", Kind::partial, T7Q('A', 'W'), 3},
      {"T7QZ", Kind::partial, {"T7QZ"}, 0},
  };
  for (const Case& c : cases) {
    const ScpPlaces found = ScpMatchesFor(index, c.typed, {}, 24);
    EXPECT_EQ(found.kind, c.kind) << c.typed;
    EXPECT_EQ(Shown(found), c.shown) << c.typed;
    EXPECT_EQ(found.more, c.more) << c.typed;
  }
}

TEST(ScpMatches, CallsAlreadyListedAreLeftOutAndNotCounted) {
  const ScpIndex index = HandMadeList();
  // The log listed two calls that begin with T7Q (one the list does not know)
  // and took two places.
  const std::vector<std::string_view> listed = {"T7QB", "T7Q9"};
  ScpPlaces found = ScpMatchesFor(index, "T7Q", listed, 22);
  std::vector<std::string> want = T7Q('C', 'V');
  want.insert(want.begin(), "T7QA");
  EXPECT_EQ(Shown(found), want);
  EXPECT_EQ(found.more, 4u);  // 25 left to show in 22 places: 21 and "+4"

  // Exactly as many matches as places: all of them, no count.
  found = ScpMatchesFor(index, "T7Q", {}, 26);
  EXPECT_EQ(Shown(found), T7Q('A', 'Z'));
  EXPECT_EQ(found.more, 0u);
  // One place only: the count of them all.
  found = ScpMatchesFor(index, "T7Q", {}, 1);
  EXPECT_TRUE(found.calls.empty());
  EXPECT_EQ(found.more, 26u);
  // No place: nothing is looked for.
  EXPECT_EQ(ScpMatchesFor(index, "T7Q", {}, 0).kind, ScpPlaces::Kind::none);

  // A listed call that the list holds is a match: no busted calls are looked for.
  found = ScpMatchesFor(index, "W1AB", {"W1AB"}, 23);
  EXPECT_EQ(found.kind, ScpPlaces::Kind::partial);
  EXPECT_TRUE(found.calls.empty());
}

}  // namespace
}  // namespace zk
