// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The small contest of the rules tests on a screen with scripted keys, with
// the context the entry screen hands the rules' panels.
#include <gtest/gtest.h>

#include <string>

#include "logger/contest/rules_context.h"
#include "platform/fake/fixed_clock.h"
#include "tests/common/screen_check.h"
#include "tests/logger/rules/rules_fixture.h"

namespace zk::test {

struct RulesFixture : RulesData {
  CellScreen screen;
  TypedKeys typed{{}};
  FixedClock clock;
  Console console{screen, typed.keyboard, clock};
  PopupStack popups{screen};
  int duplicate_warnings = 0;
  RulesContext ctx{console, popups, log, rules, prefixes, 1, 0, false, [this] { ++duplicate_warnings; }};

  RulesFixture() { popups.InitPopups(); }

  // Keys the operator types, one at a time as the program asks.
  void Keys(std::initializer_list<KeyCode> keys) { typed.pending.insert(typed.pending.end(), keys); }

  // Characters of absolute columns from..to of a screen row.
  std::string Row(int row, int from = 1, int to = screen_cols) const { return RowChars(screen, row, from, to); }
};

}  // namespace zk::test
