// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/log/log_file.h"

#include "logger/log/frequency_file.h"
#include "platform/linux/files.h"

namespace zk {

namespace {

// The log file holds contacts 1 .. next_qso - 1 as memory does.
void RememberFileRecords(StoredLog& stored, const QsoLog& log) {
  // Slot 0 holds no contact, so contact n moves to index n - 1; with next_qso at 4, slots 1 to 3
  // are copied.
  stored.records.assign(log.slots.begin() + 1, log.slots.begin() + log.next_qso);
}

}  // namespace

// n counts from 1. The log record is written first, then the frequency line, and the copy in
// stored comes last, so that it follows what was written to disk.
void WriteLogRecord(const ContestFiles& files, StoredLog& stored, const QsoLog& log, ContactFrequencies& frequencies,
                    int n) {
  const QsoBytes bytes = log.Slot(n).Encode();
  WriteAt(files.log_name, static_cast<std::uint64_t>(n - 1) * qso_record_size,
          std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  WriteFrequencyRecord(files, stored, log, frequencies, n);
  std::vector<QsoRecord>& records = stored.records;
  // A gap is filled with records of no number, which no logged contact equals.
  if (records.size() < static_cast<std::size_t>(n)) records.resize(static_cast<std::size_t>(n));
  records[static_cast<std::size_t>(n - 1)] = log.Slot(n);
}

// Tries .BAK and then .BK1 to .BK9, and gives an empty text when all ten exist. The name is only
// looked up, not reserved.
std::string FreeBackupName(std::string_view contest_name) {
  const std::string base(contest_name);
  if (!FileExists(base + ".BAK")) return base + ".BAK";
  for (char d = '1'; d <= '9'; ++d) {
    const std::string name = base + ".BK" + d;
    if (!FileExists(name)) return name;
  }
  return "";
}

std::string ReadLogBack(const ContestFiles& files, StoredLog& stored, QsoLog& log) {
  const std::string& name = files.log_name;
  const auto capacity = static_cast<std::uint64_t>(log.log_capacity);
  // A log of more contacts than the slots is refused by its size, before it is read.
  if (const auto size = FileSize(name); size && *size / qso_record_size > capacity)
    throw ProgramExit{exit_failure, name + " holds " + std::to_string(*size / qso_record_size) +
                                        " contacts, more than the " + std::to_string(capacity) +
                                        " this logger can keep. Nothing was changed."};
  // The limit is one byte short of one more whole record: room for a full log and the longest
  // possible tail.
  const auto bytes = ReadFileIfExists(name, (capacity + 1) * qso_record_size - 1);
  // Without a file neither the log nor stored is touched.
  if (!bytes) return "";
  const LogImage image = SplitLogBytes(*bytes, log.log_capacity);
  std::string notice;
  if (image.tail_bytes > 0) {
    const std::string backup = FreeBackupName(files.contest_name.view());
    // This is settled before any record is placed or any file written, so the refusal leaves
    // everything as it was.
    if (backup.empty())
      throw ProgramExit{exit_failure, name + " ends in " + std::to_string(image.tail_bytes) +
                                          " bytes that are no whole contact, and no backup name is free (" +
                                          std::string(files.contest_name.view()) +
                                          ".BAK, .BK1-.BK9). Nothing was changed."};
    // The whole file is copied, not just the tail. The log itself keeps its odd bytes for now, and
    // the next contact is written at the offset where they begin.
    ReplaceFile(backup, *bytes);
    notice = name + ": " + std::to_string(image.tail_bytes) + " odd bytes at the end, all kept in " + backup + ". ";
  }
  PlaceRecords(log, image.records);
  // Must follow PlaceRecords, as it copies the slots up to next_qso.
  RememberFileRecords(stored, log);
  return notice;
}

void SaveWholeLog(const ContestFiles& files, StoredLog& stored, const QsoLog& log) {
  ReplaceFile(files.log_name, WholeLogBytes(log));
  // Every logged contact now equals its record on disk, so CorrectedContacts finds none until one
  // is changed.
  RememberFileRecords(stored, log);
}

// The pointer leads into stored.records and is no longer valid once that vector is reassigned or
// grows.
const QsoRecord* FileRecord(const StoredLog& stored, int n) {
  const std::vector<QsoRecord>& records = stored.records;
  return n >= 1 && static_cast<std::size_t>(n) <= records.size() ? &records[static_cast<std::size_t>(n - 1)] : nullptr;
}

std::vector<int> CorrectedContacts(const StoredLog& stored, const QsoLog& log) {
  std::vector<int> contacts;
  for (int n = 1; n < log.next_qso; ++n) {
    const QsoRecord* on_disk = FileRecord(stored, n);
    // A contact the file does not hold counts as corrected, just like one that differs from its
    // record.
    if (on_disk == nullptr || *on_disk != log.Slot(n)) contacts.push_back(n);
  }
  return contacts;
}

}  // namespace zk
