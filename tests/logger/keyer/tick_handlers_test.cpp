// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/keyer/tick_handlers.h"

#include <gtest/gtest.h>

#include "keying_trace.h"
#include "logger/keyer/keying_drivers.h"

namespace zk {
namespace {

struct TickedKeyer : Keyer {
  TickedKeyer() {
    test::UseCom1(*this);
    messages[0] = "CQ";
    cw_messages = &messages;
  }
  CwMessages messages;
  TickState ticks;
};

TEST(FastTick, EveryEleventhTickRunsTheUserTickInsteadOfAStep) {
  TickedKeyer k;
  AppendToQueue(k, "E");
  // A dot started on tick 1 of the chain is down on ticks 1 to 9; one started
  // on tick 3 spans the 11th tick and stays down for 10 ticks.
  std::vector<bool> down;
  int user_ticks = 0;
  for (int t = 1; t <= 22; ++t) {
    const TickResult r = FastTick(k, k.ticks);
    user_ticks += r.user_tick;
    down.push_back(KeyIsDown(k));
  }
  EXPECT_EQ(user_ticks, 2);
  EXPECT_TRUE(down[0]);
  EXPECT_TRUE(down[8]);
  EXPECT_FALSE(down[9]);  // the 10th step keys up on tick 10

  TickedKeyer late;
  late.ticks.chain_counter = 2;  // the dot starts on tick 3 of the chain
  AppendToQueue(late, "E");
  int ticks_down = 0;
  for (int t = 0; t < 20; ++t) {
    FastTick(late, late.ticks);
    ticks_down += KeyIsDown(late);
  }
  EXPECT_EQ(ticks_down, 10);  // nine steps and the 11th tick between them
}

TEST(UserTick, CountsTheOperatingTimeOnlyWhileCounting) {
  TickedKeyer k;
  UserTick(k, k.ticks);
  UserTick(k, k.ticks);
  k.ticks.own_optime_counting.store(false);
  UserTick(k, k.ticks);
  EXPECT_EQ(OperatingTicks(k.ticks), 2);

  std::atomic<bool> counting{true};
  std::int32_t logger_ticks = 100;
  BindTickFlags(k.ticks, counting, logger_ticks);
  UserTick(k, k.ticks);
  EXPECT_EQ(logger_ticks, 101);
}

TEST(UserTick, ClockIsDueEveryNinthTick) {
  TickedKeyer k;
  std::vector<int> due;
  for (int t = 1; t <= 27; ++t)
    if (UserTick(k, k.ticks)) due.push_back(t);
  EXPECT_EQ(due, (std::vector<int>{9, 18, 27}));
}

TEST(UserTick, LoopFiresOnceTheCounterPassesTheIntervalAndTheQueueIsEmpty) {
  TickedKeyer k;
  k.loop.on = true;
  k.loop.interval = 54;
  k.loop.counter = 49;  // CQCQ sets interval - 5
  int fired_at = 0;
  for (int t = 1; t <= 10 && fired_at == 0; ++t) {
    UserTick(k, k.ticks);
    if (!k.cw_queue.empty()) fired_at = t;
  }
  EXPECT_EQ(fired_at, 6);
  EXPECT_EQ(k.cw_queue, "CQ\xFF");
  EXPECT_FALSE(k.loop.suspended);
}

TEST(UserTick, LoopWaitsForAnEmptyQueueAndStaysQuietWhileSuspended) {
  TickedKeyer k;
  k.loop.on = true;
  k.loop.interval = 10;
  k.loop.counter = 20;
  AppendToQueue(k, "E");
  UserTick(k, k.ticks);
  EXPECT_EQ(k.cw_queue, "E");
  ReplaceQueue(k, "");
  k.loop.suspended = true;
  UserTick(k, k.ticks);
  EXPECT_TRUE(k.cw_queue.empty());
  EXPECT_EQ(k.loop.counter, 21);  // did not count while suspended
}

TEST(UserTick, PauseBetweenLoopTransmissionsIsIntervalPlusOneUserTicks) {
  TickedKeyer k;
  k.messages[0] = "E";
  k.loop.on = true;
  k.loop.interval = 54;
  k.loop.counter = 49;
  // Drive the real chain: the fast tick runs the steps and every 11th tick the user tick.
  int user_ticks = 0;
  int mark_seen_at = -1;
  int second_start = -1;
  for (int t = 0; t < 11 * 200 && second_start < 0; ++t) {
    const bool had_mark = !k.cw_queue.empty() && k.cw_queue[k.cw_queue.size() - 1] == loop_mark;
    const TickResult r = FastTick(k, k.ticks);
    user_ticks += r.user_tick;
    if (had_mark && k.cw_queue.empty() && mark_seen_at < 0) mark_seen_at = user_ticks;
    if (mark_seen_at >= 0 && r.user_tick && !k.cw_queue.empty()) second_start = user_ticks;
  }
  ASSERT_GE(mark_seen_at, 0);
  EXPECT_EQ(second_start - mark_seen_at, 55);
}

TEST(ClockText, TwoDigitsEachWithLeadingZeros) {
  DateTime t;
  t.hour = 13;
  t.minute = 4;
  t.second = 5;
  EXPECT_EQ(ClockText(t), "13:04:05");
  t.hour = 9;
  t.minute = 0;
  t.second = 59;
  EXPECT_EQ(ClockText(t), "09:00:59");
}

TEST(ClockText, PostedIntoRowOneCharactersOnly) {
  CellScreen screen;
  screen.At(71, 1) = {' ', 0x3F};
  DateTime t;
  t.hour = 23;
  t.minute = 59;
  t.second = 1;
  PostClock(screen, t);
  EXPECT_EQ(screen.At(71, 1).ch, ' ');  // nothing before the foreground applies it
  screen.ApplyPosted();
  EXPECT_EQ(screen.RowText(1).substr(70, 8), "23:59:01");
  EXPECT_EQ(screen.At(71, 1).attr, 0x3F);
}

}  // namespace
}  // namespace zk
