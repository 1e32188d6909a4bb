// SPDX-License-Identifier: GPL-3.0-or-later
#include "ctyconv/cty_run.h"

#include <cerrno>
#include <span>

#include "ctyconv/cty_conversion.h"
#include "platform/core/exit_codes.h"
#include "platform/core/fatal.h"
#include "platform/linux/files.h"

namespace zk {
namespace {

void ShowLines(std::ostream& screen, std::span<const std::string> lines) {
  for (const std::string& line : lines) screen << line << '\n';
  screen.flush();  // shown before a file error can end the program
}

}  // namespace

int RunCtyConversion(std::ostream& screen, const std::optional<std::string>& input_path) {
  // The title is up before the input is read, so a read failure shows under it.
  screen << cty_title_line << std::endl;
  const std::string input_name = input_path ? *input_path : std::string(cty_input_name);
  const std::optional<std::string> input = input_path ? ReadPathIfExists(input_name, cty_input_max_bytes)
                                                      : ReadFileIfExists(input_name, cty_input_max_bytes);
  DateTime stamp;
  if (input) {
    const std::optional<DateTime> modified =
        input_path ? PathModificationDate(input_name) : ModificationDate(input_name);
    if (!modified) FatalError(ENOENT, "cannot open " + input_name);
    stamp = *modified;
  }
  const CtyConversion conversion =
      ConvertCtyDat(input ? std::optional<std::string_view>(*input) : std::nullopt, stamp, input_name);
  ShowLines(screen, std::span(conversion.lines_before_writing).subspan(1));
  if (conversion.output) ReplaceFile(cty_output_name, *conversion.output);
  ShowLines(screen, conversion.lines_after_writing);
  return conversion.output ? exit_orderly : exit_failure;
}

}  // namespace zk
