// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the information area shows from the super-check-partial list for the
// typed text: the calls that contain it, begins-with first, or, when none
// does, the calls one character away from it.
#include <cstddef>
#include <string_view>
#include <vector>

#include "logger/scp/scp_index.h"

namespace zk {

// Shorter texts find nothing in the list.
constexpr std::size_t scp_shortest_text = 2;
// From this length a text that no call contains looks for busted calls.
constexpr std::size_t scp_shortest_busted_text = 4;

struct ScpPlaces {
  enum class Kind { none, partial, busted };
  Kind kind = Kind::none;
  std::vector<std::string_view> calls;  // in the order shown
  std::size_t more = 0;                 // matches that found no place
};

// The list's calls for the text, without those already listed, for the given
// number of places. When more match, the last place is left for the count
// of those not shown (`more`).
ScpPlaces ScpMatchesFor(const ScpIndex& index, std::string_view text, const std::vector<std::string_view>& listed,
                        std::size_t places);

}  // namespace zk
