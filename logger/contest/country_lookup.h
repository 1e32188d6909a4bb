// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The country prefix file as the running logger uses it: loaded at start-up,
// and the notice and beep of an unknown prefix.
#include <cstdint>

#include "platform/core/short_text.h"

namespace zk {

struct LoggerState;

// Reads ZKVCTY.DAT into the state's table, then writes the load message at the
// cursor and waits for a key.
void LoadCountryFile(LoggerState& state);
// Resolves the call of contact n into the two results; an unknown prefix
// leaves them empty and 0 and, with show_message, shows the notice on row 20
// and beeps.
void ResolvePrefix(LoggerState& state, int n, bool show_message, ShortText<6>& main_prefix, std::uint8_t& points);
// 300 Hz for 500 ms.
void UnknownPrefixBeep(LoggerState& state);
}  // namespace zk
