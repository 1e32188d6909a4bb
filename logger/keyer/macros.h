// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The message macros (%1 call, %2 report, %3 serial number) and the cut
// numbers that send 9 as N and 0 as T.
#include <string>
#include <string_view>

namespace zk {

struct Keyer;

// Every '9' becomes 'N' and every '0' 'T' when abbreviation is on.
std::string CutNumbers(std::string_view text, bool abbreviation);
// The contact number as keyboard sending sends it: blanks removed, zeros in
// front up to three characters, then cut numbers (contact 7 is 007 or TT7).
std::string PreparedSerialFor(std::string_view qso_nr, bool abbreviation);

// Replaces the '%' at the head of the queue (or at position `at`) and the
// character after it by the text it stands for, read from the entry line's
// contact at this moment. The serial number is its four characters with a
// blank second or third one sent as 'T' (contact 7 goes out as a word space
// and TT7).
void ExpandMacro(Keyer& keyer, std::size_t at = 0);

}  // namespace zk
