// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every signal whose default action ends or stops a program, in one table by
// number (1..64 on Linux, ending_signals.cpp), and the handlers that make
// such an end safe: the key line goes up and the terminal is given back
// before the program ends or stops, and after a stop the screen is drawn
// afresh. SIGINT, SIGTERM and SIGHUP end the logger as a confirmed quit
// (terminal_signals.h); SIGKILL and SIGSTOP cannot be caught by anyone.

namespace zk {

// Catches every ending and stop signal that is not ignored at start-up (an
// ignored one ends nothing), and SIGCONT. Once per program; safe to call again.
void InstallEndingSignals();

// True once an ending signal has been caught: what runs after it (exit hooks)
// must not wait for anything.
bool CrashInProgress();

// Caught stop signals so far, and SIGCONTs so far (after a caught stop, or
// after a SIGSTOP nobody can catch). After either the keyer stops sending and
// the terminal is taken back and redrawn.
unsigned StopCount();
unsigned ContinueCount();

// Ctrl-Z typed while the program holds the terminal, which then delivers it
// as a key: the program's process group is sent SIGTSTP, as the terminal
// itself would, and stops as on any stop signal.
void StopAsCtrlZDoes();

// What a stop signal does to the terminal before the program stops (signal-
// safe calls only); set by the terminal while it is taken over.
void SetStopHook(void (*give_terminal_back)());

}  // namespace zk
