// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Code page 437, the character set of every text and cell: each byte's glyph
// as a Unicode code point, and typed Unicode back to a byte.
#include <cstdint>

namespace zk {

// The glyph shown for a cell byte. Bytes 0x01-0x1F and 0x7F give their PC
// glyphs (smileys, arrows, ...), 0x00 a blank, so no byte is a control code.
char32_t Cp437ToUnicode(std::uint8_t byte);

// The byte for a typed character: ASCII 0x20-0x7E as they are, other
// characters through the upper half of the table (U+00E9 gives 0x82). Returns
// -1 when no byte stands for it; the glyphs of the control bytes never map
// back, so typing one cannot make a control key.
int UnicodeToCp437(char32_t code_point);

}  // namespace zk
