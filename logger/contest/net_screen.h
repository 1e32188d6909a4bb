// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The shared log on the entry screen: the link's news taken in while the
// entry line waits for a key (the other computers' contacts into the
// station's view, the statistics panel redrawn, the notices), the indicator
// on the log frame's bottom line, this computer's contacts handed on as they
// are written, the NET list, and the whole station's log for the exports.
#include <vector>

#include "logger/log/station_contacts.h"

namespace zk {

struct LoggerState;

// Start-up, with the log read back: NAME.NET, the station's view, the indicator.
void OpenSharedLog(LoggerState& state);
// The keyboard's wait check of the entry line's editors; never ends the wait.
bool CheckNet(LoggerState& state);
// Contact n as it has just been written to the log file goes to the other computers.
void ShareWritten(LoggerState& state, int n);
// The command word NET: the computers of the station in a window, until a key.
void ShowNetList(LoggerState& state);
// Every contact of the station, this computer's and the others', in the station's time order.
std::vector<StationContact> StationLog(const LoggerState& state);

}  // namespace zk
