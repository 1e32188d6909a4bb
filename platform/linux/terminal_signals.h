// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Signals of a screen program and the one wake-up that a waiting keyboard
// listens to. The signals that end or stop a program are caught as
// ending_signals.h tells; SIGINT, SIGTERM and SIGHUP only note a request to
// end and wake the keyboard; SIGWINCH notes a new terminal size.
namespace zk {

// Installed once; the wake-up exists from then on.
void InstallTerminalSignals();

// A descriptor that becomes readable after Wake(); -1 before the install.
int WakeFd();
// Safe from any thread and from a signal handler.
void Wake();
// Empties the wake-up after it was seen.
void DrainWake();

// Each returns true once per arrival of its signals.
bool TakeTerminationRequest();
bool TakeResizeRequest();

}  // namespace zk
