// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/rig/frequency_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "logger/contest/startup.h"
#include "logger/rig/rig_session.h"
#include "tests/logger/contest/logger_fixture.h"

namespace zk {
namespace {

using testing::MadeRecord;
using testing::ReadBytes;
using testing::WriteBytes;

TEST(FrequencyFile, RecordLayout) {
  EXPECT_EQ(FrequencyRecord(14'025'000), "00014025000\n");
  EXPECT_EQ(FrequencyRecord(0), "00000000000\n");
  EXPECT_EQ(FrequencyRecord(99'999'999'999), "99999999999\n");
  EXPECT_EQ(FrequencyRecord(123'456'789'012'345), "99999999999\n");
}

TEST(FrequencyFile, WhatARecordDoesNotKnowIsUnknown) {
  QsoLog log;
  InitLog(log, 10);
  const int bands[] = {4, 4, 4, 3, 4, 5, 6};
  std::vector<QsoRecord> records;
  for (int k = 1; k <= 7; ++k) records.push_back(MadeRecord(k, "DL1AB", bands[k - 1]));
  PlaceRecords(log, records);
  const std::string bytes = FrequencyRecord(14'025'000)  // 1: kept
                            + "0001X025000\n"            // 2: not digits
                            + "00014025000 "             // 3: no line end
                            + FrequencyRecord(14'025'000)  // 4: a 20 m frequency for a 40 m contact
                            + FrequencyRecord(0)           // 5: none
                            + FrequencyRecord(21'450'000)  // 6: the band's top edge
                            + "0002802";                   // 7: cut short
  const ContactFrequencies kept = ParseFrequencyFile(bytes, log);
  const std::uint64_t want[] = {14'025'000, 0, 0, 0, 0, 21'450'000, 0, 0};
  for (int k = 1; k <= 8; ++k) EXPECT_EQ(kept.At(k), want[k - 1]) << k;
  // Records beyond the log belong to no contact.
  EXPECT_LE(ParseFrequencyFile(bytes + bytes + bytes, log).hz.size(), 7u);
}

struct FrequencyFileOnDisk : ::testing::Test {
  testing::ScratchFolder folder;
  testing::ThrowOnFatal fatal;
  testing::TestLogger t;
  LoggerState& state = t.state;
  FrequencyFileOnDisk() {
    SetContestName(state, "TEST");
    std::vector<QsoRecord> records;
    for (int k = 1; k <= 3; ++k) records.push_back(MadeRecord(k, "DL1AB", 4));
    PlaceRecords(state.log, records);
  }
};

TEST_F(FrequencyFileOnDisk, WrittenOnlyWithRigControlAndWithoutHoles) {
  state.frequencies.Set(3, 14'025'000);
  WriteFrequencyRecord(state, 3);
  EXPECT_FALSE(std::filesystem::exists("TEST.FRQ"));
  ConfigureRig(state.rig, "rigctld");
  WriteFrequencyRecord(state, 3);
  EXPECT_EQ(ReadBytes("TEST.FRQ"), "00000000000\n00000000000\n00014025000\n");
  state.frequencies.Set(1, 14'001'000);
  WriteFrequencyRecord(state, 1);
  EXPECT_EQ(ReadBytes("TEST.FRQ"), "00014001000\n00000000000\n00014025000\n");
  // A file cut short by a crash: the missing records are written again, the part record replaced.
  WriteBytes("TEST.FRQ", "00014001000\n0000");
  LoadContactFrequencies(state);
  state.frequencies.Set(3, 14'003'000);
  WriteFrequencyRecord(state, 3);
  EXPECT_EQ(ReadBytes("TEST.FRQ"), "00014001000\n00000000000\n00014003000\n");
}

TEST_F(FrequencyFileOnDisk, AFileThatCannotBeReadKnowsNothing) {
  state.frequencies.Set(1, 14'025'000);
  LoadContactFrequencies(state);  // none there
  EXPECT_EQ(state.frequencies.At(1), 0u);
  std::filesystem::create_directory("TEST.FRQ");
  EXPECT_NO_THROW(LoadContactFrequencies(state));
  EXPECT_EQ(state.rig.frq_records, 0);
  std::filesystem::remove("TEST.FRQ");
  WriteBytes("test.frq", FrequencyRecord(14'010'000) + FrequencyRecord(14'020'000));
  LoadContactFrequencies(state);  // found without regard to case
  EXPECT_EQ(state.frequencies.At(2), 14'020'000u);
  EXPECT_EQ(state.rig.frq_records, 2);
}

}  // namespace
}  // namespace zk
