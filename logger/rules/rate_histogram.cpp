// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/rules/rate_histogram.h"

#include <algorithm>
#include <string>

namespace zk {
namespace {

// The hour of an "HHMM" time, or -1 when it is no time of day.
int HourOf(std::string_view hhmm) {
  if (hhmm.size() != 4) return -1;
  int t = 0;
  for (char c : hhmm) {
    if (c < '0' || c > '9') return -1;
    t = t * 10 + (c - '0');
  }
  return t / 100 < 24 ? t / 100 : -1;
}

}  // namespace

HourCounts CountContactsPerHour(const QsoLog& log) {
  HourCounts counts{};
  for (int i = 1; i < log.next_qso; ++i) {
    if (log.Slot(i).Cancelled()) continue;
    const int hour = HourOf(log.Slot(i).time_on.view());
    if (hour >= 0) ++counts[hour];
  }
  return counts;
}

}  // namespace zk
