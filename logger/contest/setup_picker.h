// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keyer setups as the operator handles them: DEFAULT.SET at start-up and
// with Ctrl-D, an operator's NAME.SET saved with Ctrl-S and picked with Ctrl-L.
namespace zk {

struct LoggerState;

// Start-up: DEFAULT.SET from the current folder, when it is there.
void LoadDefaultSetup(LoggerState& state);
// Ctrl-D: the settings into DEFAULT.SET, with the notice on row 20.
void SaveDefaultSetup(LoggerState& state);
// Ctrl-S: asks for an operator name and saves NAME.SET; a name that breaks
// the name rule saves nothing.
void SaveSetup(LoggerState& state);
// Ctrl-L: lists the setup files (at most 20), loads the one chosen and
// redraws the header with its name.
void LoadSetup(LoggerState& state);

}  // namespace zk
