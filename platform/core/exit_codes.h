// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The exit codes of all three programs. A program ended by a signal it does
// not catch gets the shell's 128 + the signal's number instead.
#include <string>

namespace zk {

// An orderly end: a confirmed quit, leaving the name prompt, Esc in the
// new-contest form, the label printer's confirmed exit or Esc at its log
// list, a finished conversion, the answer to --help or --version.
constexpr int exit_orderly = 0;
// Ended because something failed: a file missing or unusable, a printer that
// is not ready, a run-time error report, the folder in use by another logger.
constexpr int exit_failure = 1;
// A bad command line: an unknown option, an argument too many, a contest name
// that is too long or names no plain file of the folder.
constexpr int exit_usage = 2;

// Thrown to end the program from deep inside it, after everything that had
// to be saved is saved; main restores the terminal and exits with the code.
struct ProgramExit {
  int code = 0;
  std::string message;  // printed after the terminal is restored, if any
};

}  // namespace zk
