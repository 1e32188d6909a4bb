// SPDX-License-Identifier: GPL-3.0-or-later
#include "ctyconv/cty_conversion.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "cty_test_lines.h"
#include "platform/core/file_names.h"

namespace zk {
namespace {

using test::CountryLine;

const DateTime fifth_of_march_1998{1998, 3, 5, 12, 0, 0, 0, 4};

std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::string(TEST_DATA_DIR) + "/ctyconv/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(DateStampText, PadsDayAndMonthAndWritesTheFullYear) {
  EXPECT_EQ(DateStampText(fifth_of_march_1998), "05.03.1998");
  EXPECT_EQ(DateStampText({2023, 12, 31}), "31.12.2023");
}

TEST(ConvertCtyDat, TurnsTestlandIntoTheExactFileAndMessages) {
  const CtyConversion result = ConvertCtyDat(ReadFixture("testland_cty.dat"), fifth_of_march_1998);
  ASSERT_TRUE(result.output);
  EXPECT_EQ(*result.output, ReadFixture("testland_zkvcty.new"));
  EXPECT_EQ(result.prefix_count, 4u);
  EXPECT_EQ(result.lines_before_writing,
            (std::vector<std::string>{"Conversion of CTY.DAT for Vesterlog", "Date stamp of original CTY.DAT -  05.03.1998"}));
  EXPECT_EQ(result.lines_after_writing,
            (std::vector<std::string>{"Conversion ready ->  ZKVCTY.NEW  4 prefix. writen.",
                                      "Rename ZKVCTY.NEW to ZKVCTY.DAT and replace it in Zekavoapp directory"}));
}

TEST(ConvertCtyDat, ReadsLfFilesWithEmptyLinesLikeCrLfFiles) {
  std::string lf_text;
  for (char c : ReadFixture("testland_cty.dat"))
    if (c != '\r') lf_text += c;
  lf_text.insert(lf_text.find('\n') + 1, "\n\n");
  const CtyConversion result = ConvertCtyDat(lf_text, fifth_of_march_1998);
  ASSERT_TRUE(result.output);
  EXPECT_EQ(*result.output, ReadFixture("testland_zkvcty.new"));
}

// Old Macintosh files end their lines with CR alone; a file may also mix the
// three kinds of line end. Small files and large ones read alike.
TEST(ConvertCtyDat, ReadsCrOnlyAndMixedLineEndsLikeCrLf) {
  const std::string crlf = ReadFixture("testland_cty.dat");
  const auto with_ends = [](const std::string& text, const std::vector<std::string>& ends) {
    std::string out;
    std::size_t n = 0;
    for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
      out += text.substr(start, end - start) + ends[n++ % ends.size()];
    return out;
  };
  for (const int copies : {1, 4}) {
    std::string text;
    for (int i = 0; i < copies; ++i) text += crlf;
    const CtyConversion expected = ConvertCtyDat(text, fifth_of_march_1998);
    ASSERT_TRUE(expected.output);
    for (const auto& ends : {std::vector<std::string>{"\r"}, std::vector<std::string>{"\r", "\n", "\r\n"}}) {
      const std::string input = with_ends(text, ends);
      SCOPED_TRACE(std::to_string(input.size()) + " bytes, " + std::to_string(ends.size()) + " kinds of line end");
      const CtyConversion result = ConvertCtyDat(input, fifth_of_march_1998);
      ASSERT_TRUE(result.output) << (result.lines_before_writing.size() > 2 ? result.lines_before_writing[2] : "");
      EXPECT_EQ(*result.output, *expected.output);
      EXPECT_EQ(result.prefix_count, 4u * copies);
    }
  }
}

TEST(ConvertCtyDat, HeaderCarriesTheDateStampAndTwentyOneLines) {
  const std::string header = CountryFileHeader({2001, 1, 9});
  EXPECT_EQ(std::count(header.begin(), header.end(), '\n'), 21);
  EXPECT_NE(header.find("\r\n## Date stamp of original CTY.DAT -  09.01.2001\r\n"), std::string::npos);
}

TEST(ConvertCtyDat, MissingFileGivesTwoLinesAndNoOutput) {
  const CtyConversion result = ConvertCtyDat(std::nullopt, fifth_of_march_1998);
  EXPECT_FALSE(result.output);
  EXPECT_EQ(result.lines_before_writing,
            (std::vector<std::string>{"Conversion of CTY.DAT for Vesterlog", "CTY.DAT missing!", "Program aborted..."}));
  EXPECT_TRUE(result.lines_after_writing.empty());
}

TEST(ConvertCtyDat, AMissingFileNamedByItsPathIsToldByThatPath) {
  const CtyConversion result = ConvertCtyDat(std::nullopt, fifth_of_march_1998, "nofile");
  EXPECT_FALSE(result.output);
  EXPECT_EQ(result.lines_before_writing,
            (std::vector<std::string>{"Conversion of CTY.DAT for Vesterlog", "nofile missing!", "Program aborted..."}));
}

// The converter writes nothing the logger would refuse: a conversion up to
// the logger's limit is written, one prefix line more is refused with a line
// that says so, and nothing is written.
TEST(ConvertCtyDat, NeverWritesMoreThanTheLoggerReads) {
  const auto input = [](std::size_t prefix_lines) {
    std::string text = CountryLine("Testland:", "EU:", "TL:") + "\r\n";
    for (std::size_t i = 0; i < prefix_lines; ++i) text += " A;\r\n";  // each "1 TL    ,A,\r\n", 13 bytes
    return text;
  };
  const std::size_t overhead = ConvertCtyDat(input(0), fifth_of_march_1998).output->size();
  const std::size_t most = (country_file_max_bytes - overhead) / 13;
  const CtyConversion fits = ConvertCtyDat(input(most), fifth_of_march_1998);
  ASSERT_TRUE(fits.output);
  EXPECT_GT(fits.output->size(), country_file_max_bytes - 13);
  EXPECT_LE(fits.output->size(), country_file_max_bytes);

  const CtyConversion too_big = ConvertCtyDat(input(most + 1), fifth_of_march_1998);
  EXPECT_FALSE(too_big.output);
  EXPECT_EQ(too_big.lines_before_writing.back(), "Program aborted...");
  EXPECT_EQ(too_big.lines_before_writing.end()[-2],
            "ZKVCTY.NEW would hold " + std::to_string(fits.output->size() + 13) + " bytes, more than the 4194304 zkv-logger reads.");
  EXPECT_TRUE(too_big.lines_after_writing.empty());
}

TEST(ConvertCtyDat, LayoutErrorNamesTheLineAndWritesNothing) {
  const std::string good = CountryLine("Testland:", "EU:", "TL:") + "\r\n    TA;\r\n";
  const std::pair<std::string, std::string> cases[] = {
      {good + CountryLine("Nowhere:", "XX:", "NW:") + "\r\n", "3"},
      {good + "    TB; \r\n", "3"},
      {"\r\n\r\n" + good + "    " + std::string(251, 'A') + ";\r\n", "5"},
      {std::string(10000, 'A'), "1"},
      {std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "1"},
  };
  for (const auto& [input, line_nr] : cases) {
    const CtyConversion result = ConvertCtyDat(input, fifth_of_march_1998);
    EXPECT_FALSE(result.output) << line_nr;
    EXPECT_EQ(result.lines_before_writing,
              (std::vector<std::string>{"Conversion of CTY.DAT for Vesterlog", "Format of CTY.DAT unknown.",
                                        "First error indicated at line nr " + line_nr, "Programu aborted..."}));
    EXPECT_TRUE(result.lines_after_writing.empty());
  }
}

TEST(ConvertCtyDat, EmptyFileGivesAFileWithHeaderAndClosingLineOnly) {
  const CtyConversion result = ConvertCtyDat(std::string_view(""), fifth_of_march_1998);
  ASSERT_TRUE(result.output);
  EXPECT_EQ(*result.output, CountryFileHeader(fifth_of_march_1998) + "# ZKV CONTEST LOG (eof data_file)\r\n");
  EXPECT_EQ(result.lines_after_writing.at(0), "Conversion ready ->  ZKVCTY.NEW  0 prefix. writen.");
}

}  // namespace
}  // namespace zk
