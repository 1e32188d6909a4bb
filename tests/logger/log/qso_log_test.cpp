// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/log/qso_log.h"

#include <gtest/gtest.h>

#include "tests/logger/log/log_fixture.h"

namespace zk {
namespace {

using testing::MadeRecord;
using testing::RecordBytes;

TEST(QsoLog, CapacityFollowsTheFreeBlockUpToTheCap) {
  EXPECT_EQ(LogCapacityFor(180000), 2000);
  EXPECT_EQ(LogCapacityFor(179999), 1999);
  EXPECT_EQ(LogCapacityFor(900), 10);
  EXPECT_EQ(LogCapacityFor(std::uint64_t{1} << 40), 2000);
  EXPECT_EQ(LogCapacityFor(0), 0);
}

TEST(QsoLog, FreshSlotsShowTheirNumberAndStartValues) {
  QsoLog log;
  InitLog(log, 12);
  EXPECT_EQ(log.Slot(7).qso_nr, "   7");
  EXPECT_EQ(log.Slot(12).part, 1);
  EXPECT_TRUE(log.Slot(12).call.empty());
  EXPECT_EQ(log.current_qso, 1);
  EXPECT_EQ(log.next_qso, 1);
  EXPECT_EQ(log.current_band, 4);
  EXPECT_EQ(log.current_part, 1);
  log.current_band = 6;
  log.current_part = 2;
  StartContact(log);
  EXPECT_EQ(log.Slot(1).band, "10 ");
  EXPECT_EQ(log.Slot(1).part, 2);
  EXPECT_EQ(log.Slot(1).rst_sent, "599");
  EXPECT_EQ(log.Slot(1).rst_rcvd, "599");
}

TEST(QsoLog, ReadBackContinuesOnTheLastBandAndPartAndCounts) {
  QsoLog log;
  InitLog(log, 100);
  std::string bytes;
  bytes += RecordBytes(MadeRecord(1, "DL1AAA", 4, 1));
  bytes += RecordBytes(MadeRecord(2, "K1AA", 4, 3));
  bytes += RecordBytes(MadeRecord(3, "OK1AA", 3, 1, 2));
  const LogImage image = SplitLogBytes(bytes, log.log_capacity);
  ASSERT_EQ(image.records.size(), 3u);
  EXPECT_EQ(image.tail_bytes, 0u);
  PlaceRecords(log, image.records);
  EXPECT_EQ(log.next_qso, 4);
  EXPECT_EQ(log.current_qso, 3);
  EXPECT_EQ(log.current_band, 3);
  EXPECT_EQ(log.current_part, 2);
  EXPECT_EQ(log.band_qso_count[4], 2);
  EXPECT_EQ(log.band_points[4], 4u);
  EXPECT_EQ(log.band_qso_count[3], 1);
  EXPECT_EQ(WholeLogBytes(log), bytes);
}

TEST(QsoLog, EmptyFileGivesAnEmptyLog) {
  QsoLog log;
  InitLog(log, 10);
  PlaceRecords(log, SplitLogBytes("", 10).records);
  EXPECT_EQ(log.current_qso, 1);
  EXPECT_EQ(log.next_qso, 1);
  EXPECT_EQ(WholeLogBytes(log), "");
}

TEST(QsoLog, OddTailAndRecordsBeyondTheCapacityAreReportedNotPlaced) {
  const std::string two = RecordBytes(MadeRecord(1, "A1A", 4)) + RecordBytes(MadeRecord(2, "B1B", 4));
  LogImage tail = SplitLogBytes(two + "xyz", 10);
  EXPECT_EQ(tail.records.size(), 2u);
  EXPECT_EQ(tail.tail_bytes, 3u);
  LogImage extra = SplitLogBytes(two, 1);
  EXPECT_EQ(extra.records.size(), 1u);
  EXPECT_EQ(extra.extra_records, 1u);
}

TEST(QsoLog, RecordWithNoBandKeepsItsSlotButCountsNowhere) {
  QsoLog log;
  InitLog(log, 10);
  QsoRecord odd = MadeRecord(2, "X1X", 4, 3);
  odd.band = "6  ";
  odd.part = 9;
  PlaceRecords(log, {MadeRecord(1, "A1A", 5, 1), odd});
  EXPECT_EQ(log.next_qso, 3);
  EXPECT_EQ(log.Slot(2).call, "X1X");
  EXPECT_EQ(log.current_band, 5);
  EXPECT_EQ(log.current_part, 1);
  std::uint32_t total = 0;
  for (int b = 1; b <= band_count; ++b) total += log.band_points[static_cast<std::size_t>(b)];
  EXPECT_EQ(total, 1u);
}

}  // namespace
}  // namespace zk
