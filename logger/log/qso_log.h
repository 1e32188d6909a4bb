// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The in-memory log: contact k lives in slot k (1-based), with the counters
// the entry loop keeps.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "logger/log/qso_record.h"

namespace zk {

constexpr int max_log_capacity = 2000;
constexpr int bytes_per_log_slot = 90;

struct QsoLog {
  int log_capacity = max_log_capacity;
  // Index 0 unused; 1..log_capacity hold contacts; one more slot carries the
  // entry line of a full log, which is never logged.
  std::vector<QsoRecord> slots;
  int current_qso = 1;
  int next_qso = 1;
  int current_band = 4;  // "20 "
  int current_part = 1;
  std::array<std::uint16_t, band_count + 1> band_qso_count{};  // index 1..6
  std::array<std::uint32_t, band_count + 1> band_points{};     // index 1..6

  QsoRecord& Slot(int k) { return slots[static_cast<std::size_t>(k)]; }
  const QsoRecord& Slot(int k) const { return slots[static_cast<std::size_t>(k)]; }
  int LoggedCount() const { return next_qso - 1; }
  bool IsNewContact() const { return current_qso == next_qso; }
  bool Full() const { return next_qso > log_capacity; }
  QsoRecord& Current() { return Slot(current_qso); }
};

// Slots for a free memory block of the given size, at most 2000.
int LogCapacityFor(std::uint64_t free_bytes);
// Allocates the slots, each the fresh record numbered with its slot, and
// resets the counters to their start values.
void InitLog(QsoLog& log, int capacity);
// Band, part and both reports of the contact on the entry line set afresh.
void StartContact(QsoLog& log);
// The log file's bytes as records: the whole records that fit the slots, and
// what was found beyond them.
struct LogImage {
  std::vector<QsoRecord> records;
  std::size_t extra_records = 0;  // whole records beyond the capacity
  std::size_t tail_bytes = 0;     // bytes after the last whole record
};
LogImage SplitLogBytes(std::string_view bytes, int capacity);
// Places the records in slots 1.. and counts them on their bands; the next
// contact continues on the band and part of the last one.
void PlaceRecords(QsoLog& log, const std::vector<QsoRecord>& records);
// The logged contacts that count: all but the cancelled ones.
int CountedContacts(const QsoLog& log);
// The bytes of contacts 1 .. next_qso - 1, as the whole log file holds them.
std::string WholeLogBytes(const QsoLog& log);

}  // namespace zk
