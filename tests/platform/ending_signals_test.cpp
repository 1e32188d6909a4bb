// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/ending_signals.h"

#include <gtest/gtest.h>
#include <linux/ppdev.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/fake/recording_devices.h"
#include "platform/linux/keying_safety.h"

namespace zk {
namespace {

// Writes what the key-up action asks for into a pipe the parent reads.
struct PipeCalls : RecordingSysCalls {
  explicit PipeCalls(int fd) : pipe_fd(fd) {}
  int Ioctl(int, unsigned long request, void* arg) override {
    const unsigned char value = *static_cast<unsigned char*>(arg);
    const unsigned char report[2] = {static_cast<unsigned char>(request == PPWCONTROL), value};
    return ::write(pipe_fd, report, 2) == 2 ? 0 : -1;
  }
  int pipe_fd;
};

enum class Outcome { ended, stopped, went_on };

struct Seen {
  Outcome outcome = Outcome::went_on;
  int status = 0;     // how it ended
  bool keyed_up = false;
};

// Exit codes of a child that was not ended.
constexpr int went_on_code = 12, continued_code = 10;

// A child in a process group of its own (so that a stop signal does stop it)
// with a parallel port keyed down, sent the signal by itself like from
// outside. The parent continues a stopped child and reads the key-up report.
Seen SendToChild(int signal_number, bool caught) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    ::setpgid(0, 0);
    const rlimit no_core{0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);  // a crash leaves no core file behind
    static PipeCalls calls(fds[1]);
    AddSafetyAction(calls, SafetyAction::parport_control, 7, 0x0C);
    if (caught) InstallEndingSignals();
    ::kill(::getpid(), signal_number);
    // Still here: the signal was ignored, or the child was stopped and continued.
    for (int i = 0; i < 1000 && StopCount() > 0 && ContinueCount() == 0; ++i) ::usleep(1000);
    ::_exit(StopCount() == 1 && ContinueCount() == 1 ? continued_code : went_on_code);
  }
  ::close(fds[1]);
  Seen seen;
  int status = 0;
  ::waitpid(child, &status, WUNTRACED);
  if (WIFSTOPPED(status)) {
    seen.outcome = Outcome::stopped;
    pollfd report_ready{fds[0], POLLIN, 0};
    seen.keyed_up = ::poll(&report_ready, 1, 0) == 1;  // before the stop
    ::kill(child, SIGCONT);
    ::waitpid(child, &status, 0);
  }
  unsigned char report[2] = {0, 0};
  if (!seen.keyed_up) seen.keyed_up = ::read(fds[0], report, 2) == 2 && report[0] == 1 && report[1] == 0x0C;
  ::close(fds[0]);
  seen.status = status;
  if (seen.outcome != Outcome::stopped && !(WIFEXITED(status) && WEXITSTATUS(status) == went_on_code))
    seen.outcome = Outcome::ended;
  return seen;
}

// Every signal number of Linux, 1 to 64, against what the kernel does with it
// in a child that catches nothing: whatever ends or stops such a child must
// put the key up first and then end it the same way, or stop it and let it go
// on. Only SIGKILL and SIGSTOP cannot be caught by anyone.
TEST(EndingSignals, EverySignalThatEndsOrStopsAProgramPutsTheKeyUpFirst) {
  for (int n = 1; n <= 64; ++n) {
    if (n == SIGKILL || n == SIGSTOP) continue;
    // These end the logger as a confirmed quit, through its keyboard (end-to-end tests).
    if (n == SIGINT || n == SIGTERM || n == SIGHUP) continue;
    // The programs ignore SIGXFSZ: a write past the file-size limit then fails and is reported.
    if (n == SIGXFSZ) continue;
    const Seen plain = SendToChild(n, false);
    const Seen caught = SendToChild(n, true);
    const std::string what = "signal " + std::to_string(n);
    ASSERT_EQ(caught.outcome, plain.outcome) << what;
    switch (plain.outcome) {
      case Outcome::ended:
        // By the signal itself, or as a sanitizer's own handler of it ends a program.
        EXPECT_TRUE(caught.keyed_up) << what;
        EXPECT_EQ(caught.status, plain.status) << what;
        break;
      case Outcome::stopped:
        EXPECT_TRUE(caught.keyed_up) << what << ": not keyed up before the stop";
        EXPECT_TRUE(WIFEXITED(caught.status) && WEXITSTATUS(caught.status) == continued_code)
            << what << ": the stop and the continue were not both seen";
        break;
      case Outcome::went_on:
        EXPECT_FALSE(caught.keyed_up) << what;
        break;
    }
  }
}

}  // namespace
}  // namespace zk
