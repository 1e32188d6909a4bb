// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The entry loop: the contact on the entry line, field by field, resolved,
// checked and logged. It ends only through the quit operation.
namespace zk {

struct LoggerState;

// Runs until the operator quits (ProgramExit is thrown then).
[[noreturn]] void RunEntryLoop(LoggerState& state);

// One pass from the top of the loop: start the contact, edit the call, and
// follow the fields until the contact is logged or the call field is entered again.
void EntryStep(LoggerState& state);

// The steps after the call field (codes 0, 1, 2): false when the text was a
// command and the call field starts afresh.
bool ProcessCall(LoggerState& state);
// Logs the contact on the entry line and moves the entry line on.
void LogContact(LoggerState& state);
// " call require a digit..." with a beep when the call holds no digit.
void WarnCallWithoutDigit(LoggerState& state);
// "   ", mult, "new multipl. on " and the band on row 20.
void ShowNewMultNotice(LoggerState& state);
// The notice that a full log takes no further contact.
void ShowLogFullNotice(LoggerState& state);

}  // namespace zk
