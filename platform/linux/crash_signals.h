#pragma once
// The signals that end a program at once without asking it: faults, aborts,
// a CPU-time limit, and the signals nobody here sends on purpose. The
// programs catch them only to put the key up and give the terminal back, then
// end as the signal would have ended them. SIGINT, SIGTERM and SIGHUP are not
// here: they end the logger as a quit does. SIGPROF and SIGVTALRM stay with
// the profilers that use them.
#include <array>
#include <csignal>

namespace zk {

inline constexpr std::array<int, 12> crash_signals = {SIGSEGV, SIGBUS,  SIGILL,  SIGFPE,  SIGABRT, SIGQUIT,
                                                      SIGTRAP, SIGSYS,  SIGXCPU, SIGUSR1, SIGUSR2, SIGALRM};

}  // namespace zk
