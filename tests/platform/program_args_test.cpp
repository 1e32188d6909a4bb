// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/program_args.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/core/version.h"

namespace zk {
namespace {

constexpr ProgramInfo any_count{"zkv-test", "[NAME [PARAMETER]]", "Does a test.\n"};
constexpr ProgramInfo none{"zkv-none", "", "Takes nothing.\n", 0};
constexpr ProgramInfo one{"zkv-one", "[PATH]", "Takes a path.\n", 1,
                          "  1  ended because something failed (PATH missing)\n  2  usage error (a second PATH)\n"};

TEST(ProgramArgs, Requests) {
  struct Case {
    const ProgramInfo* program;
    std::vector<std::string> args;
    ArgsRequest request;
    std::vector<std::string> operands;
    const char* error;
  } cases[] = {
      {&any_count, {}, ArgsRequest::run, {}, ""},
      {&any_count, {"test", "zykb", "x"}, ArgsRequest::run, {"test", "zykb", "x"}, ""},
      {&any_count, {""}, ArgsRequest::run, {""}, ""},
      {&any_count, {"--help"}, ArgsRequest::help, {}, ""},
      {&any_count, {"TEST", "--help"}, ArgsRequest::help, {}, ""},
      {&any_count, {"--version"}, ArgsRequest::version, {}, ""},
      {&any_count, {"--help", "--bogus"}, ArgsRequest::help, {}, ""},
      {&any_count, {"--bogus", "--help"}, ArgsRequest::usage_error, {}, "zkv-test: unknown option '--bogus'"},
      {&any_count, {"TEST", "-x"}, ArgsRequest::usage_error, {}, "zkv-test: unknown option '-x'"},
      {&any_count, {"-"}, ArgsRequest::usage_error, {}, "zkv-test: unknown option '-'"},
      {&any_count, {"--"}, ArgsRequest::usage_error, {}, "zkv-test: unknown option '--'"},
      {&any_count, {"-h"}, ArgsRequest::usage_error, {}, "zkv-test: unknown option '-h'"},
      {&any_count, {"--help=x"}, ArgsRequest::usage_error, {}, "zkv-test: unknown option '--help=x'"},
      {&any_count, {"-TEST"}, ArgsRequest::usage_error, {}, "zkv-test: unknown option '-TEST'"},
      {&none, {}, ArgsRequest::run, {}, ""},
      {&none, {"TEST.LOG"}, ArgsRequest::usage_error, {}, "zkv-none: unexpected argument 'TEST.LOG'"},
      {&none, {"--version"}, ArgsRequest::version, {}, ""},
      {&one, {"/usr/share/x/cty.dat"}, ArgsRequest::run, {"/usr/share/x/cty.dat"}, ""},
      {&one, {"a", "b"}, ArgsRequest::usage_error, {}, "zkv-one: unexpected argument 'b'"},
      {&one, {"a", "b", "--help"}, ArgsRequest::help, {}, ""},
      {&one, {"a", "b", "-x"}, ArgsRequest::usage_error, {}, "zkv-one: unknown option '-x'"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& a : c.args) shown += "[" + a + "]";
    const ProgramArgs got = ReadProgramArgs(*c.program, c.args);
    EXPECT_EQ(got.request, c.request) << shown;
    EXPECT_EQ(got.operands, c.operands) << shown;
    EXPECT_EQ(got.error, c.error) << shown;
  }
}

// out and err after answering, with the exit code.
struct Answer {
  int code;
  std::string out, err;
};
Answer AnswerFor(const ProgramInfo& program, const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int code = AnswerProgramArgs(program, ReadProgramArgs(program, args), out, err);
  return {code, out.str(), err.str()};
}

TEST(ProgramArgs, HelpGoesToOutputWithUsageTextAndExitCodes) {
  const Answer a = AnswerFor(one, {"--help"});
  EXPECT_EQ(a.code, 0);
  EXPECT_EQ(a.err, "");
  EXPECT_EQ(a.out.rfind("Usage: zkv-one [PATH]\n       zkv-one --help | --version\nTakes a path.\n\nExit status:\n", 0), 0u)
      << a.out;
  EXPECT_EQ(a.out.substr(a.out.find("Exit status:\n")),
            "Exit status:\n  0  orderly end\n  1  ended because something failed (PATH missing)\n"
            "  2  usage error (a second PATH)\n");
  EXPECT_EQ(AnswerFor(none, {"--help"}).out.rfind("Usage: zkv-none\n", 0), 0u);
}

TEST(ProgramArgs, VersionIsTheProjectVersion) {
  const Answer a = AnswerFor(any_count, {"--version"});
  EXPECT_EQ(a.code, 0);
  EXPECT_EQ(a.out, std::string("zkv-test ") + program_version + "\n");
  EXPECT_EQ(a.err, "");
  EXPECT_NE(std::string(program_version), "");
}

TEST(ProgramArgs, UsageErrorIsTwoLinesOnErrorOutput) {
  const Answer a = AnswerFor(any_count, {"-x"});
  EXPECT_EQ(a.code, 2);
  EXPECT_EQ(a.out, "");
  EXPECT_EQ(a.err, "zkv-test: unknown option '-x'\nUsage: zkv-test [NAME [PARAMETER]]\n");
}

}  // namespace
}  // namespace zk
