// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The country prefix file and the resolution of a call sign to its country.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/file_names.h"
#include "platform/core/short_text.h"

namespace zk {


struct PrefixEntry {
  char points = '0';  // the digit as it stands in the file
  ShortText<5> main_prefix;
  ShortText<9> prefix;
};

struct PrefixTable {
  std::vector<PrefixEntry> entries;              // file order
  std::vector<ShortText<5>> region_prefixes;     // file order
  std::unordered_map<std::string, int> first_of;  // prefix -> index of its first listing
  int prefix_count() const { return static_cast<int>(entries.size()); }
  int region_count() const { return static_cast<int>(region_prefixes.size()); }
};

struct PrefixResult {
  ShortText<6> main_prefix;
  std::uint8_t points = 0;
  bool found = false;
};

// Builds the table from the file's text (lines end in CR LF or LF).
PrefixTable ParseCountryFile(std::string_view text);
// The longest leading part of the call that is a listed prefix decides; among
// equal prefixes the first in the file wins.
PrefixResult ResolveCall(const PrefixTable& table, std::string_view call);

// The notice text: two blanks, the call, " - prefix unknown!", at most 35 characters.
std::string UnknownPrefixText(std::string_view call);

}  // namespace zk
