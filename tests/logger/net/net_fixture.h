// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A contact as the shared log's tests log it.
#include <string>
#include <string_view>

#include "logger/log/qso_record.h"

namespace zk::testing {

inline QsoRecord Contact(int number, std::string_view call, std::string_view band = "20 ", std::string_view time = "1200") {
  QsoRecord r;
  r.qso_nr = QsoNumberText(number);
  r.qso_date = "150326";
  r.time_on = time;
  r.band = band;
  r.call = call;
  r.rst_sent = "599";
  r.rst_rcvd = "599";
  r.nr_rcvd = PadSerial(std::to_string(number));
  r.points = 3;
  r.part = 1;
  return r;
}

}  // namespace zk::testing
