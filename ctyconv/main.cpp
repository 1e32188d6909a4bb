// SPDX-License-Identifier: GPL-3.0-or-later
// ctyconv: converts CTY.DAT of the current folder (or the file named) into ZKVCTY.NEW.
#include <unistd.h>

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "ctyconv/ctyconv_program.h"
#include "ctyconv/cty_run.h"
#include "platform/linux/program_start.h"

int main(int argc, char** argv) {
  using namespace zk;
  StartProgram();
  const ProgramArgs args = ReadProgramArgs(ctyconv_program, std::vector<std::string>(argv + 1, argv + argc));
  if (args.request != ArgsRequest::run) return AnswerProgramArgs(ctyconv_program, args, std::cout, std::cerr);
  const std::optional<std::string> input_path =
      args.operands.empty() ? std::nullopt : std::optional<std::string>(args.operands[0]);
  if (::isatty(STDOUT_FILENO)) std::cout << "\x1b[H\x1b[2J";  // the converter starts on a clear screen
  return RunCtyConversion(std::cout, input_path);
}
