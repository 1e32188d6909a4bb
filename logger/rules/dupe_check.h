// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Worked before: the comparison form of a call, the duplicate check with its
// panel of earlier contacts, and the list of logged calls that begin with
// what is being typed.
#include <string>
#include <string_view>

#include "logger/rules/rules_state.h"

namespace zk {

// The call without a portable suffix (/P, /M, /QRP or a digit behind a call of
// any length, and everything from a "/" at its fifth character or later), and
// without the "/" of a prefix of one to three characters.
std::string NormalizeCall(std::string_view call);
// Compares the call with contacts 1 .. current_qso - 1 and draws, per band,
// the last earlier contact with the same station; same band and part is a
// duplicate, drawn light red and marked on the entry line. An empty call
// matches nothing.
bool CheckDupe(const RulesContext& ctx, std::string_view call, std::string_view band, int part);
// Lists up to 24 logged calls (the entry line's own contact left out) that
// begin with the text. With the super-check-partial list on, its calls for
// the text fill the places left.
void ShowCallCompletions(const RulesContext& ctx, std::string_view text);

}  // namespace zk
