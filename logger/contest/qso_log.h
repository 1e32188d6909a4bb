#pragma once
// The in-memory log: contact k lives in slot k (1-based), with the counters
// the entry loop keeps.
#include <array>
#include <cstdint>
#include <vector>

#include "logger/contest/qso_record.h"

namespace zk {

constexpr int max_log_capacity = 2000;

struct QsoLog {
  int log_capacity = max_log_capacity;
  std::vector<QsoRecord> slots;  // index 0 unused; 1..log_capacity
  int current_qso = 1;
  int next_qso = 1;
  int current_band = 4;  // "20 "
  int current_part = 1;
  std::array<std::uint16_t, band_count + 1> band_qso_count{};  // index 1..6
  std::array<std::uint32_t, band_count + 1> band_points{};     // index 1..6

  QsoRecord& Slot(int k) { return slots[static_cast<std::size_t>(k)]; }
  const QsoRecord& Slot(int k) const { return slots[static_cast<std::size_t>(k)]; }
  int LoggedCount() const { return next_qso - 1; }
};

}  // namespace zk
