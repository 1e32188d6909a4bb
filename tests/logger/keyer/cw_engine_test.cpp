// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/keyer/cw_engine.h"

#include <gtest/gtest.h>

#include "keying_trace.h"
#include "logger/keyer/keying_drivers.h"

namespace zk {
namespace {

using test::KeyRun;

// A keyer keying through COM1.
struct ComKeyer : Keyer {
  ComKeyer() { test::UseCom1(*this); }
};

TEST(ElementLengths, DefaultsAndTheLimitsOfTheKeys) {
  struct Case {
    int speed;
    int dash_factor;
    double ratio;
    KeyerTiming expected;
  };
  const Case cases[] = {
      {22, 600, 1.0, {9, 27, 6, 27}},   {54, 600, 1.0, {3, 11, 3, 11}},  {10, 600, 1.0, {20, 60, 14, 60}},
      {22, 1200, 1.0, {9, 54, 6, 54}},  {22, 600, 1.5, {9, 27, 10, 27}}, {32, 600, 1.0, {6, 18, 4, 18}},
      {22, 650, 1.0, {9, 29, 6, 29}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ElementLengths(static_cast<std::uint8_t>(c.speed), static_cast<std::uint16_t>(c.dash_factor), c.ratio),
              c.expected)
        << "speed " << c.speed << " F " << c.dash_factor << " r " << c.ratio;
  }
}

TEST(ElementLengths, HalvesRoundAwayFromZeroAndZeroSpeedCannotDivide) {
  // 140 * 0.5 / 20 = 3.5 rounds to 4.
  EXPECT_EQ(ElementLengths(20, 600, 0.5).element_space, 4);
  const KeyerTiming t = ElementLengths(0, 600, 1.0);  // taken as speed 1
  EXPECT_EQ(t.dot, 200);
  EXPECT_EQ(t.dash, 600);
  EXPECT_EQ(ElementLengths(22, 600, -3.0).element_space, 0);
}

TEST(SendStep, TimingOfSpacesAndElements) {
  struct Case {
    const char* text;
    std::vector<KeyRun> runs;
  };
  const Case cases[] = {
      // E, word space, T: up for C + G + 5.
      {"E T", {{true, 9}, {false, 38}, {true, 27}, {false, 30}}},
      // Two characters: up for C + 3.
      {"EE", {{true, 9}, {false, 30}, {true, 9}, {false, 30}}},
      // A: G + 2 inside; the character stays queued C + 2 steps after the
      // step that keys up, so the last run is C + 3.
      {"A", {{true, 9}, {false, 8}, {true, 27}, {false, 30}}},
      // Lower case is keyed as upper case; a dropped character costs one step.
      {"cq", {{true, 27}, {false, 8}, {true, 9}, {false, 8}, {true, 27}, {false, 8}, {true, 9}, {false, 30},
              {true, 27}, {false, 8}, {true, 27}, {false, 8}, {true, 9}, {false, 8}, {true, 27}, {false, 30}}},
      {"C,Q", {{true, 27}, {false, 8}, {true, 9}, {false, 8}, {true, 27}, {false, 8}, {true, 9}, {false, 31},
               {true, 27}, {false, 8}, {true, 27}, {false, 8}, {true, 9}, {false, 8}, {true, 27}, {false, 30}}},
      // Each further blank adds G + 2.
      {"E  E", {{true, 9}, {false, 46}, {true, 9}, {false, 30}}},
  };
  for (const Case& c : cases) {
    ComKeyer k;
    AppendToQueue(k, c.text);
    EXPECT_EQ(test::RunUntilEmpty(k), c.runs) << c.text;
  }
}

TEST(SendStep, MarksSwitchToTheAcceleratedSpeedAndBack) {
  ComKeyer k;
  k.settings.acceleration = 10;
  AppendToQueue(k, "+CQ-E");
  const std::vector<KeyRun> runs = test::RunUntilEmpty(k);
  // The '+' costs one silent step before C; at speed 32 D = 6, A = 18, G = 4.
  const std::vector<KeyRun> expected = {
      {false, 1}, {true, 18}, {false, 6}, {true, 6}, {false, 6}, {true, 18}, {false, 6}, {true, 6}, {false, 21},
      {true, 18}, {false, 6}, {true, 18}, {false, 6}, {true, 6},  {false, 6}, {true, 18},
      // Q's character space (C + 3 = 21) plus the '-' step; E at speed 22 again.
      {false, 22}, {true, 9}, {false, 30}};
  EXPECT_EQ(runs, expected);
  EXPECT_EQ(k.timing, ElementLengths(22, 600, 1.0));
}

TEST(SendStep, LoopMarkResetsTheCounterInOneSilentStep) {
  ComKeyer k;
  k.loop.counter = 40;
  AppendToQueue(k, "\xFF");
  SendStep(k);
  EXPECT_TRUE(k.cw_queue.empty());
  EXPECT_EQ(k.loop.counter, 0);
  EXPECT_FALSE(KeyIsDown(k));
}

TEST(SendStep, PercentAtTheEndIsDropped) {
  ComKeyer k;
  AppendToQueue(k, "%");
  SendStep(k);
  EXPECT_TRUE(k.cw_queue.empty());
}

TEST(StopSending, DuringADashKeysUpAtOnceAndLeavesOneBlank) {
  ComKeyer k;
  AppendToQueue(k, "T");
  for (int i = 0; i < 10; ++i) SendStep(k);
  ASSERT_TRUE(KeyIsDown(k));
  ASSERT_TRUE(k.speaker.On());
  k.loop.on = true;
  k.loop.counter = 30;
  StopSending(k);
  EXPECT_FALSE(KeyIsDown(k));
  EXPECT_FALSE(k.speaker.On());
  EXPECT_EQ(k.cw_queue, " ");
  EXPECT_EQ(k.loop.counter, 0);
  EXPECT_TRUE(k.loop.suspended);
  AppendToQueue(k, "E");
  const std::vector<KeyRun> runs = test::RunUntilEmpty(k);
  ASSERT_FALSE(runs.empty());
  EXPECT_EQ(runs[0], (KeyRun{false, 38}));  // a word space (C + G + 5) before E
  EXPECT_EQ(runs[1], (KeyRun{true, 9}));
}

TEST(StopSending, LongAfterTheStopTheNextTextStartsAtOnce) {
  ComKeyer k;
  AppendToQueue(k, "T");
  for (int i = 0; i < 10; ++i) SendStep(k);
  StopSending(k);
  for (int i = 0; i < 100; ++i) SendStep(k);
  AppendToQueue(k, "E");
  SendStep(k);
  EXPECT_TRUE(KeyIsDown(k));
}

TEST(ReplaceSending, TheElementUnderWayEndsAndItsCharacterIsDropped) {
  ComKeyer k;
  AppendToQueue(k, "O");
  for (int i = 0; i < 10; ++i) SendStep(k);  // in the first dash of O
  ReplaceSending(k, "E");
  EXPECT_TRUE(KeyIsDown(k)) << "the dash goes on";
  const std::vector<KeyRun> runs = test::RunUntilEmpty(k);
  // The rest of the dash (27 - 10), a character space (C + 3), E.
  EXPECT_EQ(runs, (std::vector<KeyRun>{{true, 17}, {false, 30}, {true, 9}, {false, 30}}));

  // A stop while the dash ends keys up at once and forgets the cut character.
  AppendToQueue(k, "O");
  for (int i = 0; i < 10; ++i) SendStep(k);
  ReplaceSending(k, "A");
  StopSending(k);
  EXPECT_FALSE(KeyIsDown(k));
  EXPECT_EQ(k.cw_queue, " ");
  AppendToQueue(k, "A");
  EXPECT_EQ(test::RunUntilEmpty(k), (std::vector<KeyRun>{{false, 38}, {true, 9}, {false, 8}, {true, 27}, {false, 30}}));
}

TEST(StopSending, LptDriverLeavesSelectInAndStrobeSet) {
  Keyer k;
  k.ports.AddRegister(test::lpt1_control, 0x04);
  k.cw_port_address = test::lpt1_control;
  k.driver = &lpt_driver;
  AppendToQueue(k, "T");
  SendStep(k);
  ASSERT_EQ(k.ports.ReadPort(test::lpt1_control) & lpt_select_in, 0);  // key down
  StopSending(k);
  EXPECT_EQ(k.ports.ReadPort(test::lpt1_control), 0x04 | lpt_select_in | lpt_strobe);
}

TEST(SendStep, WithoutADriverTheQueueDrainsSilently) {
  Keyer k;
  k.ports.AddRegister(test::com1_mcr, 0x00);
  k.cw_port_address = test::com1_mcr;  // a register, but no port selected
  AppendToQueue(k, "TEST");
  const std::vector<KeyRun> runs = test::RunUntilEmpty(k);
  EXPECT_TRUE(k.cw_queue.empty());
  EXPECT_EQ(k.ports.ReadPort(test::com1_mcr), 0x00);
  EXPECT_FALSE(k.speaker.On());
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_FALSE(runs[0].down);
  StopSending(k);  // no driver: the engine reset alone
  EXPECT_EQ(k.cw_queue, " ");
}

TEST(Sidetone, FollowsTheKeyAndStopsWhenSwitchedOffMidDash) {
  ComKeyer k;
  AppendToQueue(k, "T");
  SendStep(k);
  EXPECT_EQ(k.speaker.Divisor(), 1193181 / 500);
  k.sidetone.on = false;
  for (int i = 0; i < 40; ++i) SendStep(k);
  EXPECT_FALSE(KeyIsDown(k));
  EXPECT_FALSE(k.speaker.On());
}

TEST(Sidetone, EighteenHertzOrLessKeysWithoutTone) {
  ComKeyer k;
  k.sidetone.frequency = 18;
  AppendToQueue(k, "E");
  SendStep(k);
  EXPECT_TRUE(KeyIsDown(k));
  EXPECT_FALSE(k.speaker.On());
}

TEST(CwQueue, AppendingCutsAt255) {
  Keyer k;
  AppendToQueue(k, std::string(250, 'E'));
  AppendToQueue(k, "TTTTTTTTTT");
  EXPECT_EQ(k.cw_queue.size(), 255u);
  EXPECT_EQ(k.cw_queue.view().substr(248), "EETTTTT");
}

TEST(Decoder, ReadsTheKeyingBackAtSeveralSpeedsAndWeightings) {
  const std::string text = "CQ TEST DE Q1ABC/P 599 ? = 0123456789 THE QUICK BROWN FOX JUMPS OVER A LAZY DOG";
  struct Setting {
    int speed;
    int dash_factor;
    double ratio;
  };
  const Setting settings[] = {{10, 600, 1.0}, {22, 600, 1.0}, {54, 600, 1.0}, {22, 400, 0.6},
                              {22, 1200, 1.5}, {36, 700, 0.8}, {18, 500, 1.3}};
  for (const Setting& s : settings) {
    ComKeyer k;
    k.settings.speed = static_cast<std::uint8_t>(s.speed);
    k.settings.dash_factor = static_cast<std::uint16_t>(s.dash_factor);
    k.settings.dot_space_ratio = s.ratio;
    SetElementLengths(k, k.settings.speed);
    AppendToQueue(k, text);
    EXPECT_EQ(test::DecodeRuns(test::RunUntilEmpty(k), k.timing), text)
        << "speed " << s.speed << " F " << s.dash_factor << " r " << s.ratio;
  }
}

}  // namespace
}  // namespace zk
