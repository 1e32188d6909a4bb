// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The print prompt and printing a label to the printer or the .QSL file.
#include "labels/label_state.h"

namespace zk {

constexpr int printer_checks = 3;

// Reads the printer status; shows the error box (closed with Esc) when it is not ready.
void CheckPrinter(LabelState& state, LabelIo& io);
void SendPrinterInit(const LabelState& state, LabelIo& io);
void PrintLabel(const LabelState& state, LabelIo& io);
// Preview, "Print this label ?", and on Y or Enter the mark and the label.
// Ends the program when the printer stays not ready. A cancelled contact is
// no contact: it gets a short notice instead, until a key.
void PrintPrompt(LabelState& state, LabelIo& io);

}  // namespace zk
