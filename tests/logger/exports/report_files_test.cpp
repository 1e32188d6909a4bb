// SPDX-License-Identifier: GPL-3.0-or-later
// Each export replaces the contest's file as a whole, through a temporary
// file, so that a failed save leaves the old file as it was.
#include <gtest/gtest.h>

#include <filesystem>

#include "logger/exports/adif_file.h"
#include "logger/exports/cabrillo_file.h"
#include "logger/exports/result_file.h"
#include "platform/linux/files.h"
#include "tests/logger/exports/export_fixture.h"

namespace zk {
namespace {

const DateTime today{2026, 3, 7, 10, 0, 0, 0, 6};

TEST(ReportFiles, ReplaceTheContestsFilesAndKeepTheOldOneOnFailure) {
  test::ScratchFolder folder;
  const test::SmallContest c;
  ReplaceFile("ZKV26.RES", "old result");
  WriteResultFile(c.log, "ZKV26");
  EXPECT_EQ(ReadWholeFile("ZKV26.RES", 1 << 20), ResultFileText(c.log));
  ExportAdif(c.log, c.frequencies, c.params, "ZKV26", today);
  EXPECT_EQ(ReadWholeFile("ZKV26.ADI", 1 << 20), AdifText(c.log, c.frequencies, c.params, today));
  EXPECT_EQ(WriteCabrillo(c.log, c.frequencies, c.params, 99, "ZKV26"), 0);
  EXPECT_EQ(ReadWholeFile("ZKV26.CBR", 1 << 20), CabrilloText(c.log, c.frequencies, c.params, 99).bytes);

  // The temporary files cannot be made: the program would end, the old files stay.
  for (const char* name : {"ZKV26.ADI.$$$", "ZKV26.CBR.$$$"}) std::filesystem::create_directory(name);
  EXPECT_THROW(ExportAdif(test::LogOf(5), c.frequencies, c.params, "ZKV26", today), FatalErrorThrown);
  EXPECT_EQ(ReadWholeFile("ZKV26.ADI", 1 << 20), AdifText(c.log, c.frequencies, c.params, today));
  EXPECT_THROW(WriteCabrillo(test::LogOf(5), c.frequencies, c.params, 1, "ZKV26"), FatalErrorThrown);
  EXPECT_EQ(ReadWholeFile("ZKV26.CBR", 1 << 20), CabrilloText(c.log, c.frequencies, c.params, 99).bytes);
}

}  // namespace
}  // namespace zk
