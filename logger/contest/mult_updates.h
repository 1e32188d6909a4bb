// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The multiplier operations the entry line triggers: the rebuild after an
// edited contact is logged, and the cancel of a contact, which hands its
// multiplier on to the next contact that would have brought it.
#include <functional>
#include <string_view>

#include "logger/contest/rules_context.h"

namespace zk {

// Rebuilds the lists, counts and points from the whole log (the bands in
// resolve_again with their countries taken from the calls, see RebuildMults)
// and redraws the multiplier column of the entry line when it holds contact c.
void RecountMults(const RulesContext& ctx, int c, const BandSet& resolve_again = {});
// Cancels contact n, the one on the entry line: a new contact only loses its
// typed fields; a logged one keeps its slot, marked, with 0 points and no
// multiplier, and the score is rebuilt. The caller clears call_sent.
void CancelContact(const RulesContext& ctx, int n);
// Gives the multiplier m of cancelled contact n to the first other contact
// on band text t whose call resolves to m, showing the progress in a window.
// after_step, when set, runs after each progress update (the window is open).
void MultCheck(const RulesContext& ctx, int n, std::string_view m, std::string_view t,
               const std::function<void(int)>& after_step = {});

}  // namespace zk
