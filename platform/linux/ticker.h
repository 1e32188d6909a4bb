// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tick thread that stands in for the PC timer: one thread waking at
// absolute deadlines on the monotonic clock, so the rate never drifts, and the
// tick lock that the foreground holds around every change the ticks share.
#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

#include "platform/core/tick_schedule.h"

namespace zk {

// A short mutex with priority inheritance: the tick takes it for each step,
// the foreground for each shared update. Nothing inside may allocate or call the system.
class TickLock {
 public:
  TickLock();
  ~TickLock();
  TickLock(const TickLock&) = delete;
  TickLock& operator=(const TickLock&) = delete;
  void lock();
  bool try_lock();
  void unlock();

 private:
  pthread_mutex_t mutex_;
};

class TickGuard {
 public:
  explicit TickGuard(TickLock& lock) : lock_(lock) { lock_.lock(); }
  ~TickGuard() { lock_.unlock(); }
  TickGuard(const TickGuard&) = delete;
  TickGuard& operator=(const TickGuard&) = delete;

 private:
  TickLock& lock_;
};

// Timer divisors of the 1193182 Hz PC timer clock: the fast tick (200.30 Hz)
// and the BIOS tick (18.2 Hz).
constexpr std::uint32_t fast_tick_divisor = 5957;
constexpr std::uint32_t bios_tick_divisor = 65536;

std::int64_t MonotonicNowNs();

class Ticker {
 public:
  // Called on the tick thread with the time the tick stands for and the
  // ticks a stall before it took (tick_schedule.h).
  using TickFunction = std::function<void(std::int64_t deadline_ns, std::int64_t skipped)>;

  Ticker() = default;
  ~Ticker();
  Ticker(const Ticker&) = delete;
  Ticker& operator=(const Ticker&) = delete;

  // Starts ticking every divisor / 1193182 s. Real-time priority is asked
  // for when wanted and used when the system grants it.
  void Start(std::uint32_t divisor, TickFunction on_tick, bool want_realtime = true);
  // Stops and waits for the thread; safe to call more than once and from the tick itself.
  void Stop();
  bool Running() const { return thread_.joinable(); }
  bool Realtime() const { return realtime_.load(); }
  // Ticks that ran more than one period late (held off, starved or stopped);
  // the schedule started afresh after each.
  std::uint64_t LateTicks() const { return late_ticks_.load(); }

 private:
  void Run(std::uint32_t divisor, bool want_realtime);

  std::thread thread_;
  TickFunction on_tick_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> realtime_{false};
  std::atomic<std::uint64_t> late_ticks_{0};
};

}  // namespace zk
