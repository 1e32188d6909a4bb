// SPDX-License-Identifier: GPL-3.0-or-later
// Inputs the fuzzer found. A Ctrl-Z ends a text file for the logger, so one
// written into the new country file hides every line after it.
#include <gtest/gtest.h>

#include <string>

#include "ctyconv/cty_conversion.h"
#include "cty_test_lines.h"

namespace zk {
namespace {

using test::CountryLine;

TEST(CtyFuzzRegression, NoCtrlZReachesTheNewFile) {
  const struct {
    const char* what;
    std::string input;
  } cases[] = {
      {"in the main prefix", CountryLine("Testland:", "EU:", "TL\x1A:") + "\r\n    TA,TB;\r\n"},
      {"in the country name",
       CountryLine("Tes\x1Aland:", "EU:", "TL:") + "\r\n    TA,TB;\r\n" + CountryLine("Farland:", "EU:", "TX:") +
           "\r\n    TX;\r\n"},
  };
  for (const auto& c : cases) {
    const CtyConversion result = ConvertCtyDat(c.input, DateTime{1998, 3, 5, 12, 0, 0, 0, 4});
    if (result.output) {
      EXPECT_EQ(result.output->find('\x1A'), std::string::npos) << c.what;
    }
  }
}

TEST(CtyFuzzRegression, CtrlZEndsTheText) {
  const std::string text = CountryLine("Testland:", "EU:", "TL:") + "\r\n    TA,TB;\r\n";
  const DateTime date{1998, 3, 5, 12, 0, 0, 0, 4};
  const CtyConversion plain = ConvertCtyDat(text, date);
  const CtyConversion dos = ConvertCtyDat(text + "\x1A" + "garbage that is no country\r\n", date);
  ASSERT_TRUE(plain.output);
  ASSERT_TRUE(dos.output);
  EXPECT_EQ(*dos.output, *plain.output);
}

}  // namespace
}  // namespace zk
