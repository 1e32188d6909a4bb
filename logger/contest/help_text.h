// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The help viewer: sixty lines about the command words and the keys, in a
// full-screen pop-up scrolled with the arrow and page keys.
#include <array>
#include <string_view>

#include "common/popups.h"
#include "platform/core/console.h"
#include "platform/core/key_codes.h"

namespace zk {

constexpr int help_line_count = 60;
constexpr int help_rows = 23;  // lines shown at once
using HelpText = std::array<std::string_view, help_line_count>;
extern const HelpText help_lines;

// The help as shown: with a super-check-partial list loaded its word "SCP"
// stands under the other command words.
HelpText HelpLines(bool with_scp);

// The first line shown after a key, from the first line shown before it.
int HelpTopAfterKey(int top, KeyCode key);

// Shows the help until Esc; the screen under it comes back, the cursor stays hidden.
void ShowHelpText(Console& console, PopupStack& popups, const HelpText& lines = help_lines);

}  // namespace zk
