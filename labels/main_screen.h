// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fixed parts of the label printer's main screen.
#include "labels/label_state.h"

namespace zk {

// The banner, the boxes with their titles, the size list, the help lines, the
// device list and the operator box.
void DrawMainScreen(LabelState& state, CellScreen& screen);

}  // namespace zk
