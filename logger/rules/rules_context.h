// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules' view of the running logger, taken afresh at each call.
#include "logger/rules/rules_state.h"

namespace zk {

struct LoggerState;

RulesContext RulesFor(LoggerState& state);

}  // namespace zk
