// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/ticker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <numeric>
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
  ManualTicker manual(fast_tick_divisor, [](std::int64_t, std::int64_t) {});
  for (std::int64_t k : {std::int64_t{1}, std::int64_t{11}, std::int64_t{1000}, n}) EXPECT_EQ(manual.DeadlineOf(k), TickOffsetNs(k, fast_tick_divisor));
}

// Woken up to one period late, the tick runs and the schedule stays; later
// than that, the deadlines start afresh from the wake-up, one period on, and
// the deadlines the stall took are counted for the next tick.
TEST(TickSchedule, AStallStartsTheDeadlinesAfreshInsteadOfABurst) {
  const auto at = [](std::int64_t base, std::int64_t n) { return base + TickOffsetNs(n, fast_tick_divisor); };
  const std::int64_t period = TickOffsetNs(1, fast_tick_divisor);
  const std::int64_t start = 1000000000;
  const std::int64_t woken = at(start, 4) + period + 1;       // after a short stall
  const std::int64_t resumed = at(woken, 3) + 1000000007;     // after a second's pause
  TickSchedule schedule(fast_tick_divisor, start);
  const struct {
    std::int64_t late_ns;  // how long after its deadline the tick thread wakes
    bool afresh;
    std::int64_t deadline_ns;  // of the tick that runs next
    std::int64_t skipped;
  } wakes[] = {
      {0, false, at(start, 1), 0},
      {period / 2, false, at(start, 2), 0},
      {period, false, at(start, 3), 0},  // one whole period late: still on the schedule
      {period + 1, true, at(woken, 1), 2},
      {0, false, at(woken, 2), 0},  // the new schedule
      {1000000007, true, at(resumed, 1), 1000000007 / period + 1},
      {3, false, at(resumed, 2), 0},
  };
  for (const auto& w : wakes) {
    SCOPED_TRACE(w.late_ns);
    EXPECT_EQ(schedule.StartAfreshIfBehind(schedule.NextDeadline() + w.late_ns), w.afresh);
    EXPECT_FALSE(schedule.StartAfreshIfBehind(schedule.NextDeadline()));  // woken on time for the next one
    const DueTick due = schedule.Take();
    EXPECT_EQ(due.deadline_ns, w.deadline_ns);
    EXPECT_EQ(due.skipped, w.skipped);
  }
}

TEST(Ticker, TicksAtItsRateWithDeadlinesOnTheSchedule) {
  std::mutex m;
  std::vector<DueTick> ticks;
  Ticker ticker;
  ticker.Start(fast_tick_divisor, [&](std::int64_t d, std::int64_t skipped) {
    std::lock_guard lock(m);
    ticks.push_back({d, skipped});
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ticker.Stop();
  EXPECT_FALSE(ticker.Running());
  std::lock_guard lock(m);
  ASSERT_GE(ticks.size(), 40u);  // about 60 in 300 ms
  EXPECT_LE(ticks.size(), 70u);
  // Each deadline is one whole period after the one before, unless the tick
  // ran so late (a busy machine) that the schedule started afresh.
  std::int64_t origin = ticks[0].deadline_ns - TickOffsetNs(1, fast_tick_divisor), origin_index = -1;
  for (std::size_t i = 0; i < ticks.size(); ++i) {
    const auto index = static_cast<std::int64_t>(i);
    if (ticks[i].skipped > 0) {  // the schedule counts from here
      origin = ticks[i].deadline_ns;
      origin_index = index;
      continue;
    }
    EXPECT_EQ(ticks[i].deadline_ns - origin, TickOffsetNs(index - origin_index, fast_tick_divisor));
  }
}

// Held off for 100 ms, the tick runs as soon as it is let go, and the ones
// after it keep their period: no burst makes up for the time lost, the next
// tick only counts it.
TEST(Ticker, AHeldOffTickRunsLateAndTheTicksAfterItKeepTheirPeriod) {
  TickLock lock;
  std::mutex m;
  std::vector<std::int64_t> ran;
  std::vector<std::int64_t> skipped;
  Ticker ticker;
  ticker.Start(fast_tick_divisor, [&](std::int64_t, std::int64_t s) {
    TickGuard guard(lock);
    std::lock_guard record(m);
    ran.push_back(MonotonicNowNs());
    skipped.push_back(s);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::int64_t released;
  {
    TickGuard guard(lock);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    released = MonotonicNowNs();
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ticker.Stop();
  std::lock_guard record(m);
  // The held-off tick, then the ones after it.
  const auto held = static_cast<std::size_t>(
      std::find_if(ran.begin(), ran.end(), [&](std::int64_t t) { return t >= released; }) - ran.begin());
  ASSERT_LT(held + 5, ran.size());
  EXPECT_GE(std::accumulate(skipped.begin() + static_cast<std::ptrdiff_t>(held), skipped.end(), std::int64_t{0}), 15);
  for (std::size_t i = held + 1; i < held + 5; ++i)
    EXPECT_GT(ran[i] - ran[i - 1], TickOffsetNs(1, fast_tick_divisor) / 2) << "tick " << i - held << " after the hold";
  EXPECT_GE(ticker.LateTicks(), 1u);
}

TEST(Ticker, StopFromInsideTheTickEndsIt) {
  Ticker ticker;
  std::atomic<int> ticks{0};
  ticker.Start(fast_tick_divisor, [&](std::int64_t, std::int64_t) {
    if (ticks.fetch_add(1) == 2) ticker.Stop();
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  EXPECT_EQ(ticks.load(), 3);
  ticker.Stop();
  EXPECT_FALSE(ticker.Running());
}

}  // namespace
}  // namespace zk
