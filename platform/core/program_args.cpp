// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/program_args.h"

#include "platform/core/exit_codes.h"
#include "platform/core/version.h"

namespace zk {
namespace {

constexpr std::string_view exit_status_heading =
    "Exit status:\n"
    "  0  orderly end\n";

bool IsOption(const std::string& arg) { return !arg.empty() && arg[0] == '-'; }

}  // namespace

ProgramArgs ReadProgramArgs(const ProgramInfo& program, const std::vector<std::string>& args) {
  const std::string name(program.name);
  ProgramArgs result;
  for (const std::string& arg : args) {
    if (arg == "--help") return {ArgsRequest::help, {}, ""};
    if (arg == "--version") return {ArgsRequest::version, {}, ""};
    if (IsOption(arg)) return {ArgsRequest::usage_error, {}, name + ": unknown option '" + arg + "'"};
    result.operands.push_back(arg);
  }
  if (result.operands.size() > program.max_operands)
    return {ArgsRequest::usage_error, {}, name + ": unexpected argument '" + result.operands[program.max_operands] + "'"};
  return result;
}

std::string UsageLine(const ProgramInfo& program) {
  std::string line = "Usage: " + std::string(program.name);
  if (!program.usage.empty()) line += " " + std::string(program.usage);
  return line + "\n";
}

std::string HelpText(const ProgramInfo& program) {
  return UsageLine(program) + "       " + std::string(program.name) + " --help | --version\n" +
         std::string(program.help) + "\n" + std::string(exit_status_heading) + std::string(program.exit_causes);
}

std::string VersionLine(const ProgramInfo& program) {
  return std::string(program.name) + " " + program_version + "\n";
}

int AnswerProgramArgs(const ProgramInfo& program, const ProgramArgs& args, std::ostream& out, std::ostream& err) {
  switch (args.request) {
    case ArgsRequest::help:
      out << HelpText(program) << std::flush;
      return exit_orderly;
    case ArgsRequest::version:
      out << VersionLine(program) << std::flush;
      return exit_orderly;
    case ArgsRequest::usage_error:
      err << args.error << "\n" << UsageLine(program) << std::flush;
      return exit_usage;
    case ArgsRequest::run:
      break;
  }
  return exit_orderly;
}

}  // namespace zk
