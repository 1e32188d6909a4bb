// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The label size and device dialogs and the SELECTED box that shows the choice.
#include "labels/label_state.h"

namespace zk {

void ChooseLabelSize(LabelState& state, LabelIo& io);
void ChooseDevice(LabelState& state, LabelIo& io);
// Also sets the printer control bytes for the current settings.
void DrawSelectedBox(LabelState& state, CellScreen& screen);

}  // namespace zk
