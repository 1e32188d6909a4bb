// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The orderly end of the logger: the question, then the hooks removed and
// the contest saved.
namespace zk {

struct LoggerState;

// Asks "Are you sure ?"; Y, y or Enter saves and ends the program (throws
// ProgramExit with code 0); any other key returns to the entry line.
void QuitProgram(LoggerState& state);
// What a confirmed quit does, without the question: also the way a
// termination signal ends the logger. Throws ProgramExit.
[[noreturn]] void QuitConfirmed(LoggerState& state);
// The files a quit writes: the parameter file, the whole log (and the member
// database and the notebook when they changed).
void SaveContest(LoggerState& state);

}  // namespace zk
