// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the contest rules keep for the whole run.
#include "logger/rules/member_db.h"
#include "logger/rules/multipliers.h"
#include "logger/rules/station_rules.h"

namespace zk {

struct RulesState {
  MultLists mults;
  MemberDb members;
  StationView station;  // the other computers' contacts, with the shared log only
};

}  // namespace zk
