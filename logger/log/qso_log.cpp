// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/log/qso_log.h"

#include <algorithm>

namespace zk {

// Holds the contest's contacts in numbered slots and converts them from and to the bytes of the
// log file. InitLog has to run first, as it creates the slots the rest index into and zeroes the
// band totals. At a read-back, SplitLogBytes turns bytes into records and PlaceRecords puts them
// into the slots, adding to those totals. WholeLogBytes goes the other way.
int LogCapacityFor(std::uint64_t free_bytes) {
  return static_cast<int>(std::min<std::uint64_t>(free_bytes / bytes_per_log_slot, max_log_capacity));
}

void InitLog(QsoLog& log, int capacity) {
  log = QsoLog{};
  log.log_capacity = capacity;
  // A capacity of 3 makes slots 0 to 4, of which 1 to 4 get numbers.
  log.slots.assign(static_cast<std::size_t>(capacity) + 2, QsoRecord{});
  for (int k = 1; k <= capacity + 1; ++k) log.Slot(k).qso_nr = QsoNumberText(k);
}

void StartContact(QsoLog& log) {
  QsoRecord& r = log.Current();
  r.band = band_texts[static_cast<std::size_t>(log.current_band)];
  r.part = static_cast<std::uint8_t>(log.current_part);
  r.rst_sent = "599";
  r.rst_rcvd = "599";
}

LogImage SplitLogBytes(std::string_view bytes, int capacity) {
  LogImage image;
  const std::size_t whole = bytes.size() / qso_record_size;
  // A negative capacity is raised to 0 first; cast as it is, it would become a huge limit.
  const std::size_t kept = std::min<std::size_t>(whole, static_cast<std::size_t>(std::max(capacity, 0)));
  image.records.reserve(kept);
  for (std::size_t i = 0; i < kept; ++i)
    image.records.push_back(QsoRecord::Decode(reinterpret_cast<const std::uint8_t*>(bytes.data()) + i * qso_record_size));
  image.extra_records = whole - kept;
  image.tail_bytes = bytes.size() % qso_record_size;
  return image;
}

void PlaceRecords(QsoLog& log, const std::vector<QsoRecord>& records) {
  int k = 0;
  for (const QsoRecord& r : records) {
    if (k + 1 > log.log_capacity) break;
    log.Slot(++k) = r;
    const int band = BandIndex(r.band.view());
    // A record with a band text of no band keeps its place but counts on no
    // band; a cancelled one counts nowhere.
    if (band != 0) {
      if (!r.Cancelled()) {
        ++log.band_qso_count[static_cast<std::size_t>(band)];
        log.band_points[static_cast<std::size_t>(band)] += r.points;
      }
      // Set for a cancelled contact too, so the operator stays on the band last used.
      log.current_band = band;
    }
    if (r.part == 1 || r.part == 2) log.current_part = r.part;
  }
  // After 5 records contact 5 is current and 6 is next, so IsNewContact is false. After none both
  // are 1, and the entry line is a new contact.
  log.current_qso = std::max(k, 1);
  log.next_qso = k + 1;
}

int CountedContacts(const QsoLog& log) {
  int counted = 0;
  for (int k = 1; k < log.next_qso; ++k) counted += log.Slot(k).Cancelled() ? 0 : 1;
  return counted;
}

std::string WholeLogBytes(const QsoLog& log) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(log.LoggedCount()) * qso_record_size);
  for (int k = 1; k < log.next_qso; ++k) {
    const QsoBytes b = log.Slot(k).Encode();
    bytes.append(reinterpret_cast<const char*>(b.data()), b.size());
  }
  return bytes;
}

}  // namespace zk
