// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/contest/setup_picker.h"

#include <gtest/gtest.h>

#include "logger/keyer/setup_files.h"
#include "logger/keyer/timing_keys.h"
#include "platform/linux/files.h"
#include "tests/logger/contest/logger_fixture.h"

namespace zk {
namespace {

using testing::ReadBytes;
using testing::ScratchFolder;
using testing::TestLogger;
using testing::ThrowOnFatal;
using testing::WriteBytes;

// Saves and loads keyer setup files through scripted keys, with a new logger and scratch folder
// for each test. A test changes the keyer through k, calls a save or load function, then reads the
// result from k, the screen or the file. Member order matters: the folder exists before the logger
// is built, and k refers into t.state, so it must follow t.
struct SetupScreens : ::testing::Test {
  ScratchFolder folder;
  TestLogger t;
  Keyer& k = t.state.keyer.keyer;
};

TEST_F(SetupScreens, SaveUnderANameThenLoadItBack) {
  k.settings.speed = 34;
  k.settings.acceleration = 8;
  k.abbreviation = false;
  k.sidetone.frequency = 650;
  k.settings.dash_factor = 675;
  k.settings.dot_space_ratio = 1.2;
  t.keys.Type("ab");
  t.keys.Add(key_enter);
  SaveSetup(t.state);
  // The order of the lines is the file format: speed 34, acceleration 8 and the abbreviation flag
  // come first, and the ratio 1.2 stands before the dash factor 675.
  EXPECT_EQ(ReadBytes("AB.SET"), "34\r\n8\r\nFALSE\r\nTRUE\r\n650\r\n 1.2000000000E+00\r\n675\r\nFALSE\r\n0\r\n");
  EXPECT_TRUE(t.popups.Empty());

  // Putting other values in first means the checks below pass only if LoadSetup took them from the
  // file.
  Keyer fresh_values;
  k.settings = fresh_values.settings;
  k.abbreviation = true;
  k.sidetone = fresh_values.sidetone;
  t.keys.Add(key_enter);  // the bar starts on row 1
  LoadSetup(t.state);
  EXPECT_EQ(k.settings.speed, 34);
  EXPECT_EQ(k.settings.acceleration, 8);
  EXPECT_FALSE(k.abbreviation);
  EXPECT_EQ(k.sidetone.frequency, 650);
  EXPECT_EQ(k.settings.dash_factor, 675);
  EXPECT_DOUBLE_EQ(k.settings.dot_space_ratio, 1.2);
  // The timing is no line of the file, so loading has to work it out again from speed, dash factor
  // and ratio.
  EXPECT_EQ(k.timing, ElementLengths(34, 675, 1.2));
  EXPECT_EQ(t.state.setup_name, "AB.SET");
  EXPECT_EQ(t.Text(8, 6, 22), "S E T U P :   AB.SET  ");  // the header's setup line
}

TEST_F(SetupScreens, LoadListShowsLettersAndNamesAndTwentyAtMost) {
  // OP10 to OP30 make one file too many: rows 3 to 22 hold A to T, and row 23 is already the
  // frame's corner instead of OP30.
  for (int i = 0; i < 21; ++i) WriteBytes("OP" + std::to_string(10 + i) + ".SET", FormatSetup(SetupValues{}));
  std::vector<std::string> seen;
  t.keys.on_empty = [&] {  // the list is up, waiting for a key
    seen.push_back(t.Text(3, 63, 8));
    seen.push_back(t.Text(22, 63, 8));
    seen.push_back(t.Text(23, 57, 1));
    t.keys.Add(key_esc);
  };
  LoadSetup(t.state);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], "A.  OP10");  // column 6 of the list, after the frame
  EXPECT_EQ(seen[1], "T.  OP29");
  EXPECT_EQ(seen[2], "\xC8");
  EXPECT_EQ(t.state.setup_name, "DEFAULT.SET");  // Esc loads nothing
}

TEST_F(SetupScreens, NoSetupFileMeansNothingHappens) {
  t.screen.GotoCell(7, 3);
  LoadSetup(t.state);
  EXPECT_EQ(t.keys.reads, 0);
  EXPECT_EQ(t.screen.WhereX(), 7);
  EXPECT_EQ(t.screen.WhereY(), 3);
}

TEST_F(SetupScreens, ANameThatBreaksTheRuleSavesNothing) {
  // Only one Enter follows each name, so SaveSetup has to return after a refusal instead of asking
  // again.
  for (const char* name : {"a.b", "x y", ""}) {
    t.keys.Type(name);
    t.keys.Add(key_enter);
    SaveSetup(t.state);
  }
  EXPECT_TRUE(ListFiles("*.SET").empty());
}

TEST_F(SetupScreens, DefaultSetupSavedWithItsNoticeAndReadAtStartUp) {
  k.settings.speed = 28;
  SaveDefaultSetup(t.state);
  EXPECT_EQ(t.Text(20, 14, 35), "  START SETUP SAVED -> DEFAULT.SET ");
  k.settings.speed = 22;
  LoadDefaultSetup(t.state);
  EXPECT_EQ(k.settings.speed, 28);
}

TEST_F(SetupScreens, ABadDefaultSetupEndsWithTheErrorReport) {
  ThrowOnFatal fatal;
  // The first line of a setup is the speed, so a word there cannot be read as a number.
  WriteBytes("default.set", "fast\r\n");
  EXPECT_THROW(LoadDefaultSetup(t.state), FatalErrorThrown);
  EXPECT_EQ(k.settings.speed, 22);  // nothing taken over
}}  // namespace
}  // namespace zk
