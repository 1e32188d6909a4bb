// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Contacts per UTC hour as a bar chart in a full-screen pop-up.
#include <array>

#include "common/popups.h"
#include "logger/log/qso_log.h"
#include "platform/core/console.h"

namespace zk {

using HourCounts = std::array<int, 24>;

// Logged contacts (cancelled ones included) by the hour of their time_on; a
// time that is not a four-digit time of day counts nowhere.
HourCounts CountContactsPerHour(const QsoLog& log);
// Draws the hours, bars and counts into the current window (78 x 23 cells).
void DrawRateHistogram(CellScreen& screen, const HourCounts& counts);
// Shows the chart until a key is pressed; no key is left waiting.
void ShowRateHistogram(Console& console, PopupStack& popups, const QsoLog& log);

}  // namespace zk
