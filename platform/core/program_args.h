// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The options every program answers before it takes the terminal: --help,
// --version, and a usage error for any other argument that begins with "-".
#include <cstddef>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

// What a program tells about itself on --help and in a usage error.
struct ProgramInfo {
  std::string_view name;   // the command, "zkv-logger"
  std::string_view usage;  // the arguments after the name, "[CONTEST [PARAMETER...]]"
  std::string_view help;   // the lines between the usage line and the exit status table
  std::size_t max_operands = std::numeric_limits<std::size_t>::max();
  // The lines of exit codes 1 and 2 in the exit status table: what ends
  // this program with each.
  std::string_view exit_causes = "";
};

enum class ArgsRequest { run, help, version, usage_error };

struct ProgramArgs {
  ArgsRequest request = ArgsRequest::run;
  std::vector<std::string> operands;  // the other arguments, in order
  std::string error;                  // the usage error's first line
};

// The first option decides, then the count of the other arguments; a run
// keeps the arguments that are not options.
ProgramArgs ReadProgramArgs(const ProgramInfo& program, const std::vector<std::string>& args);

std::string UsageLine(const ProgramInfo& program);
std::string HelpText(const ProgramInfo& program);
std::string VersionLine(const ProgramInfo& program);

// Writes the answer to a request other than run and gives the exit code:
// help and version on out with 0, a usage error on err with 2.
int AnswerProgramArgs(const ProgramInfo& program, const ProgramArgs& args, std::ostream& out, std::ostream& err);

}  // namespace zk
