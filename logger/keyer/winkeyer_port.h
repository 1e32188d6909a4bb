// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Winkeyer behind a COM port as the keyer holds it: opened in host mode
// when its port is chosen, given what the sending step handed over and read
// on every tick, closed when the port changes, at quit and when it fails.
#include <cstdint>
#include <string>

#include "logger/keyer/keyer_state.h"

namespace zk {

// True when the COM port whose register is address names a Winkeyer and
// keying is on (CW enabled, on this machine).
bool WinkeyerWanted(const KeyerState& state, std::uint16_t address);
// Opens that Winkeyer unless it keys already; keying goes through it from
// now on. A failure is kept as a keying notice, and the port keys nothing.
void OpenWinkeyerPort(KeyerState& state, std::uint16_t address, const std::string& setting);
// Host mode closed; what is still queued is the engine's again.
void CloseWinkeyerPort(KeyerState& state);
// One round: the operations queued go to the Winkeyer, its answers come in.
// A Winkeyer that failed is closed with its notice kept, and keying is off.
void ServiceWinkeyer(KeyerState& state, std::int64_t now_ns);
// " WK2" or " WK3" while a Winkeyer keys the port in use, for the header.
std::string WinkeyerLabel(KeyerState& state);
// The notice of a Winkeyer that failed while keying, once; empty when none.
// It may come while the foreground waits for a key: state.wake is called.
bool WinkeyerProblemWaiting(const KeyerState& state);
std::string TakeWinkeyerProblem(KeyerState& state);

}  // namespace zk
