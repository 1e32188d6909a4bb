// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/log/frequency_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/logger/log/log_fixture.h"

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
  ContestFiles files = ContestFilesFor("TEST");
  StoredLog stored;
  QsoLog log;
  ContactFrequencies frequencies;
  FrequencyFileOnDisk() {
    InitLog(log, max_log_capacity);
    std::vector<QsoRecord> records;
    for (int k = 1; k <= 3; ++k) records.push_back(MadeRecord(k, "DL1AB", 4));
    PlaceRecords(log, records);
  }
  void Write(int n) { WriteFrequencyRecord(files, stored, log, frequencies, n); }
  void Load() { frequencies = LoadContactFrequencies(files, stored, log); }
};

TEST_F(FrequencyFileOnDisk, WrittenOnlyWhileKeptAndWithoutHoles) {
  frequencies.Set(3, 14'025'000);
  Write(3);
  EXPECT_FALSE(std::filesystem::exists("TEST.FRQ"));
  stored.keep_frequencies = true;
  Write(3);
  EXPECT_EQ(ReadBytes("TEST.FRQ"), "00000000000\n00000000000\n00014025000\n");
  frequencies.Set(1, 14'001'000);
  Write(1);
  EXPECT_EQ(ReadBytes("TEST.FRQ"), "00014001000\n00000000000\n00014025000\n");
  // A file cut short by a crash: the missing records are written again, the part record replaced.
  WriteBytes("TEST.FRQ", "00014001000\n0000");
  Load();
  frequencies.Set(3, 14'003'000);
  Write(3);
  EXPECT_EQ(ReadBytes("TEST.FRQ"), "00014001000\n00000000000\n00014003000\n");
}

TEST_F(FrequencyFileOnDisk, AFileThatCannotBeReadKnowsNothing) {
  frequencies.Set(1, 14'025'000);
  Load();  // none there
  EXPECT_EQ(frequencies.At(1), 0u);
  std::filesystem::create_directory("TEST.FRQ");
  EXPECT_NO_THROW(Load());
  EXPECT_EQ(stored.frq_records, 0);
  std::filesystem::remove("TEST.FRQ");
  WriteBytes("test.frq", FrequencyRecord(14'010'000) + FrequencyRecord(14'020'000));
  Load();  // found without regard to case
  EXPECT_EQ(frequencies.At(2), 14'020'000u);
  EXPECT_EQ(stored.frq_records, 2);
}

}  // namespace
}  // namespace zk
