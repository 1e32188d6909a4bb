// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "platform/core/fatal.h"

namespace zk {
namespace {

TEST(FatalLineTest, NamesTheErrorAndShowsEveryNonPrintableByteAsHex) {
  EXPECT_EQ(FatalLine(2, "cannot open TEST.LOG"), "Runtime error 2 (No such file or directory): cannot open TEST.LOG");
  EXPECT_EQ(FatalLine(0, "x"), "Runtime error 0: x");
  // ESC, BEL, the 8-bit CSI, CR, DEL, NUL and a CP437 letter of a data file.
  EXPECT_EQ(FatalLine(22, std::string("A\x1b]0;\x07\x9b\r\x7f\0\x82Z", 12)),
            "Runtime error 22 (Invalid argument): A\\x1B]0;\\x07\\x9B\\x0D\\x7F\\x00\\x82Z");
}

}  // namespace
}  // namespace zk
