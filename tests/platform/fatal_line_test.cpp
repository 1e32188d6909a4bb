// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdio>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>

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

// Memory that runs out, and a failure no code catches (here on a thread of
// its own), end through the fatal path: the exit hooks first, then the one
// line, exit code 1; never an abort.
void EndWith(void (*fail)()) {
  EndUncaughtFailuresThroughFatalError();
  AddExitHook([] { std::fputs("exit hooks ran\n", stderr); });
  fail();
}

TEST(FatalPathDeathTest, OutOfMemoryEndsThroughIt) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer ends a program on a failed allocation itself";
#endif
  EXPECT_EXIT(EndWith([] { ::operator delete(::operator new(std::size_t{1} << 60)); }), ::testing::ExitedWithCode(1),
              "exit hooks ran\nRuntime error 12 \\(Cannot allocate memory\\): out of memory\n$");
}

TEST(FatalPathDeathTest, AFailureNobodyCatchesEndsThroughIt) {
  EXPECT_EXIT(EndWith([] { std::thread([] { throw std::runtime_error("a failure nobody caught"); }).join(); }),
              ::testing::ExitedWithCode(1),
              "exit hooks ran\nRuntime error 5 \\(Input/output error\\): a failure nobody caught\n$");
}

}  // namespace
}  // namespace zk
