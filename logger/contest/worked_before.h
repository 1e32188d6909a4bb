// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The information area while a call is typed and entered: the list of
// logged calls that begin with it, and the worked-before panel.
#include <string_view>

#include "logger/contest/rules_context.h"

namespace zk {

// Compares the call with contacts 1 .. current_qso - 1 and draws, per band,
// the last earlier contact with the same station; same band and part is a
// duplicate, drawn light red and marked on the entry line, and the keyer is
// told once. An empty call matches nothing.
bool CheckDupe(const RulesContext& ctx, std::string_view call, std::string_view band, int part);
// Lists up to 24 logged calls (the entry line's own contact left out) that
// begin with the text. With the super-check-partial list on, its calls for
// the text fill the places left.
void ShowCallCompletions(const RulesContext& ctx, std::string_view text);

}  // namespace zk
