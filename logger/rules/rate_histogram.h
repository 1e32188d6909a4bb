// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Contacts per UTC hour, for the rate chart.
#include <array>

#include "logger/log/qso_log.h"

namespace zk {

using HourCounts = std::array<int, 24>;

// Logged contacts that count (no cancelled one) by the hour of their time_on; a
// time that is not a four-digit time of day counts nowhere.
HourCounts CountContactsPerHour(const QsoLog& log);

}  // namespace zk
