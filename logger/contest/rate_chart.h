// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// QSO/H: contacts per UTC hour as a bar chart in a full-screen pop-up.
#include "common/popups.h"
#include "logger/rules/rate_histogram.h"
#include "platform/core/console.h"

namespace zk {

// Draws the hours, bars and counts into the current window (78 x 23 cells).
void DrawRateHistogram(CellScreen& screen, const HourCounts& counts);
// Shows the chart until a key is pressed; no key is left waiting.
void ShowRateHistogram(Console& console, PopupStack& popups, const QsoLog& log);

}  // namespace zk
