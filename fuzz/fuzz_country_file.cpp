// SPDX-License-Identifier: GPL-3.0-or-later
// ZKVCTY.DAT through the logger's reader, then every listed prefix resolved
// as a call: it must be found, with the main prefix of its first listing.
#include "fuzz/fuzz_support.h"
#include "logger/log/text_lines.h"
#include "logger/rules/prefix_table.h"

namespace {

constexpr std::size_t checked_entries = 300;  // keeps one input fast on full-size files

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zk;
  const std::string_view text = fuzz::Bytes(data, size);
  const PrefixTable table = ParseCountryFile(text);

  const std::size_t count = std::min(table.entries.size(), checked_entries);
  for (std::size_t i = 0; i < count; ++i) {
    const PrefixEntry& entry = table.entries[i];
    fuzz::Require(entry.points >= '0' && entry.points <= '3', "points digit 0..3");
    if (entry.prefix.empty()) continue;
    const PrefixResult r = ResolveCall(table, entry.prefix.view());
    fuzz::Require(r.found, "a listed prefix resolves");
    const PrefixEntry& first = table.entries[static_cast<std::size_t>(table.first_of.at(entry.prefix.str()))];
    fuzz::Require(r.main_prefix.view() == first.main_prefix.view(), "the first listing decides");
    fuzz::Require(r.points == first.points - '0', "points of the first listing");
  }
  // Calls made of the file's own lines: anything may come in as a call.
  std::size_t lines = 0;
  ForEachTextLine(text, [&](std::string_view line) {
    if (++lines <= checked_entries) (void)ResolveCall(table, line);
  });
  (void)ResolveCall(table, "");
  return 0;
}
