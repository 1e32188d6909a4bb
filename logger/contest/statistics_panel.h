// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The statistics panel on the right of the entry screen (contacts,
// multipliers and points per band, totals, score, member count, rate and
// operating time) and the list of earlier contacts matching a partial call.
#include <string_view>

#include "logger/contest/rules_context.h"

namespace zk {

// Redraws the panel and sets total_mults and total_points.
void ShowStatistics(const RulesContext& ctx);
// Earlier contacts whose call contains the text, six a page; Esc at a page
// stop ends the list.
void ShowPartialCallList(const RulesContext& ctx, std::string_view text);

}  // namespace zk
