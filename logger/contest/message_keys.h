// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keyer's messages as the entry line uses them: the message keys, the
// duplicate warning, the thank-you after logging with '+', keyboard sending
// and the message editor with its macro help.
#include "platform/core/key_codes.h"

namespace zk {

struct LoggerState;
struct QsoRecord;

// A message key in an entry field: F1..F12 or Insert (for Insert in the call
// field the caller has run the duplicate check first).
void SendMessageKey(LoggerState& state, KeyCode key);
// A duplicate found while something is being sent: see QueueDuplicateWarning.
void DuplicateWarning(LoggerState& state);
// Right after a contact is logged: with '+' the call (when corrected after
// it was sent) and message F3.
void SendAfterLogging(LoggerState& state, const QsoRecord& logged);
// Alt-K: sends what is typed until Alt-K, Alt-X or Escape on an empty queue.
void KeyboardSending(LoggerState& state);
// Shift-F1..Shift-F12: a new text for that message (empty keeps the old one).
void EditMessage(LoggerState& state, KeyCode key);
// The box that lists the macros and marks.
void ShowMacroHelp(LoggerState& state);

}  // namespace zk
