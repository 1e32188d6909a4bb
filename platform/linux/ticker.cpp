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

std::int64_t TickOffsetNs(std::int64_t n, std::uint32_t divisor) {
  constexpr std::int64_t timer_hz = 1193182;
  const std::int64_t counts = n * divisor;
  return counts / timer_hz * 1000000000 + counts % timer_hz * 1000000000 / timer_hz;
}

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
  const std::int64_t period_ns = TickOffsetNs(1, divisor);
  const std::int64_t start = MonotonicNowNs();
  for (std::int64_t n = 1; !stop_.load(); ++n) {
    const std::int64_t deadline = start + TickOffsetNs(n, divisor);
    timespec ts{static_cast<time_t>(deadline / 1000000000), static_cast<long>(deadline % 1000000000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
    if (stop_.load()) break;
    if (MonotonicNowNs() - deadline > period_ns) late_ticks_.fetch_add(1);
    on_tick_(deadline);
  }
}

}  // namespace zk
