// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/terminal_signals.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <mutex>

#include "platform/core/fatal.h"
#include "platform/linux/ending_signals.h"

namespace zk {
namespace {

std::atomic<int> wake_fd{-1};
std::atomic<bool> termination_requested{false};
std::atomic<bool> resize_requested{false};

void OnTermination(int) {
  const int saved_errno = errno;
  termination_requested = true;
  Wake();
  errno = saved_errno;
}

void OnResize(int) {
  const int saved_errno = errno;
  resize_requested = true;
  Wake();
  errno = saved_errno;
}

void Install(int signal_number, void (*handler)(int)) {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal_number, &action, nullptr);
}

}  // namespace

void InstallTerminalSignals() {
  static std::once_flag once;
  std::call_once(once, [] {
    int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (fd < 0) FatalError(errno, "eventfd");
    wake_fd = fd;
    InstallEndingSignals();
    for (int s : {SIGINT, SIGTERM, SIGHUP}) Install(s, OnTermination);
    Install(SIGWINCH, OnResize);
  });
}

int WakeFd() { return wake_fd; }

void Wake() {
  const int fd = wake_fd;
  if (fd < 0) return;
  const std::uint64_t one = 1;
  // A full counter already means "woken"; nothing else can go wrong here.
  [[maybe_unused]] ssize_t n = write(fd, &one, sizeof one);
}

void DrainWake() {
  const int fd = wake_fd;
  if (fd < 0) return;
  std::uint64_t count;
  [[maybe_unused]] ssize_t n = read(fd, &count, sizeof count);
}

bool TakeTerminationRequest() { return termination_requested.exchange(false); }
bool TakeResizeRequest() { return resize_requested.exchange(false); }

}  // namespace zk
