// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the entry screen hands the panels of the rules (worked before,
// statistics, multiplier checks, points edit), taken afresh at each call.
#include <cstdint>
#include <functional>

#include "common/popups.h"
#include "logger/log/qso_log.h"
#include "logger/rules/prefix_table.h"
#include "logger/rules/rules_state.h"
#include "logger/scp/scp_index.h"
#include "platform/core/console.h"

namespace zk {

// The entry loop's view at the moment of a call: the screen and keys, the
// log, the rules' own state and the few entry-line values they draw by.
struct RulesContext {
  Console& console;
  PopupStack& popups;
  QsoLog& log;
  RulesState& rules;
  const PrefixTable& prefixes;
  int entry_row = 1;                  // line 1..9 of the log window holding current_qso
  std::uint32_t operating_ticks = 0;  // operating time in user ticks
  bool insert_mode = false;           // decides the cursor shape given back
  std::function<void()> duplicate_warning;  // tells the keyer a duplicate was found
  const ScpIndex* scp = nullptr;            // the super-check-partial list when it is on
};

struct LoggerState;

RulesContext RulesFor(LoggerState& state);

}  // namespace zk
