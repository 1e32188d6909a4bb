// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Setting the points of a logged contact by hand with Up and Down.
#include "logger/contest/rules_context.h"

namespace zk {

constexpr int max_hand_points = 9;

// Up and Down change the points of contact n between 0 and 9, and its band's
// total with them; the first key that is not an extended key ends the edit.
void EditPoints(const RulesContext& ctx, int n);
// The cursor of the entry line: a full block in insert mode, else an underline.
void InsertModeCursor(CellScreen& screen, bool insert_mode);

}  // namespace zk
