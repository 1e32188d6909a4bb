// SPDX-License-Identifier: GPL-3.0-or-later
#include "labels/label_layout.h"

#include <gtest/gtest.h>

#include "labels_fixture.h"

namespace zk {
namespace {

std::string CrLf(std::initializer_list<std::string_view> lines) {
  std::string out;
  for (std::string_view line : lines) {
    out += line;
    out += "\r\n";
  }
  return out;
}

LabelState OneContact(std::uint8_t size, int rows = 8) {
  LabelState state;
  state.contacts = {test::Contact(7, "DL1ABC")};
  state.contact_count = 1;
  state.current = 1;
  state.label_size = size;
  state.user_rows = rows;
  state.operator_info = test::SampleOperator();
  return state;
}

std::string Label(std::uint8_t size, int rows = 8) {
  std::string out;
  WriteLabel(OneContact(size, rows), out);
  return out;
}

TEST(WriteLabel, SizeAIsSixLinesAndTwoEmpty) {
  EXPECT_EQ(Label(size_a), CrLf({"To radio :      DL1ABC", "Confirming 2-way CW contact",
                                 "24-06-98 at 1423Z on 80 m  RST 599", "RIG :  FT-990", "ANT :  GP",
                                 "Vy 73 & GL de Mika - YU1ZZ", "", ""}));
}

TEST(WriteLabel, SizesBAndDAreTheSameElevenLines) {
  const std::string expected = CrLf({"To radio :      DL1ABC", "Confirming 2-way CW contact",
                                     "24-06-98 at 1423Z on 80 m  RST 599", "RIG :  FT-990", "ANT :  GP",
                                     "Vy 73 & GL de Mika - YU1ZZ", "", "", "", "", ""});
  EXPECT_EQ(Label(size_b), expected);
  EXPECT_EQ(Label(size_d), expected);
}

TEST(WriteLabel, SizeCPutsRigAndAntennaOnOneLine) {
  EXPECT_EQ(Label(size_c), CrLf({"To radio :      DL1ABC", "Confirming 2-way CW contact",
                                 "24-06-98 at 1423Z on 80 m  RST 599", "RIG: FT-990 ANT: GP",
                                 "Vy 73 & GL de Mika - YU1ZZ", "", "", ""}));
}

TEST(WriteLabel, SizeEListsEveryFieldOnItsOwnLine) {
  EXPECT_EQ(Label(size_e), CrLf({"To radio :      DL1ABC", "Confirming 2-way contact", "DATE  : 24-06-98",
                                 "TIME  : 1423Z", "BAND  : 80 m", "RS(T) : 599", "MODE  :  CW", "RIG :  FT-990",
                                 "ANT :  GP", "Vy 73 & GL de Mika - YU1ZZ", "", "", "", "", ""}));
}

TEST(WriteLabel, UserDefinedLabelsAreIndentedAndTakeExactlyTheirRows) {
  const std::string compact = CrLf({"   To radio :      DL1ABC", "   Confirming 2-way CW contact",
                                    "   24-06-98 at 1423Z on 80 m  RST 599", "   RIG: FT-990 ANT: GP",
                                    "   Vy 73 & GL de Mika - YU1ZZ"});
  const std::string spaced = CrLf({"   To radio :      DL1ABC", "", "   Confirming 2-way CW contact",
                                   "   24-06-98 at 1423Z on 80 m  RST 599", "   RIG :  FT-990", "   ANT :  GP",
                                   "   Vy 73 & GL de Mika - YU1ZZ"});
  const std::string full =
      CrLf({"   To radio :      DL1ABC", "", "   Confirming 2-way contact", "   DATE  : 24-06-98", "   TIME  : 1423Z",
            "   BAND  : 80 m", "   RS(T) : 599", "   MODE  :  CW", "   RIG :  FT-990", "   ANT :  GP",
            "   Vy 73 & GL de Mika - YU1ZZ"});
  const struct {
    int rows;
    std::string text;
    int empty_lines;
  } cases[] = {{5, compact, 0},  {10, compact, 5}, {11, spaced, 4},
               {15, spaced, 8},  {16, full, 5},    {20, full, 9}};
  for (const auto& c : cases) {
    std::string expected = c.text;
    for (int i = 0; i < c.empty_lines; ++i) expected += "\r\n";
    EXPECT_EQ(Label(size_f, c.rows), expected) << c.rows << " rows";
  }
}

TEST(WriteLabel, FieldsAsLabelsShowThem) {
  const struct {
    std::string_view date, band, date_shown, band_shown;
  } cases[] = {
      {"240698", "80 ", "24-06-98", "80 "},  // the two-digit band keeps its blank before the m
      {"010199", "160", "01-01-99", "160"},
      {"240698", "1G3", "24-06-98", "1296"},
      {"", "20 ", "", "20 "},        // an empty date stays empty
      {"2406", "10 ", "24-06-", "10 "},  // a short date keeps what it has
  };
  for (const auto& c : cases) {
    const QsoRecord contact = test::Contact(1, "K1A", c.date, "0007", c.band);
    EXPECT_EQ(LabelLineText(LabelLine::date_line, contact, {}),
              std::string(c.date_shown) + " at 0007Z on " + std::string(c.band_shown) + "m  RST 599");
    EXPECT_EQ(LabelLineText(LabelLine::band, contact, {}), "BAND  : " + std::string(c.band_shown) + "m");
  }
}

TEST(WriteLabel, LongestFieldsAreWrittenWhole) {
  LabelState state = OneContact(size_c);
  state.Contact(1).call = "OH2/DL1ABC/QRP";
  state.operator_info.rig = "ABCDEFGHIJKLMNOP";
  state.operator_info.antenna = "QRSTUVWXYZ012345";
  std::string out;
  WriteLabel(state, out);
  EXPECT_NE(out.find("To radio :      OH2/DL1ABC/QRP\r\n"), std::string::npos);
  EXPECT_NE(out.find("RIG: ABCDEFGHIJKLMNOP ANT: QRSTUVWXYZ012345\r\n"), std::string::npos);
}

TEST(PrinterInit, CondensedForTheNarrowSizesAndTheCondensedFont) {
  const struct {
    std::uint8_t size, font;
    std::string_view init;
  } cases[] = {
      {size_a, font_standard, condensed_init}, {size_b, font_standard, condensed_init},
      {size_c, font_standard, standard_init},  {size_d, font_standard, standard_init},
      {size_e, font_standard, standard_init},  {size_f, font_standard, standard_init},
      {size_f, font_condensed, condensed_init}, {size_c, font_condensed, condensed_init},
      {size_f, 255, standard_init},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PrinterInitFor(c.size, c.font), c.init) << int(c.size) << "/" << int(c.font);
}

}  // namespace
}  // namespace zk
