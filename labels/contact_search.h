// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Searching the contact list backwards for a contact number or a piece of a call.
#include "labels/label_state.h"

namespace zk {

// True when contact k's number (blanks removed) is the search text, or its call
// holds the search text; the match is marked with a triangle behind the call.
bool MatchContact(LabelState& state, CellScreen& screen, int k);
// Asks for the text first when ask is set (F4), else repeats the last search (F5).
void SearchBack(LabelState& state, LabelIo& io, bool ask);

}  // namespace zk
