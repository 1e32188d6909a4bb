// SPDX-License-Identifier: GPL-3.0-or-later
#include "ctyconv/cty_layout.h"

#include <gtest/gtest.h>

#include "ctyconv/cty_lines.h"
#include "cty_test_lines.h"

namespace zk {
namespace {

using test::CountryLine;

TEST(SplitLines, CrLfAndCrAloneEndALineAndEmptyLinesKeepTheirNumbers) {
  const std::vector<std::string_view> expected = {"a", "", "b", "c", "d"};
  EXPECT_EQ(SplitLines("a\r\n\r\nb\r\nc\r\nd"), expected);
  EXPECT_EQ(SplitLines("a\n\nb\nc\nd\n"), expected);
  EXPECT_EQ(SplitLines("a\r\rb\rc\rd\r"), expected);
  EXPECT_EQ(SplitLines("a\r\n\rb\nc\r\nd\n"), expected);
  EXPECT_EQ(SplitLines("a\r\r\nb"), (std::vector<std::string_view>{"a", "", "b"}));
  EXPECT_TRUE(SplitLines("").empty());
  EXPECT_EQ(SplitLines("\n"), std::vector<std::string_view>{""});
  EXPECT_EQ(SplitLines("\r"), std::vector<std::string_view>{""});
}

struct LayoutCase {
  const char* what;
  std::string line;
  bool error;
};

TEST(HasLayoutError, JudgesEachKindOfLine) {
  const LayoutCase cases[] = {
      {"European country", CountryLine("Testland:", "EU:", "TL:"), false},
      {"Asian country", CountryLine("Testland:", "AS:", "TL:"), false},
      {"every continent of the list", CountryLine("X:", "OC:", "X:"), false},
      {"unknown continent", CountryLine("Testland:", "XX:", "TL:"), true},
      {"continent without its colon", CountryLine("Testland:", "EU ", "TL:"), true},
      {"colon missing in column 29", [] { auto l = CountryLine("T:", "EU:", "T:"); l[28] = ' '; return l; }(), true},
      {"colon missing in column 34", [] { auto l = CountryLine("T:", "EU:", "T:"); l[33] = ' '; return l; }(), true},
      {"colon missing in column 48", [] { auto l = CountryLine("T:", "EU:", "T:"); l[47] = ' '; return l; }(), true},
      {"country line cut before column 48", CountryLine("T:", "EU:", "T:").substr(0, 45), true},
      {"prefix line ending in a comma", "    TA,TB,", false},
      {"prefix line ending in a semicolon", "    TA;", false},
      {"blank after the last semicolon", "    TA; ", true},
      {"prefix line without an end mark", "    TA", true},
      {"prefix line of 255 characters", "    " + std::string(250, 'A') + ";", false},
      {"prefix line of 256 characters", "    " + std::string(251, 'A') + ";", true},
      {"country line of 255 characters", CountryLine("T:", "EU:", "T:" + std::string(255 - 71, ' ')), false},
      {"country line of 256 characters", CountryLine("T:", "EU:", "T:" + std::string(256 - 71, ' ')), true},
      {"empty line", "", false},
      {"binary bytes", std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10), true},
  };
  for (const LayoutCase& c : cases) EXPECT_EQ(HasLayoutError(c.line), c.error) << c.what;
}

TEST(FirstLayoutError, NamesTheFileLineNumberOfTheFirstBadLine) {
  const std::string country = CountryLine("Testland:", "EU:", "TL:");
  const std::string text = country + "\r\n\r\n    TA,\r\n    TB\r\n" + CountryLine("X:", "XX:", "X:") + "\r\n";
  EXPECT_EQ(FirstLayoutError(SplitLines(text)), 4u);  // the empty line counts as line 2
  EXPECT_EQ(FirstLayoutError(SplitLines(country + "\n    TA;\n")), std::nullopt);
  EXPECT_EQ(FirstLayoutError(SplitLines(std::string(10000, 'A'))), 1u);
  EXPECT_EQ(FirstLayoutError(SplitLines("")), std::nullopt);
}

}  // namespace
}  // namespace zk
