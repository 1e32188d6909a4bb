// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/keyer/keyer_runtime.h"

#include <gtest/gtest.h>

#include "keying_trace.h"
#include "logger/keyer/keying_drivers.h"
#include "logger/keyer/keying_ports.h"
#include "platform/core/fatal.h"
#include "platform/fake/fixed_clock.h"
#include "platform/fake/recording_devices.h"
#include "platform/fake/recording_ticker.h"

namespace zk {
namespace {

// A keyer on COM1 with a recording device behind the register and a
// recording tone output, driven tick by tick the way the tick thread drives it.
struct TickedState : ::testing::Test {
  TickedState() {
    PortTables ports;
    ports.com_count = 1;
    ports.com_base[1] = 0x3F8;
    InstallPortRegisters(state, ports);
    state.keyer.cw_port_address = test::com1_mcr;
    state.keyer.driver = &com_driver;
    state.keyer.ports.AttachDevice(test::com1_mcr, &line);
    state.keyer.speaker.SetOutput(&tone);
    FlushKeying(state);  // both take the key-up state at once
  }
  ~TickedState() override {
    state.keyer.ports.AttachDevice(test::com1_mcr, nullptr);
    state.keyer.speaker.SetOutput(nullptr);
  }
  void Run(std::uint32_t divisor, int ticks) {
    ManualTicker ticker(divisor, [&](std::int64_t deadline, std::int64_t skipped) { RunTick(state, screen, clock, deadline, skipped); });
    ticker.Tick(ticks);
  }
  // Key runs in ticks from the recorded changes (from the one numbered first on).
  std::vector<test::KeyRun> RecordedRuns(std::size_t first = 1) const {
    std::vector<test::KeyRun> runs;
    const std::int64_t tick = TickOffsetNs(1, fast_tick_divisor);
    for (std::size_t i = first; i + 1 < line.changes.size(); ++i) {
      const std::int64_t ticks = (line.changes[i + 1].at_ns - line.changes[i].at_ns + tick / 2) / tick;
      runs.push_back({(line.changes[i].image & com_dtr) != 0, static_cast<int>(ticks)});
    }
    return runs;
  }

  KeyerState state;
  RecordingKeyingDevice line;
  RecordingToneOutput tone;
  CellScreen screen;
  FixedClock clock{DateTime{2026, 3, 7, 14, 5, 30, 0, 6}};
};

TEST_F(TickedState, TheDeviceFollowsTheKeyAtTheTicksDeadlines) {
  state.cw_enabled = true;
  AppendToQueue(state.keyer, "PARIS PARIS");
  Run(fast_tick_divisor, 11 * 400);
  ASSERT_TRUE(state.keyer.cw_queue.empty());
  for (std::size_t i = 1; i < line.changes.size(); ++i) {
    // Every change after the first belongs to the deadline of a tick.
    const LineChange& c = line.changes[i];
    const std::int64_t n = c.at_ns * 1193182 / (5957LL * 1000000000) + 1;
    EXPECT_TRUE(c.at_ns == TickOffsetNs(n, fast_tick_divisor) || c.at_ns == TickOffsetNs(n - 1, fast_tick_divisor))
        << c.at_ns;
  }
  const std::vector<test::KeyRun> runs = RecordedRuns();
  // Ticks include the 11th, which sends nothing: a dot of 9 steps lasts 9 or 10 ticks.
  for (const test::KeyRun& r : runs) {
    if (r.down && r.steps < 20) {
      EXPECT_TRUE(r.steps == 9 || r.steps == 10) << r.steps;
    }
  }
  EXPECT_EQ(test::DecodeRuns(runs, state.keyer.timing), "PARIS PARIS");
  // The tone went on and off with the key.
  ASSERT_GE(tone.changes.size(), 3u);
  EXPECT_EQ(tone.changes[1].divisor, 1193181 / 500);
  EXPECT_EQ(tone.changes.back().divisor, 0);
  EXPECT_EQ(tone.changes.size(), line.changes.size());
}

// The machine stands still for a second while a dash is keyed (heavy
// swapping, a paused virtual machine): the dash grows by the second, every
// element after it keeps its length as the same message had it before, and
// the second counts as operating time.
TEST_F(TickedState, AStallLengthensOnlyTheElementBeingKeyed) {
  state.cw_enabled = true;
  ManualTicker ticker(fast_tick_divisor,
                      [&](std::int64_t deadline, std::int64_t skipped) { RunTick(state, screen, clock, deadline, skipped); });
  AppendToQueue(state.keyer, "TEST");
  ticker.Tick(11 * 100);
  ASSERT_TRUE(state.keyer.cw_queue.empty());
  const std::size_t second = line.changes.size() - 1;  // the key-up the second message starts from
  const std::vector<test::KeyRun> before = RecordedRuns();
  const std::int32_t operating_before = OperatingTicks(state.ticks);

  AppendToQueue(state.keyer, "TEST");
  while (!KeyIsDown(state.keyer)) ticker.Tick();
  ticker.Tick(10);  // into the first dash
  constexpr std::int64_t stall_ns = 1000000000;
  ticker.Stall(stall_ns);
  ticker.Tick(11 * 100);
  ASSERT_TRUE(state.keyer.cw_queue.empty());
  std::vector<test::KeyRun> after = RecordedRuns(second);
  ASSERT_EQ(after.size(), before.size() + 1);  // the silence between the two messages comes first
  after.erase(after.begin());

  const int stall_ticks = static_cast<int>(stall_ns / TickOffsetNs(1, fast_tick_divisor));
  EXPECT_TRUE(after[0].down);
  EXPECT_NEAR(after[0].steps, before[0].steps + stall_ticks, 2);
  for (std::size_t i = 1; i < before.size(); ++i) {
    EXPECT_EQ(after[i].down, before[i].down) << i;
    EXPECT_NEAR(after[i].steps, before[i].steps, 1) << i;  // a 9-step dot lasts 9 or 10 ticks
  }
  EXPECT_EQ(test::DecodeRuns(after, state.keyer.timing), "TEST");
  const std::int32_t operating = OperatingTicks(state.ticks) - operating_before;
  EXPECT_NEAR(operating, (ticker.Ticks() - 11 * 100 + stall_ticks) / 11, 1);
}

TEST_F(TickedState, WithoutTheHiddenParameterOnlyTheUserTickRuns) {
  AppendToQueue(state.keyer, "E");
  Run(bios_tick_divisor, 100);
  EXPECT_EQ(state.keyer.cw_queue, "E");  // the queue fills but is never sent
  EXPECT_EQ(line.changes.size(), 1u);    // the state at attaching only
  EXPECT_EQ(OperatingTicks(state.ticks), 100);
  screen.ApplyPosted();
  EXPECT_EQ(screen.RowText(1).substr(70, 8), "14:05:30");
}

TEST_F(TickedState, AFatalErrorKeysUpFirst) {
  state.cw_enabled = true;
  InstallKeyerTicks(state, true, screen, clock);  // no thread and no devices in a test
  EXPECT_FALSE(state.ticker.Running());
  AppendToQueue(state.keyer, "T");
  Run(fast_tick_divisor, 5);
  ASSERT_TRUE(KeyIsDown(state.keyer));
  ASSERT_TRUE(line.changes.back().image & com_dtr);
  RunExitHooks();
  EXPECT_FALSE(KeyIsDown(state.keyer));
  EXPECT_EQ(state.keyer.ports.ReadPort(test::com1_mcr) & 0x0B, 0);
  EXPECT_EQ(line.changes.back().image & com_dtr, 0);
  EXPECT_EQ(tone.changes.back().divisor, 0);
}

// A stop signal put the key up behind the engine's back (its handler ran the
// safety actions); the first tick after it ends the message and hands the
// device its whole lines again, the RTS supply included.
TEST_F(TickedState, AfterAStopSignalSendingEndsAndTheDeviceTakesTheWholeLinesAgain) {
  state.cw_enabled = true;
  ASSERT_EQ(ToggleRts(state), "+12 V");
  AppendToQueue(state.keyer, "TEST");
  Run(fast_tick_divisor, 5);
  ASSERT_EQ(line.changes.back().image, com_dtr | com_rts);
  const std::size_t before = line.changes.size();
  state.stops_seen -= 1;  // as though a stop signal had been counted
  Run(fast_tick_divisor, 400);
  EXPECT_EQ(state.keyer.cw_queue, "");
  ASSERT_EQ(line.changes.size(), before + 1);  // one change: the key up with RTS kept
  EXPECT_EQ(line.changes.back().image, com_rts);
}

TEST_F(TickedState, QuitReleasesThePortAndStopsTheTicks) {
  InstallKeyerTicks(state, true, screen, clock);
  state.keyer.ports.WritePort(test::com1_mcr, 0x0B);
  RemoveKeyerTicks(state);
  EXPECT_EQ(state.keyer.ports.ReadPort(test::com1_mcr), 0x00);
  EXPECT_EQ(line.changes.back().image, 0x00);
  EXPECT_EQ(state.exit_hook, 0);
}

TEST(Speaker, BeepSoundsForItsTimeThenStops) {
  Speaker speaker;
  RecordingToneOutput tone;
  speaker.SetOutput(&tone);
  FixedClock clock;
  speaker.Beep(300, 500, clock, 1000);
  EXPECT_EQ(clock.slept_ms, 500);
  ASSERT_EQ(tone.changes.size(), 2u);
  EXPECT_EQ(tone.changes[0].divisor, 1193181 / 300);
  EXPECT_EQ(tone.changes[0].beep_ms, 500);
  EXPECT_EQ(tone.changes[1].divisor, 0);
  speaker.SetOutput(nullptr);
}

}  // namespace
}  // namespace zk
