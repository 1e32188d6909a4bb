// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/contest/log_file.h"

#include "common/popups.h"
#include "logger/contest/logger_state.h"
#include "logger/rig/frequency_file.h"
#include "platform/core/exit_codes.h"
#include "platform/linux/files.h"

namespace zk {

namespace {

// The log file holds contacts 1 .. next_qso - 1 as memory does.
void RememberFileRecords(LoggerState& state) {
  std::vector<QsoRecord>& records = state.log_file_records;
  records.assign(state.log.slots.begin() + 1, state.log.slots.begin() + state.log.next_qso);
}

}  // namespace

void WriteLogRecord(LoggerState& state, int n) {
  const QsoBytes bytes = state.log.Slot(n).Encode();
  WriteAt(state.files.log_name, static_cast<std::uint64_t>(n - 1) * qso_record_size,
          std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  WriteFrequencyRecord(state, n);
  std::vector<QsoRecord>& records = state.log_file_records;
  // A gap is filled with records of no number, which no logged contact equals.
  if (records.size() < static_cast<std::size_t>(n)) records.resize(static_cast<std::size_t>(n));
  records[static_cast<std::size_t>(n - 1)] = state.log.Slot(n);
}

std::string FreeBackupName(std::string_view contest_name) {
  const std::string base(contest_name);
  if (!FileExists(base + ".BAK")) return base + ".BAK";
  for (char d = '1'; d <= '9'; ++d) {
    const std::string name = base + ".BK" + d;
    if (!FileExists(name)) return name;
  }
  return "";
}

void ReadLogBack(LoggerState& state) {
  const std::string& name = state.files.log_name;
  const auto capacity = static_cast<std::uint64_t>(state.log.log_capacity);
  // A log of more contacts than the slots is refused by its size, before it is read.
  if (const auto size = FileSize(name); size && *size / qso_record_size > capacity)
    throw ProgramExit{exit_failure, name + " holds " + std::to_string(*size / qso_record_size) +
                                        " contacts, more than the " + std::to_string(capacity) +
                                        " this logger can keep. Nothing was changed."};
  const auto bytes = ReadFileIfExists(name, (capacity + 1) * qso_record_size - 1);
  if (!bytes) return;
  const LogImage image = SplitLogBytes(*bytes, state.log.log_capacity);
  if (image.tail_bytes > 0) {
    const std::string backup = FreeBackupName(state.files.contest_name.view());
    if (backup.empty())
      throw ProgramExit{exit_failure, name + " ends in " + std::to_string(image.tail_bytes) +
                                          " bytes that are no whole contact, and no backup name is free (" +
                                          std::string(state.files.contest_name.view()) +
                                          ".BAK, .BK1-.BK9). Nothing was changed."};
    ReplaceFile(backup, *bytes);
    ShowErrorBox(state.console, state.popups,
                 name + ": " + std::to_string(image.tail_bytes) + " odd bytes at the end, all kept in " + backup +
                     ". ");
  }
  PlaceRecords(state.log, image.records);
  RememberFileRecords(state);
}

void SaveWholeLog(LoggerState& state) {
  ReplaceFile(state.files.log_name, WholeLogBytes(state.log));
  RememberFileRecords(state);
}

}  // namespace zk
