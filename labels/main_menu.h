// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Start-up, the main menu and the exit question of the label printer.
#include "labels/label_state.h"

namespace zk {

enum class MenuResult { none, exit_question, print, redraw_selected, label_size, device, search, repeat_search, operators };

// Start-up up to the drawn contact list.
void StartLabels(LabelState& state, LabelIo& io);
// Reads keys until one of them asks the main loop for something.
MenuResult MenuKeyLoop(LabelState& state, LabelIo& io);
// Ends the program on Y or Enter; any other key returns.
void ConfirmExit(LabelIo& io);
// Start-up and the main loop; the program ends by throwing LabelsEnd.
[[noreturn]] void RunLabels(LabelState& state, LabelIo& io);

}  // namespace zk
