// SPDX-License-Identifier: GPL-3.0-or-later
#include "ctyconv/country_conversion.h"

#include <gtest/gtest.h>

#include "ctyconv/cty_lines.h"
#include "cty_test_lines.h"

namespace zk {
namespace {

using test::CountryLine;

TEST(HeadOfCountry, GivesPointsByContinentAndAPaddedMainPrefix) {
  struct Case {
    std::string continent, main_field;
    char points;
    std::string main_prefix;
  } const cases[] = {
      {"EU:", "DL:", '1', "DL    "},
      {"AS:", "UA9:", '3', "UA9   "},
      {"NA:", "KH6 :", '3', "KH6   "},
      {"OC:", "VK9XY", '3', "VK9XY "},
      {"EU:", "VP8/h:", '1', "VP8/h "},  // column 75 is past the field
      {"AF:", ":", '3', "      "},
  };
  for (const Case& c : cases) {
    const CountryHead head = HeadOfCountry(CountryLine("X:", c.continent, c.main_field));
    EXPECT_EQ(head.points, c.points) << c.main_field;
    EXPECT_EQ(head.main_prefix, c.main_prefix) << c.main_field;
  }
  // A country line that stops before column 70 has an empty main prefix.
  EXPECT_EQ(HeadOfCountry(CountryLine("X:", "EU:", "").substr(0, 60)).main_prefix, "      ");
}

TEST(FilterPrefixText, KeepsPrefixesAndDropsMarkedText) {
  const std::pair<std::string, std::string> cases[] = {
      {"    TA,TB(14),[28]TC,", "TA,TB,TC,"},
      {"    TL/P;", "TL/P,"},
      {"    =K1ABC(5)[8]<42.1/71.3>{NA}~-5.0~,W1;", "K1ABC,W1,"},
      {"    AA(1,2),", "AA,"},     // commas inside brackets are neither written nor counted
      {"    AA(1;", "AA,"},        // ';' always ends the list
      {"    ab c-d.E,", "E,"},     // lower case and punctuation are dropped
      {"    A(1]2)B,", "A2B,"},    // any closing mark ends the dropped text
      {"    ~1~2~3~,", "2,"},
  };
  for (const auto& [line, text] : cases) EXPECT_EQ(FilterPrefixText(line), text) << line;
}

TEST(WrapPrefixLines, BreaksAfterACommaWithinEightyColumns) {
  const CountryHead head{'3', "K     "};
  EXPECT_EQ(WrapPrefixLines(head, "K,N,W,"), std::vector<std::string>{"3 K     ,K,N,W,"});

  // 17 prefixes of 4 characters and a comma: 9 + 14*5 = 79 fit, the 15th would make 84.
  std::string text;
  for (int i = 0; i < 17; ++i) text += "A" + std::to_string(100 + i) + ",";
  const auto lines = WrapPrefixLines(head, text);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].size(), 79u);
  EXPECT_EQ(lines[1], "3 K     ,A114,A115,A116,");

  // Exactly 80 columns stay on one line.
  const std::string full = std::string(70, 'B') + ",";
  EXPECT_EQ(WrapPrefixLines(head, full), std::vector<std::string>{"3 K     ," + full});
}

TEST(WrapPrefixLines, CutsAnOverlongPrefixToALineOfItsOwnAndClosesAnOpenList) {
  const CountryHead head{'1', "DL    "};
  const std::string wide = std::string(90, 'D') + ",";
  const std::string cut = std::string(70, 'D') + ",";  // 80 columns with the head
  EXPECT_EQ(WrapPrefixLines(head, "DA," + wide + "DB,"),
            (std::vector<std::string>{"1 DL    ,DA,", "1 DL    ," + cut, "1 DL    ,DB,"}));
  EXPECT_EQ(WrapPrefixLines(head, std::string(300, 'E')),
            std::vector<std::string>{"1 DL    ," + std::string(70, 'E') + ","});
  // Text after the last comma would run into the next line's first prefix in the logger.
  EXPECT_EQ(WrapPrefixLines(head, "DA,DB"), std::vector<std::string>{"1 DL    ,DA,DB,"});
  EXPECT_EQ(WrapPrefixLines(head, ""), std::vector<std::string>{"1 DL    ,"});
}

TEST(ConvertCountries, WritesCommentAndPrefixLinesAndCountsPrefixes) {
  const std::string text = CountryLine("Testland:", "EU:", "TL:") + "\n" +
                           "    TA,TB(14),[28]TC,\n"
                           "\n" +
                           CountryLine("Hidden Island:", "EU:", "*HI:") + "\n" +
                           "    HI,HJ;\n" +
                           CountryLine("Farland:", "AS:", "KH6 :") + "\n" +
                           "    KH6,(1,2)KH7;\n";
  const ConvertedCountries out = ConvertCountries(SplitLines(text));
  EXPECT_EQ(out.lines,
            "#Testland:\r\n"
            "1 TL    ,TA,TB,TC,\r\n"
            "#Farland:\r\n"
            "3 KH6   ,KH6,KH7,\r\n");
  EXPECT_EQ(out.prefix_count, 5u);
}

TEST(ConvertCountries, CountsEveryCommaOfAWrappedListOnce) {
  std::string prefixes = "   ";
  for (int i = 0; i < 40; ++i) prefixes += " UA" + std::to_string(i) + ",";
  prefixes.back() = ';';
  const ConvertedCountries out = ConvertCountries(SplitLines(CountryLine("Russia:", "AS:", "UA9:") + "\n" + prefixes));
  EXPECT_EQ(out.prefix_count, 40u);
  for (std::string_view line : SplitLines(out.lines)) {
    if (line.front() == '#') continue;
    EXPECT_LE(line.size(), max_prefix_line_width);
    EXPECT_EQ(line.substr(0, 9), "3 UA9   ,");
    EXPECT_EQ(line.back(), ',');
  }
}

TEST(ConvertCountries, IgnoresPrefixLinesBeforeTheFirstCountry) {
  const ConvertedCountries out = ConvertCountries(SplitLines("    AA,AB;\n" + CountryLine("T:", "EU:", "T:") + "\n    T;\n"));
  EXPECT_EQ(out.lines, "#T:\r\n1 T     ,T,\r\n");
  EXPECT_EQ(out.prefix_count, 1u);
}

}  // namespace
}  // namespace zk
