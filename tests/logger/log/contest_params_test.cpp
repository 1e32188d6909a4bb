// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/log/contest_params.h"

#include <gtest/gtest.h>

#include "platform/core/fatal.h"
#include "tests/logger/log/log_fixture.h"

namespace zk {
namespace {

PortTables TwoComOneLpt() { return NumberPorts({{"/dev/ttyS0", "/dev/ttyS1"}, {"/dev/parport0"}}); }

ContestParams Sample() {
  ContestParams p;
  p.own_call = "LA1ABC";
  p.own_member_nr = "042";
  p.operator_name = "Kari";
  p.home_address = "Gata 1, Oslo";
  p.portable_address = "";
  p.category = "SOMB QRP";
  p.cw_port_address = 1020;
  SetDefaultMessages(p);
  p.operating_ticks = 123456;
  return p;
}

TEST(ContestParams, FileHasTwentyLinesAndReadsBack) {
  const ContestParams p = Sample();
  const std::string text = FormatParamFile(p);
  EXPECT_TRUE(text.starts_with("LA1ABC\r\n042\r\nKari\r\nGata 1, Oslo\r\n\r\nSOMB QRP\r\n")) << text;
  EXPECT_NE(text.find("\r\nSOMB QRP\r\n1020\r\nCQ TEST LA1ABC LA1ABC\r\n\r\nTU LA1ABC\r\n"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 8), "123456\r\n");
  int lines = 0;
  for (char c : text) lines += c == '\n';
  EXPECT_EQ(lines, 20);

  const ContestParams back = ParseParamFile(text, "T.PAR");
  EXPECT_EQ(FormatParamFile(back), text);
  // Lines ending in LF alone read the same.
  std::string lf = text;
  std::erase(lf, '\r');
  EXPECT_EQ(FormatParamFile(ParseParamFile(lf, "T.PAR")), text);
}

TEST(ContestParams, DefaultMessages) {
  const ContestParams p = Sample();
  const char* expected[] = {"CQ TEST LA1ABC LA1ABC", "", "TU LA1ABC", "LA1ABC", "", "QRZ? LA1ABC", "RST?", "?",
                            "SRI QSO B4 ", "%1 %2 %3042", "", ""};
  for (int i = 0; i < cw_message_count; ++i) EXPECT_EQ(p.cw_messages[static_cast<std::size_t>(i)], expected[i]) << i;
  ContestParams long_call;
  long_call.own_call = "ABCDEFGHIJKLMNOP";
  SetDefaultMessages(long_call);
  EXPECT_EQ(long_call.cw_messages[0].size(), 35u);  // cut to the message length
}

TEST(ContestParams, LongLinesAreCutToTheirField) {
  std::string text = FormatParamFile(Sample());
  text.replace(0, 6, std::string(50, 'X'));
  text.replace(text.find("042"), 3, "123456");
  const ContestParams p = ParseParamFile(text, "T.PAR");
  EXPECT_EQ(p.own_call.str(), std::string(35, 'X'));
  EXPECT_EQ(p.own_member_nr, "1234");
  EXPECT_EQ(p.operator_name, "Kari");
}

TEST(ContestParams, TextWhereANumberBelongsIsFatal) {
  testing::ThrowOnFatal fatal;
  const std::string good = FormatParamFile(Sample());
  const std::string bad_port = std::string(good).replace(good.find("1020"), 4, "10x0");
  const std::string bad_ticks = std::string(good).replace(good.find("123456"), 6, "");
  const std::string too_big = std::string(good).replace(good.find("1020"), 4, "70000");
  for (const std::string& text : {bad_port, bad_ticks, too_big}) {
    try {
      ParseParamFile(text, "T.PAR");
      ADD_FAILURE() << "accepted:\n" << text;
    } catch (const FatalErrorThrown& e) {
      EXPECT_NE(std::string(e.what()).find("T.PAR line"), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(ParseParamFile("A\r\nB\r\n", "T.PAR"), FatalErrorThrown);
  EXPECT_EQ(ParseParamFile(std::string(good).replace(good.find("1020"), 4, " 1020 "), "T.PAR").cw_port_address, 1020);
}

TEST(ContestParams, PortAddressIsKeptOnlyWhenAPortHasIt) {
  const PortTables ports = TwoComOneLpt();
  struct Case {
    std::uint16_t stored, kept;
  } cases[] = {{0x3FC, 0x3FC}, {0x2FC, 0x2FC}, {0x37A, 0x37A}, {0x2E8, 0x37A}, {0x3EC, 0x37A}, {0x378, 0x37A}};
  for (const Case& c : cases) EXPECT_EQ(CheckedPortAddress(c.stored, ports), c.kept) << c.stored;
  // Without any LPT port the fallback is the missing port's base (zero) + 2.
  EXPECT_EQ(CheckedPortAddress(0x2E8, NumberPorts({{"/dev/ttyS0"}, {}})), 2);
}

TEST(ContestParams, ParameterFileOnDiskIsReplacedWhole) {
  testing::ScratchFolder folder;
  WriteParamFile(Sample(), "T.PAR");
  ContestParams read;
  ReadParamFile(read, "t.par", TwoComOneLpt());
  EXPECT_EQ(read.cw_port_address, 0x3FC);
  EXPECT_EQ(read.own_call, "LA1ABC");
  EXPECT_FALSE(std::filesystem::exists("T.PAR.$$$"));
}

}  // namespace
}  // namespace zk
