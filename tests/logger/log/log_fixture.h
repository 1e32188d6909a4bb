// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Records as a test writes them by hand, and their bytes.
#include <string>
#include <string_view>

#include "logger/log/qso_log.h"
#include "tests/support/scratch_folder.h"

namespace zk::testing {

// A record as logged by hand: number, call, band index, points.
inline QsoRecord MadeRecord(int n, std::string_view call, int band, int points = 1, int part = 1) {
  QsoRecord r;
  r.qso_nr = QsoNumberText(n);
  r.qso_date = "070326";
  r.time_on = "1405";
  r.band = band_texts[static_cast<std::size_t>(band)];
  r.call = call;
  r.rst_sent = "599";
  r.rst_rcvd = "599";
  r.nr_rcvd = PadSerial(std::to_string(n));
  r.points = static_cast<std::uint8_t>(points);
  r.part = static_cast<std::uint8_t>(part);
  return r;
}

inline std::string RecordBytes(const QsoRecord& r) {
  const QsoBytes b = r.Encode();
  return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

}  // namespace zk::testing
