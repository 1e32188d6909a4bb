// SPDX-License-Identifier: GPL-3.0-or-later
// CTY.DAT through the converter, and the file it makes through the logger's
// reader of ZKVCTY.DAT: every prefix the converter writes must be one the
// logger finds again.
#include <algorithm>

#include "ctyconv/cty_conversion.h"
#include "fuzz/fuzz_support.h"
#include "logger/rules/prefix_table.h"

namespace {

// A prefix line as the logger reads it: points digit, main prefix, a comma in
// column 9, prefixes each closed by a comma (none when brackets held them all).
bool WellFormedPrefixLine(std::string_view line) {
  return line.size() >= 9 && (line[0] == '1' || line[0] == '3') && line[1] == ' ' && line[8] == ',' &&
         line.back() == ',';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zk;
  const zk::CtyConversion result = ConvertCtyDat(fuzz::Bytes(data, size), DateTime{1998, 3, 5, 12, 0, 0, 0, 4});
  fuzz::Require(!result.lines_before_writing.empty(), "the title line is shown");
  if (!result.output) return 0;

  const std::string& out = *result.output;
  fuzz::Require(out.size() >= 2 && out.substr(out.size() - 2) == "\r\n", "the new file ends with CR LF");
  // The lines as the converter ended them, whatever bytes they hold.
  std::size_t written = 0;
  for (std::size_t start = 0; start < out.size();) {
    const std::size_t end = out.find("\r\n", start);
    const std::string_view line = std::string_view(out).substr(start, end - start);
    start = end + 2;
    if (!line.empty() && line[0] == '#') continue;
    fuzz::Require(WellFormedPrefixLine(line), "prefix line layout");
    written += static_cast<std::size_t>(std::count(line.begin() + 9, line.end(), ','));
  }
  const PrefixTable table = ParseCountryFile(out);
  fuzz::Require(static_cast<std::size_t>(table.prefix_count()) == written,
                "the logger reads every prefix the converter wrote");
  return 0;
}
