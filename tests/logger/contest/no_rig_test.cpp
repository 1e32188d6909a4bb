// SPDX-License-Identifier: GPL-3.0-or-later
// Without ZK_RIG the logger is as it was: a session that goes through every
// path rig control touches (a point and a frequency typed into the call
// field, the band keys on new and logged contacts, contacts logged and
// edited) leaves the screen cell for cell and the folder byte for byte as
// the logger left them before rig control existed (kept in tests/data).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>

#include "tests/logger/contest/logger_run_fixture.h"

namespace zk {
namespace {

struct NoRig : test::LoggerRun {};

// Every cell as four hex digits, character then attribute, one row a line.
std::string ScreenDump(const CellScreen& screen) {
  std::string dump;
  char cell[5];
  for (int row = 1; row <= screen_rows; ++row) {
    for (int col = 1; col <= screen_cols; ++col) {
      std::snprintf(cell, sizeof cell, "%02X%02X", screen.At(col, row).ch, screen.At(col, row).attr);
      dump += cell;
    }
    dump += '\n';
  }
  return dump;
}

TEST_F(NoRig, TheSessionIsAsBefore) {
  Type("DL1AB 1\r");
  Press({AltFKey(1)});
  Type("7012.5\r\t\b\b\b\b\b");
  Type("14025\r\r\r\r");
  Press({key_up, AltFKey(2)});
  Type("\r\r\r\r");
  Type("OK1AB 3\r");
  std::set<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(".")) files.insert(entry.path().filename().string());
  EXPECT_EQ(files, std::set<std::string>{"TEST.LOG"});
  EXPECT_EQ(Get("TEST.LOG"), Get(std::string(TEST_DATA_DIR) + "/logger/no_rig_session.log"));
  EXPECT_EQ(ScreenDump(screen), Get(std::string(TEST_DATA_DIR) + "/logger/no_rig_session.screen"));
}

}  // namespace
}  // namespace zk
