// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Moving the entry line over the logged contacts: by lines, pages, to the
// ends of the log, to a typed number, or back to a contact found by a text.
// The log window shows contact current_qso on line entry_row before and after.
namespace zk {

struct LoggerState;

// Mode 0: contacts current_qso .. current_qso + 8 on lines 1-9; mode 1:
// current_qso - 8 .. current_qso (nothing when that reaches below contact 1).
void RedrawLog(LoggerState& state, int mode);
void StepBack(LoggerState& state);
void StepOn(LoggerState& state);
void PageBack(LoggerState& state);
void PageOn(LoggerState& state);
// At least one step, then on until the end is reached or a key is pressed;
// waiting keys are dropped. Called only when a step is possible.
void ScrollToFirst(LoggerState& state);
void ScrollToNew(LoggerState& state);
// Only with at least eight logged contacts.
void FirstPage(LoggerState& state);
void LastPage(LoggerState& state);
void JumpToContact(LoggerState& state);
// Searches backwards for a contact number or a part of a call; stops on contact 1.
void FindContact(LoggerState& state);

}  // namespace zk
