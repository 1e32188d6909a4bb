// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/keyer/timing_keys.h"

#include <gtest/gtest.h>

#include "common/text_utils.h"
#include "platform/fake/fixed_clock.h"
#include "platform/fake/scripted_keyboard.h"

namespace zk {
namespace {

using namespace timing_code;

TEST(ChangeTiming, SpeedStepsAndLimits) {
  struct Case {
    int from;
    std::uint8_t code;
    int to;
  };
  const Case cases[] = {
      {54, ctrl_right, 54}, {52, ctrl_right, 54}, {10, ctrl_left, 10}, {12, ctrl_left, 10}, {40, ctrl_pgup, 50},
      {44, ctrl_pgup, 54},  {45, ctrl_pgup, 54},  {50, ctrl_pgup, 54}, {19, ctrl_pgdn, 10}, {20, ctrl_pgdn, 10},
      {25, ctrl_pgdn, 15},  {55, ctrl_left, 53},  {9, ctrl_right, 11}, {22, 0x49, 22},  // PgUp itself: no change
  };
  for (const Case& c : cases) {
    TimingSettings s;
    s.speed = static_cast<std::uint8_t>(c.from);
    ChangeTiming(s, c.code);
    EXPECT_EQ(s.speed, c.to) << "from " << c.from << " code " << int(c.code);
  }
}

TEST(ChangeTiming, DashFactorInStepsOf25Within400To1200) {
  TimingSettings s;
  s.dash_factor = 1200;
  ChangeTiming(s, ctrl_f1);
  EXPECT_EQ(s.dash_factor, 1200);
  s.dash_factor = 400;
  ChangeTiming(s, ctrl_f2);
  EXPECT_EQ(s.dash_factor, 400);
  ChangeTiming(s, ctrl_f1);
  EXPECT_EQ(s.dash_factor, 425);
}

TEST(ChangeTiming, RatioReachesExactly06And15From1) {
  TimingSettings down;
  std::vector<std::string> shown;
  for (int i = 0; i < 5; ++i) {
    ChangeTiming(down, ctrl_f4);
    shown.push_back(FormatReal(down.dot_space_ratio, 4, 2));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"0.90", "0.80", "0.70", "0.60", "0.60"}));
  TimingSettings up;
  for (int i = 0; i < 6; ++i) ChangeTiming(up, ctrl_f3);
  EXPECT_DOUBLE_EQ(up.dot_space_ratio, 1.5);
  // A loaded ratio between the steps keeps its offset.
  TimingSettings odd;
  odd.dot_space_ratio = 0.65;
  ChangeTiming(odd, ctrl_f4);
  EXPECT_DOUBLE_EQ(odd.dot_space_ratio, 0.55);
}

// The keyer with a screen and scripted keys.
struct KeyerOnScreen {
  CellScreen screen;
  ScriptedKeyboard keys;
  FixedClock clock{DateTime{2026, 3, 7, 14, 5, 30, 0, 6}};
  Console console{screen, keys, clock};
  std::string Text(int row, int col, int count) const { return screen.RowText(row).substr(col - 1, count); }
};

struct TimingScreens : ::testing::Test {
  KeyerOnScreen t;
  KeyerState ks;
};

TEST_F(TimingScreens, DashRatioShownInItsWindowAndTheLengthsFollow) {
  ks.keyer.settings.dash_factor = 625;
  t.screen.SetWindow(2, 10, 60, 18);
  t.screen.GotoCell(14, 3);
  t.keys.Type("xy");  // type-ahead is discarded
  TimingKey(ks, t.console, ctrl_f1, true);
  EXPECT_EQ(t.Text(22, 35, 18), " Dot / dash ratio:");
  EXPECT_EQ(t.Text(23, 35, 18), "          1 : 3.25");
  EXPECT_EQ(t.screen.At(35, 22).attr, 0x6F);
  EXPECT_EQ(ks.keyer.timing.dash, 650 / 22);
  EXPECT_EQ(ks.keyer.timing.dash, 29);
  EXPECT_TRUE(t.keys.Empty());
  EXPECT_EQ(t.screen.CursorColumn(), 2 + 13);
  EXPECT_EQ(t.screen.CursorRow(), 10 + 2);
}

TEST_F(TimingScreens, SpaceRatioWindowAndTheSpeedInTheHeader) {
  TimingKey(ks, t.console, ctrl_f4, true);
  EXPECT_EQ(t.Text(24, 35, 20), " Dot / space ratio :");
  EXPECT_EQ(t.Text(25, 35, 18), "          1 : 0.90");
  EXPECT_EQ(t.screen.At(35, 24).attr, 0x7F);
  TimingKey(ks, t.console, ctrl_right, true);
  EXPECT_EQ(t.Text(6, 47, 3), "24 ");
  EXPECT_EQ(t.screen.At(47, 6).attr, 0x4F);
  EXPECT_EQ(ks.keyer.timing, ElementLengths(24, 600, 0.9));
}

TEST_F(TimingScreens, WithoutDisplayTheHeaderKeepsTheOldSpeed) {
  t.screen.PutText(47, 6, "22 ", 0x4F);
  TimingKey(ks, t.console, ctrl_pgup, false);
  EXPECT_EQ(ks.keyer.settings.speed, 32);
  EXPECT_EQ(t.Text(6, 47, 3), "22 ");
  EXPECT_EQ(ks.keyer.timing, ElementLengths(32, 600, 1.0));
}

TEST_F(TimingScreens, OtherKeysRecomputeAndEmptyTheKeyboardOnly) {
  ks.keyer.settings.speed = 30;  // changed without the lengths
  const std::vector<Cell> before(t.screen.Cells().begin(), t.screen.Cells().end());
  t.keys.Type("abc");
  TimingKey(ks, t.console, 0x49, true);  // PgUp
  EXPECT_EQ(ks.keyer.timing, ElementLengths(30, 600, 1.0));
  EXPECT_TRUE(t.keys.Empty());
  EXPECT_EQ(std::vector<Cell>(t.screen.Cells().begin(), t.screen.Cells().end()), before);
}

}  // namespace
}  // namespace zk
