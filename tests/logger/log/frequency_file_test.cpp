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

// The old form of a line: 11 digits and a line feed.
std::string Untied(std::uint64_t hz) {
  const std::string digits = std::to_string(hz);
  return std::string(11 - digits.size(), '0') + digits + "\n";
}

QsoLog LogOf(std::initializer_list<int> bands) {
  QsoLog log;
  InitLog(log, 10);
  std::vector<QsoRecord> records;
  int k = 0;
  for (int band : bands) {
    ++k;
    records.push_back(MadeRecord(k, "DL" + std::to_string(k) + "AB", band));
  }
  PlaceRecords(log, records);
  return log;
}

TEST(FrequencyFile, ALineNamesItsContact) {
  const QsoRecord contact = MadeRecord(12, "DL1ABC", 4);
  EXPECT_EQ(FrequencyRecord(12, contact, 14'025'000), "  12 070326 1405 DL1ABC         00014025000\n");
  EXPECT_EQ(FrequencyRecord(12, contact, 14'025'000).size(), frequency_record_size);
  EXPECT_EQ(FrequencyRecord(1999, MadeRecord(1999, "DL/OK1ABCDE/MM", 4), 0),
            "1999 070326 1405 DL/OK1ABCDE/MM 00000000000\n");
  EXPECT_EQ(FrequencyRecord(3, contact, 123'456'789'012'345).substr(32), "99999999999\n");
}

TEST(FrequencyFile, ALineBelongsOnlyToTheContactItWasStoredFor) {
  const QsoLog log = LogOf({4, 4, 4, 4, 4, 3, 5, 4, 4});
  auto line = [&](int n, std::uint64_t hz) { return FrequencyRecord(n, log.Slot(n), hz); };
  QsoRecord other_call = log.Slot(2), other_date = log.Slot(3), other_time = log.Slot(4);
  other_call.call = "OK1XYZ";
  other_date.qso_date = "060326";
  other_time.time_on = "1406";
  std::string bytes = line(1, 14'025'000);                        // 1: its own
  bytes += FrequencyRecord(2, other_call, 14'026'000);            // 2: another station's
  bytes += FrequencyRecord(3, other_date, 14'027'000);            // 3: another day's
  bytes += FrequencyRecord(4, other_time, 14'028'000);            // 4: another minute's
  bytes += FrequencyRecord(6, log.Slot(5), 14'029'000);           // 5: numbered for contact 6
  bytes += line(6, 14'025'000);                                   // 6: 20 m, but the contact is on 40 m
  bytes += line(7, 21'450'000);                                   // 7: the band's top edge
  bytes += line(8, 14'025'000).replace(33, 1, "X");               // 8: not digits
  bytes += line(9, 14'025'000).substr(0, 43) + " ";               // 9: no line end
  const ContactFrequencies kept = ParseFrequencyFile(bytes, log);
  const std::uint64_t want[] = {14'025'000, 0, 0, 0, 0, 0, 21'450'000, 0, 0, 0};
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(kept.At(k), want[k - 1]) << k;
}

TEST(FrequencyFile, ALeftoverFileGivesNothingToContactsLoggedWithoutARig) {
  // An earlier contest of the name kept 60 frequencies; this one logged two
  // contacts without a rig, on the same bands, and starts again.
  QsoLog earlier;
  InitLog(earlier, 100);
  std::vector<QsoRecord> records;
  for (int k = 1; k <= 60; ++k) {
    QsoRecord r = MadeRecord(k, "OK" + std::to_string(k) + "XX", 4);
    r.qso_date = "141125";
    records.push_back(r);
  }
  PlaceRecords(earlier, records);
  std::string leftover;
  for (int k = 1; k <= 60; ++k) leftover += FrequencyRecord(k, earlier.Slot(k), 14'000'000 + k * 1000);
  const QsoLog now = LogOf({4, 4});
  EXPECT_TRUE(ParseFrequencyFile(leftover, now).hz.empty());
  // Of the form before, such a file is no file of this log either: it is longer.
  std::string untied;
  for (int k = 1; k <= 60; ++k) untied += Untied(14'000'000 + k * 1000);
  EXPECT_TRUE(ParseFrequencyFile(untied, now).hz.empty());
}

TEST(FrequencyFile, TheFormBeforeCountsOnlyInStepWithTheLog) {
  const QsoLog log = LogOf({4, 3, 4});
  const std::string in_step = Untied(14'025'000) + Untied(14'025'000) + Untied(0);
  EXPECT_TRUE(IsUntiedFrequencyFile(in_step));
  ContactFrequencies kept = ParseFrequencyFile(in_step, log);
  EXPECT_EQ(kept.At(1), 14'025'000u);
  EXPECT_EQ(kept.At(2), 0u) << "a frequency outside its contact's band";
  EXPECT_EQ(kept.At(3), 0u);
  for (const std::string& out_of_step : {in_step.substr(0, 24), in_step + Untied(14'025'000)})
    EXPECT_TRUE(ParseFrequencyFile(out_of_step, log).hz.empty()) << out_of_step.size();
  EXPECT_FALSE(IsUntiedFrequencyFile(FrequencyRecord(1, log.Slot(1), 14'025'000)));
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
  std::string Lines(std::initializer_list<std::uint64_t> hz) const {
    std::string bytes;
    int n = 0;
    for (std::uint64_t h : hz) ++n, bytes += FrequencyRecord(n, log.Slot(n), h);
    return bytes;
  }
};

TEST_F(FrequencyFileOnDisk, WrittenOnlyWhileKeptAndWithoutHoles) {
  frequencies.Set(3, 14'025'000);
  Write(3);
  EXPECT_FALSE(std::filesystem::exists("TEST.FRQ"));
  stored.keep_frequencies = true;
  Write(3);
  EXPECT_EQ(ReadBytes("TEST.FRQ"), Lines({0, 0, 14'025'000}));
  frequencies.Set(1, 14'001'000);
  Write(1);
  EXPECT_EQ(ReadBytes("TEST.FRQ"), Lines({14'001'000, 0, 14'025'000}));
  // A file cut short by a crash: the missing lines are written again, the part line replaced.
  WriteBytes("TEST.FRQ", Lines({14'001'000}) + "   2 07");
  Load();
  frequencies.Set(3, 14'003'000);
  Write(3);
  EXPECT_EQ(ReadBytes("TEST.FRQ"), Lines({14'001'000, 0, 14'003'000}));
  Load();
  EXPECT_EQ(frequencies.At(1), 14'001'000u);
  EXPECT_EQ(frequencies.At(3), 14'003'000u);
}

TEST_F(FrequencyFileOnDisk, ACorrectionKeepsTheLineNamingItsContact) {
  WriteBytes("TEST.FRQ", Lines({14'001'000, 0, 14'003'000}));
  Load();  // without rig control
  // Contact 1's call is corrected: its line follows it, the others stay.
  log.Slot(1).call = "DL1ABC";
  Write(1);
  log.Slot(2).call = "DL2ABC";
  Write(2);  // no frequency known: nothing to keep in step
  EXPECT_EQ(ReadBytes("TEST.FRQ"), FrequencyRecord(1, log.Slot(1), 14'001'000) +
                                       FrequencyRecord(2, MadeRecord(2, "DL1AB", 4), 0) +
                                       FrequencyRecord(3, log.Slot(3), 14'003'000));
  Load();
  EXPECT_EQ(frequencies.At(1), 14'001'000u);
}

TEST_F(FrequencyFileOnDisk, AFileOfTheFormBeforeIsWrittenAnewWhileFrequenciesAreKept) {
  const std::string untied = Untied(14'001'000) + Untied(0) + Untied(14'003'000);
  WriteBytes("TEST.FRQ", untied);
  Load();  // without rig control: read, and left as it is
  EXPECT_EQ(frequencies.At(3), 14'003'000u);
  EXPECT_EQ(ReadBytes("TEST.FRQ"), untied);
  frequencies.Set(3, 14'004'000);
  Write(3);  // a correction has no line of this form to follow
  EXPECT_EQ(ReadBytes("TEST.FRQ"), untied);

  stored.keep_frequencies = true;
  Load();
  EXPECT_EQ(ReadBytes("TEST.FRQ"), Lines({14'001'000, 0, 14'003'000}));
  EXPECT_EQ(stored.frq_records, 3);
  log.Slot(4) = MadeRecord(4, "OK1XYZ", 4);
  log.next_qso = 5;
  frequencies.Set(4, 14'044'000);
  Write(4);
  Load();
  EXPECT_EQ(frequencies.At(1), 14'001'000u);
  EXPECT_EQ(frequencies.At(4), 14'044'000u);

  // Out of step with the log, it knew nothing: written anew, it still knows nothing.
  WriteBytes("TEST.FRQ", untied + untied);
  Load();
  EXPECT_TRUE(frequencies.hz.empty());
  EXPECT_EQ(ReadBytes("TEST.FRQ").size(), 4 * frequency_record_size);
}

TEST_F(FrequencyFileOnDisk, AFileThatCannotBeReadKnowsNothing) {
  frequencies.Set(1, 14'025'000);
  Load();  // none there
  EXPECT_EQ(frequencies.At(1), 0u);
  std::filesystem::create_directory("TEST.FRQ");
  EXPECT_NO_THROW(Load());
  EXPECT_EQ(stored.frq_records, 0);
  std::filesystem::remove("TEST.FRQ");
  WriteBytes("test.frq", Lines({14'010'000, 14'020'000}));
  Load();  // found without regard to case
  EXPECT_EQ(frequencies.At(2), 14'020'000u);
  EXPECT_EQ(stored.frq_records, 2);
}

}  // namespace
}  // namespace zk
