// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two editors of the entry line: the call field and the number fields
// (RS, RR, NRR, MEMB). Both return a field exit code.
#include "platform/core/short_text.h"

namespace zk {

struct LoggerState;

// The call of the contact on the entry line, at column 14 of the entry row.
int CallEditor(LoggerState& state);
// A number field of the entry line at the given column; with_plus lets "+"
// log the contact and queue the thank-you message.
int NumberEditor(LoggerState& state, int column, int width, ShortText<4>& text, bool with_plus);
int NumberEditor(LoggerState& state, int column, int width, ShortText<3>& text, bool with_plus);

// Alt-I: insert mode on or off, with the cursor shape that shows it.
void ToggleInsertMode(LoggerState& state);
void ShowInsertModeCursor(LoggerState& state);
// Alt-F1 / Alt-F2: the band one up or down, wrapping 6 to 1 and 1 to 6; with
// rig control a new contact's band takes the rig along.
void ChangeBand(LoggerState& state, int step);
// The band of the new contact and of those after it, with the statistics panel.
void SetNewContactBand(LoggerState& state, int band);

}  // namespace zk
