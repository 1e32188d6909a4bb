// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/keyer/setup_files.h"

#include <gtest/gtest.h>

#include "logger/keyer/timing_keys.h"
#include "platform/linux/files.h"
#include "tests/support/scratch_folder.h"

namespace zk {
namespace {

using testing::ReadBytes;
using testing::ScratchFolder;
using testing::ThrowOnFatal;
using testing::WriteBytes;

TEST(SetupFormat, DefaultsWithTheLoopSwitchedOn) {
  SetupValues v;
  v.loop_on = true;
  v.loop_interval = 60;
  EXPECT_EQ(FormatSetup(v), "22\r\n0\r\nTRUE\r\nTRUE\r\n500\r\n 1.0000000000E+00\r\n600\r\nTRUE\r\n60\r\n");
}

TEST(SetupFormat, RealsInSeventeenCharacters) {
  TimingSettings s;
  for (int i = 0; i < 4; ++i) ChangeTiming(s, timing_code::ctrl_f4);
  EXPECT_EQ(SetupRealText(s.dot_space_ratio), " 6.0000000000E-01");
  EXPECT_EQ(SetupRealText(1.5), " 1.5000000000E+00");
  EXPECT_EQ(SetupRealText(-0.25), "-2.5000000000E-01");
}

TEST(SetupFormat, ReadsBackWhatItWrites) {
  SetupValues v;
  v.speed = 31;
  v.acceleration = 7;
  v.abbreviation = false;
  v.sidetone_on = false;
  v.sidetone_frequency = 750;
  v.dot_space_ratio = 1.3;
  v.dash_factor = 725;
  v.loop_on = true;
  v.loop_interval = 216;
  const SetupValues back = ParseSetup(FormatSetup(v), "X.SET");
  EXPECT_EQ(FormatSetup(back), FormatSetup(v));
  EXPECT_DOUBLE_EQ(back.dot_space_ratio, 1.3);
}

TEST(SetupFormat, BooleansAreTrueOnlyForExactlyTrueAndLinesMayEndInLf) {
  const SetupValues v = ParseSetup("30\n5\ntrue\nTRUE \n600\n0.8\n700\nTRUE\n-3\n", "X.SET");
  EXPECT_EQ(v.speed, 30);
  EXPECT_FALSE(v.abbreviation);
  EXPECT_FALSE(v.sidetone_on);
  EXPECT_DOUBLE_EQ(v.dot_space_ratio, 0.8);
  EXPECT_TRUE(v.loop_on);
  EXPECT_EQ(v.loop_interval, -3);
}

TEST(SetupFormat, TextWhereANumberBelongsIsFatal) {
  ThrowOnFatal fatal;
  const char* bad[] = {
      "22x\r\n0\r\nTRUE\r\nTRUE\r\n500\r\n 1.0E+00\r\n600\r\nTRUE\r\n60\r\n",   // line 1
      "22\r\n0\r\nTRUE\r\nTRUE\r\n500\r\nabc\r\n600\r\nTRUE\r\n60\r\n",         // line 6
      "22\r\n0\r\nTRUE\r\nTRUE\r\n500\r\n 1.0E+00\r\n600\r\nTRUE\r\n\r\n",      // line 9 empty
      "22\r\n0\r\nTRUE\r\n",                                                     // cut short
      "22\r\n0\r\nTRUE\r\nTRUE\r\n500\r\nnan\r\n600\r\nTRUE\r\n60\r\n",         // not a real number
  };
  const char* lines[] = {"line 1", "line 6", "line 9", "line 5", "line 6"};
  for (std::size_t i = 0; i < std::size(bad); ++i) {
    try {
      ParseSetup(bad[i], "OP.SET");
      ADD_FAILURE() << "no fatal error for case " << i;
    } catch (const FatalErrorThrown& e) {
      EXPECT_EQ(e.error_number, EINVAL);
      EXPECT_NE(std::string(e.what()).find(std::string("OP.SET ") + lines[i]), std::string::npos) << e.what();
    }
  }
}

TEST(SetupLimits, NothingThatBreaksTheLengthsGetsThrough) {
  struct Case {
    int speed, acceleration, dash_factor;
    double ratio;
    int want_speed, want_acceleration, want_dash_factor;
    double want_ratio;
  };
  const Case cases[] = {
      {0, 0, 600, 1.0, 10, 0, 600, 1.0},       // speed 0 would divide by zero
      {255, 200, 0, 9.0, 60, 0, 400, 1.6},     // lengths of 0 steps
      {40, 30, 5000, -1.0, 40, 20, 1200, 0.5},  // speed + acceleration within 60
      {23, 3, 650, 1.05, 23, 3, 650, 1.05},    // in range: as read
  };
  for (const Case& c : cases) {
    SetupValues v;
    v.speed = static_cast<std::uint8_t>(c.speed);
    v.acceleration = static_cast<std::uint8_t>(c.acceleration);
    v.dash_factor = static_cast<std::uint16_t>(c.dash_factor);
    v.dot_space_ratio = c.ratio;
    const SetupValues l = LimitedSetup(v);
    EXPECT_EQ(l.speed, c.want_speed);
    EXPECT_EQ(l.acceleration, c.want_acceleration);
    EXPECT_EQ(l.dash_factor, c.want_dash_factor);
    EXPECT_DOUBLE_EQ(l.dot_space_ratio, c.want_ratio);
    const KeyerTiming t = ElementLengths(static_cast<std::uint8_t>(l.speed + l.acceleration), l.dash_factor,
                                         l.dot_space_ratio);
    EXPECT_GE(t.dot, 3);
    EXPECT_GE(t.dash, 6);
  }
  // Numbers too large for their value are held at its largest, not wrapped.
  const SetupValues big = ParseSetup("300\n0\nTRUE\nTRUE\n99999\n1.0\n70000\nFALSE\n99999999999\n", "X.SET");
  EXPECT_EQ(big.speed, 255);
  EXPECT_EQ(big.sidetone_frequency, 65535);
  EXPECT_EQ(big.loop_interval, 2147483647);
}

TEST(ApplySetup, LoopComesBackSuspendedAndTheLengthsFollow) {
  Keyer k;
  k.loop.counter = 33;
  SetupValues v;
  v.speed = 10;
  v.loop_on = true;
  v.loop_interval = 90;
  ApplySetup(k, v);
  EXPECT_TRUE(k.loop.on);
  EXPECT_TRUE(k.loop.suspended);
  EXPECT_EQ(k.loop.counter, 33);
  EXPECT_EQ(k.timing, ElementLengths(10, 600, 1.0));
  k.loop.suspended = false;
  v.loop_on = false;
  ApplySetup(k, v);
  EXPECT_FALSE(k.loop.on);
  EXPECT_FALSE(k.loop.suspended);  // unchanged
}

}  // namespace
}  // namespace zk
