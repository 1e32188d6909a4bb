// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/ticker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/fake/recording_ticker.h"

namespace zk {
namespace {

TEST(TickOffset, WholeNanosecondsWithoutDrift) {
  EXPECT_EQ(TickOffsetNs(1, fast_tick_divisor), 4992532);  // 5957 / 1193182 s
  EXPECT_EQ(TickOffsetNs(1193182, fast_tick_divisor), 5957LL * 1000000000);
  EXPECT_EQ(TickOffsetNs(1193182, bios_tick_divisor), 65536LL * 1000000000);
  // An hour of fast ticks is not an hour of rounded single ticks added up.
  const std::int64_t n = 721080;
  EXPECT_EQ(TickOffsetNs(n, fast_tick_divisor), n * 5957 * 1000000000 / 1193182);
  ManualTicker manual(fast_tick_divisor, [](std::int64_t) {});
  for (std::int64_t k : {std::int64_t{1}, std::int64_t{11}, std::int64_t{1000}, n}) EXPECT_EQ(manual.DeadlineOf(k), TickOffsetNs(k, fast_tick_divisor));
}

TEST(Ticker, TicksAtItsRateWithDeadlinesOnTheSchedule) {
  std::mutex m;
  std::vector<std::int64_t> deadlines;
  Ticker ticker;
  ticker.Start(fast_tick_divisor, [&](std::int64_t d) {
    std::lock_guard lock(m);
    deadlines.push_back(d);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ticker.Stop();
  EXPECT_FALSE(ticker.Running());
  std::lock_guard lock(m);
  ASSERT_GE(deadlines.size(), 40u);  // about 60 in 300 ms
  EXPECT_LE(deadlines.size(), 70u);
  const std::int64_t start = deadlines[0] - TickOffsetNs(1, fast_tick_divisor);
  for (std::size_t i = 0; i < deadlines.size(); ++i)
    EXPECT_EQ(deadlines[i] - start, TickOffsetNs(static_cast<std::int64_t>(i) + 1, fast_tick_divisor));
}

TEST(Ticker, AHeldOffTickRunsLateButIsNotLost) {
  TickLock lock;
  std::atomic<int> ticks{0};
  Ticker ticker;
  ticker.Start(fast_tick_divisor, [&](std::int64_t) {
    TickGuard guard(lock);
    ticks.fetch_add(1);
  });
  std::int64_t start;
  {
    TickGuard guard(lock);
    start = MonotonicNowNs();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ticker.Stop();
  const std::int64_t elapsed = MonotonicNowNs() - start;
  // Every tick of the time the lock was held ran after it was let go.
  EXPECT_GE(ticks.load(), static_cast<int>(elapsed / TickOffsetNs(1, fast_tick_divisor)) - 4);
  EXPECT_GE(ticker.LateTicks(), 10u);
}

TEST(Ticker, StopFromInsideTheTickEndsIt) {
  Ticker ticker;
  std::atomic<int> ticks{0};
  ticker.Start(fast_tick_divisor, [&](std::int64_t) {
    if (ticks.fetch_add(1) == 2) ticker.Stop();
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  EXPECT_EQ(ticks.load(), 3);
  ticker.Stop();
  EXPECT_FALSE(ticker.Running());
}

}  // namespace
}  // namespace zk
