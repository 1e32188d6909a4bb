// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Line input at the cursor, as a DOS program reads a line from the keyboard:
// typed characters are echoed, Backspace takes back the last one, Enter ends
// the line and moves to the next screen line.
#include <cstddef>
#include <string>

#include "platform/core/console.h"

namespace zk {

// Reads one line and keeps its first keep characters. Typing stops at the
// window's right edge, so the echo never wraps or scrolls the window.
std::string ReadTypedLine(Console& console, std::size_t keep);

}  // namespace zk
