// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/ending_signals.h"

#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>

#include "platform/core/fatal.h"
#include "platform/linux/keying_safety.h"
#include "platform/linux/terminal_signals.h"

namespace zk {
namespace {

enum class SignalEnding : std::uint8_t {
  none,   // ignored by default, SIGCONT, SIGKILL and SIGSTOP, and SIGXFSZ, which
          // the programs ignore so that a write past the file-size limit fails
  quit,   // SIGINT, SIGTERM, SIGHUP: the terminal's own (terminal_signals.h)
  fatal,  // keyed up and the terminal given back, then ended by the same signal
  stop,   // SIGTSTP, SIGTTIN, SIGTTOU: keyed up and the terminal given back, then stopped
};

constexpr int last_signal_number = 64;
using Endings = std::array<SignalEnding, last_signal_number + 1>;

// By number: the default actions of signal(7). The real-time signals (the
// kernel's 32 to 64; the C library keeps 32 and 33 for its threads and
// counts SIGRTMIN from 34) all end a program.
constexpr Endings endings = [] {
  Endings e{};
  for (int n : {SIGHUP, SIGINT, SIGTERM}) e[n] = SignalEnding::quit;
  for (int n : {SIGQUIT, SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGUSR1, SIGSEGV, SIGUSR2, SIGPIPE, SIGALRM,
                SIGSTKFLT, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGSYS})
    e[n] = SignalEnding::fatal;
  for (int n : {SIGTSTP, SIGTTIN, SIGTTOU}) e[n] = SignalEnding::stop;
  for (int n = 32; n <= last_signal_number; ++n) e[n] = SignalEnding::fatal;
  return e;
}();

std::atomic<bool> crash_in_progress{false};
std::atomic<unsigned> stop_count{0};
std::atomic<unsigned> continue_count{0};
std::atomic<void (*)()> stop_hook{nullptr};

std::array<struct sigaction, last_signal_number + 1> previous{};
int installed_signal = 0;  // the first one caught through the C library

// The C library refuses handlers for the two signals it keeps (32, 33), yet
// the kernel ends a program on them while the library has not taken them. A
// free one gets, straight from the kernel, the action the library gave to a
// signal it did install, with the handler exchanged.
constexpr int library_signals_end = 34;  // 32 and 33
#if defined(__x86_64__) || defined(__aarch64__)
struct KernelAction {
  void (*handler)(int);
  unsigned long flags;
  void (*restorer)();
  unsigned long mask;
};
std::array<KernelAction, library_signals_end> previous_kernel{};
std::array<bool, library_signals_end> by_kernel{};

bool KernelSigaction(int n, const KernelAction* action, KernelAction* old) {
  return syscall(SYS_rt_sigaction, n, action, old, sizeof(unsigned long)) == 0;
}

void CatchThroughKernel(int n, void (*handler)(int)) {
  KernelAction ours{}, old{};
  if (installed_signal == 0 || n >= library_signals_end) return;
  if (!KernelSigaction(installed_signal, nullptr, &ours) || !KernelSigaction(n, nullptr, &old)) return;
  if (old.handler != SIG_DFL) return;  // the library's own, or ignored
  ours.handler = handler;
  previous_kernel[n] = old;
  if (KernelSigaction(n, &ours, nullptr)) by_kernel[n] = true;
}

bool RestoreThroughKernel(int n) {
  if (n >= library_signals_end || !by_kernel[n]) return false;
  KernelSigaction(n, &previous_kernel[n], nullptr);
  return true;
}
#else
void CatchThroughKernel(int, void (*)(int)) {}
bool RestoreThroughKernel(int) { return false; }
#endif

void RestorePrevious(int n) {
  if (!RestoreThroughKernel(n)) sigaction(n, &previous[n], nullptr);
}

// To this thread, so that it arrives as soon as the handler returns or the
// signal is unblocked.
void ResendHere(int n) { syscall(SYS_tgkill, getpid(), syscall(SYS_gettid), n); }

void OnFatal(int n) {
  crash_in_progress.store(true);
  RunSafetyActions();
  RunExitHooksAfterCrash();
  RestorePrevious(n);
  ResendHere(n);  // delivered under the previous action once this handler returns
}

void OnStop(int n) {
  const int saved_errno = errno;
  RunSafetyActions(SafetyMoment::stop);
  stop_count.fetch_add(1);
  if (void (*hook)() = stop_hook.load()) hook();
  // Stop as the default action does (the kernel drops it for a process group
  // that no shell could continue), then go on with this handler again.
  struct sigaction ours;
  sigaction(n, &previous[n], &ours);
  ResendHere(n);
  sigset_t only, before;
  sigemptyset(&only);
  sigaddset(&only, n);
  sigprocmask(SIG_UNBLOCK, &only, &before);  // stopped in here until SIGCONT
  sigprocmask(SIG_SETMASK, &before, nullptr);
  sigaction(n, &ours, nullptr);
  Wake();
  errno = saved_errno;
}

void OnContinue(int) {
  const int saved_errno = errno;
  continue_count.fetch_add(1);
  Wake();
  errno = saved_errno;
}

void Catch(int n, void (*handler)(int)) {
  struct sigaction current;
  if (sigaction(n, nullptr, &current) != 0) {
    if (errno == EINVAL) CatchThroughKernel(n, handler);
    return;
  }
  if (current.sa_handler == SIG_IGN) return;
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  for (int s : {SIGTSTP, SIGTTIN, SIGTTOU}) sigaddset(&action.sa_mask, s);
  action.sa_flags = SA_RESTART;
  if (sigaction(n, &action, &previous[n]) == 0 && installed_signal == 0) installed_signal = n;
}

}  // namespace

void InstallEndingSignals() {
  static std::once_flag once;
  std::call_once(once, [] {
    Catch(SIGCONT, OnContinue);
    for (int n = 1; n <= last_signal_number; ++n) {
      if (endings[n] == SignalEnding::fatal) Catch(n, OnFatal);
      if (endings[n] == SignalEnding::stop) Catch(n, OnStop);
    }
  });
}

bool CrashInProgress() { return crash_in_progress.load(); }
unsigned StopCount() { return stop_count.load(); }
unsigned ContinueCount() { return continue_count.load(); }
void StopAsCtrlZDoes() { kill(0, SIGTSTP); }
void SetStopHook(void (*give_terminal_back)()) { stop_hook.store(give_terminal_back); }

}  // namespace zk
