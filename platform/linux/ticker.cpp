// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/ticker.h"

#include <sched.h>
#include <sys/prctl.h>
#include <time.h>

#include <cerrno>

namespace zk {

TickLock::TickLock() {
  pthread_mutexattr_t attr;
  pthread_mutexattr_init(&attr);
  pthread_mutexattr_setprotocol(&attr, PTHREAD_PRIO_INHERIT);
  pthread_mutex_init(&mutex_, &attr);
  pthread_mutexattr_destroy(&attr);
}

TickLock::~TickLock() { pthread_mutex_destroy(&mutex_); }
void TickLock::lock() { pthread_mutex_lock(&mutex_); }
bool TickLock::try_lock() { return pthread_mutex_trylock(&mutex_) == 0; }
void TickLock::unlock() { pthread_mutex_unlock(&mutex_); }

std::int64_t MonotonicNowNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

Ticker::~Ticker() { Stop(); }

void Ticker::Start(std::uint32_t divisor, TickFunction on_tick, bool want_realtime) {
  Stop();
  on_tick_ = std::move(on_tick);
  stop_.store(false);
  thread_ = std::thread([this, divisor, want_realtime] { Run(divisor, want_realtime); });
}

void Ticker::Stop() {
  stop_.store(true);
  if (!thread_.joinable()) return;
  if (thread_.get_id() == std::this_thread::get_id()) return;  // the tick ends itself after this one
  thread_.join();
}

void Ticker::Run(std::uint32_t divisor, bool want_realtime) {
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
  if (want_realtime) {
    sched_param param{};
    param.sched_priority = 50;
    realtime_.store(pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0);
  }
  TickSchedule schedule(divisor, MonotonicNowNs());
  while (!stop_.load()) {
    const std::int64_t deadline = schedule.NextDeadline();
    timespec ts{static_cast<time_t>(deadline / 1000000000), static_cast<long>(deadline % 1000000000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
    if (stop_.load()) break;
    if (schedule.StartAfreshIfBehind(MonotonicNowNs())) {
      late_ticks_.fetch_add(1);
      continue;
    }
    const DueTick tick = schedule.Take();
    on_tick_(tick.deadline_ns, tick.skipped);
  }
}

}  // namespace zk
