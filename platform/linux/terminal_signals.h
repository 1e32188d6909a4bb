#pragma once
// Signals of a screen program and the one wake-up that a waiting keyboard
// listens to. Crashes (the signals of crash_signals.h) run the exit
// hooks, so the terminal is restored, and then end as they would have.
// SIGINT, SIGTERM and SIGHUP only note a request to end and wake the
// keyboard; SIGWINCH notes a new terminal size.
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
