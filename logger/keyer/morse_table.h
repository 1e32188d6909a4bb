// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Morse characters the keyer knows, as element patterns ('.' short, '-' long).
#include <cstdint>
#include <string_view>

namespace zk {

// The pattern of an upper-case character, empty when it is not a Morse character.
std::string_view MorseElements(std::uint8_t ch);

}  // namespace zk
