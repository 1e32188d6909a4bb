// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Starting and stopping the keyer's ticks, and the safety net that keys up
// however the program ends.
#include "logger/keyer/keyer_state.h"
#include "platform/core/cell_screen.h"
#include "platform/core/clock.h"

namespace zk {

// Reads the device settings from the environment (ZK_SIDETONE).
DeviceSettings DeviceSettingsFromEnvironment();
// The program itself, not a test: the real devices, the settings from the
// environment and the tick thread.
void UseThisMachine(KeyerState& state);

// One tick as the tick thread runs it: with CW the fast tick (the sending
// step or, every 11th tick, the user tick), without it the user tick alone;
// the lines, the tone and a Winkeyer follow outside the lock, and a due
// clock is posted.
// After a stop signal or SIGCONT sending stops first and the devices take
// their whole lines again. skipped counts the ticks a stall took before it.
void RunTick(KeyerState& state, CellScreen& screen, Clock& clock, std::int64_t deadline_ns, std::int64_t skipped);

// Start-up: the tone output is opened (sidetone and beeps); with cw_enabled
// the fast tick (200.30 Hz) runs, else the user tick alone at the BIOS rate
// (the thread and the devices only on this machine, see UseThisMachine).
// Crashes and fatal errors key up from here on.
void InstallKeyerTicks(KeyerState& state, bool cw_enabled, CellScreen& screen, Clock& clock);
// Quit: with CW the release of the port, then the ticks stop.
void RemoveKeyerTicks(KeyerState& state);

}  // namespace zk
