// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The nine-row contact list of the main screen and its cursor moves.
#include <string_view>

#include "labels/label_state.h"

namespace zk {

constexpr int list_rows = 9;
constexpr int call_column = 27;  // the list cursor stands on the call sign
constexpr int mark_column = 65;

// Clears width + 1 cells at (x, y) of the current window, then writes the text there.
void WriteField(CellScreen& screen, int x, int y, int width, std::string_view text);
// Writes contact k on a row of the list window.
void WriteContactRow(const LabelState& state, CellScreen& screen, int k, int row);
// The "<--QSL" mark, or blanks, in the mark column.
void WriteMark(const LabelState& state, CellScreen& screen, int k, int row);

// The header on the list box and the last nine contacts; the cursor ends on
// the last contact.
void DrawContactList(LabelState& state, CellScreen& screen);
// Nine rows ending (at_bottom) or starting with the current contact.
void RedrawList(LabelState& state, CellScreen& screen, bool at_bottom);

void StepDown(LabelState& state, CellScreen& screen);
void StepUp(LabelState& state, CellScreen& screen);
void PageDown(LabelState& state, CellScreen& screen);
void PageUp(LabelState& state, CellScreen& screen);
// Step by step to the end or the start until a key is pressed; that key is dropped.
void ToLast(LabelState& state, LabelIo& io);
void ToFirst(LabelState& state, LabelIo& io);

}  // namespace zk
