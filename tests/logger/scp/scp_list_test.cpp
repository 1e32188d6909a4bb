// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/scp/scp_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zk {
namespace {

using Calls = std::vector<std::string_view>;

TEST(ScpList, LinesBecomeCalls) {
  struct Case {
    std::string bytes;
    Calls calls;
  };
  const Case cases[] = {
      {"DL1ABC\nOK1XYZ\n", {"DL1ABC", "OK1XYZ"}},
      {"DL1ABC\r\nOK1XYZ", {"DL1ABC", "OK1XYZ"}},  // CR LF, last line without an end
      {"# Release 2023\n#DL1ABC\n\n   \nK1AB\n", {"K1AB"}},
      {"  dl1abc \t\n\tok/dl1x\r\n", {"DL1ABC", "OK/DL1X"}},
      // Anything but letters, digits and '/' makes a line no call.
      {"DL-1ABC\nDL1 ABC\nDL1ABC.\n\xC4" "DL1\nK1AB\n", {"K1AB"}},
      // Longer than the call field holds.
      {"OK1ABCDEFGHIJKL\nOK1ABCDEFGHIJK\n", {"OK1ABCDEFGHIJK"}},
      // CR alone ends a line too, in a file of its own or beside the others.
      {"DL1ABC\rOK1XYZ\r", {"DL1ABC", "OK1XYZ"}},
      {"DL1ABC\rOK1XYZ\nK1AB\r\n\r\nOH2BH", {"DL1ABC", "OK1XYZ", "K1AB", "OH2BH"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    const ScpList list = ParseScpList(c.bytes);
    EXPECT_EQ(list.Calls(), c.calls) << c.bytes;
    EXPECT_EQ(list.damage, ScpDamage::none) << c.bytes;
  }
}

TEST(ScpList, DamageEndsTheListWhereItBegins) {
  struct Case {
    std::string bytes;
    Calls calls;
    ScpDamage damage;
  };
  const Case cases[] = {
      {std::string("K1AB\nDL1A\0BC\nOK1XYZ\n", 20), {"K1AB"}, ScpDamage::binary},
      {"K1AB\n\x7F\x45LF\nOK1XYZ\n", {"K1AB"}, ScpDamage::binary},
      // A Ctrl-Z is damage as any control byte is: the list is no DOS text.
      {"K1AB\r\n\x1A" "DL1ABC\r\n", {"K1AB"}, ScpDamage::binary},
      {"K1AB\r\nDL1ABC\r\n\x1A", {"K1AB", "DL1ABC"}, ScpDamage::binary},
      {"K1AB\n#" + std::string(254, 'x') + "\r\nOK1XYZ\n", {"K1AB", "OK1XYZ"}, ScpDamage::none},
      {"K1AB\n#" + std::string(255, 'x') + "\nOK1XYZ\n", {"K1AB"}, ScpDamage::long_line},
  };
  for (const Case& c : cases) {
    const ScpList list = ParseScpList(c.bytes);
    EXPECT_EQ(list.Calls(), c.calls) << c.bytes.substr(0, 20);
    EXPECT_EQ(list.damage, c.damage) << c.bytes.substr(0, 20);
  }
}

TEST(ScpList, AtMostFiveHundredThousandLines) {
  std::string bytes;
  // CR LF ends one line, not two.
  for (std::size_t i = 0; i < scp_max_lines - 1; ++i) bytes += "#\r\n";
  bytes += "K1AB\n";
  ScpList list = ParseScpList(bytes);
  EXPECT_EQ(list.Calls(), Calls{"K1AB"});
  EXPECT_EQ(list.damage, ScpDamage::none);
  list = ParseScpList(bytes + "DL1ABC\n");
  EXPECT_EQ(list.Calls(), Calls{"K1AB"});
  EXPECT_EQ(list.damage, ScpDamage::too_many_lines);
}

}  // namespace
}  // namespace zk
