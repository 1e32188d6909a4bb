// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the ticks do: the fast tick runs the sending step on ticks 1 to 10 of
// every 11 and the user tick on the 11th; the user tick counts the F1 loop and
// the operating time, fires the loop, and asks for the clock every 9th time.
#include <atomic>
#include <cstdint>
#include <string>

#include "logger/keyer/cw_engine.h"
#include "platform/core/cell_screen.h"
#include "platform/core/clock.h"

namespace zk {

// The handlers' own counters, and the flag and the operating time they share
// with the rest of the logger. The two shared values point at the logger's
// own fields once it binds them (BindTickFlags); until then at the ones here.
struct TickState {
  TickState() = default;
  TickState(const TickState&) = delete;
  TickState& operator=(const TickState&) = delete;

  std::uint32_t chain_counter = 0;  // fast ticks 1..11
  std::uint8_t clock_divider = 0;   // user ticks 1..9

  std::atomic<bool>* optime_counting = &own_optime_counting;  // cleared while the screen saver runs
  std::int32_t* operating_ticks = &own_operating_ticks;       // counted through std::atomic_ref

  std::atomic<bool> own_optime_counting{true};
  std::int32_t own_operating_ticks = 0;
};

void BindTickFlags(TickState& ticks, std::atomic<bool>& optime_counting, std::int32_t& operating_ticks);

// The operating time as the foreground reads it while the ticks run.
std::int32_t OperatingTicks(const TickState& ticks);

struct TickResult {
  bool user_tick = false;
  bool clock_due = false;
};

// One fast tick.
TickResult FastTick(Keyer& keyer, TickState& ticks);
// One user tick; true when the clock is due.
bool UserTick(Keyer& keyer, TickState& ticks);
// Ticks a stall of the machine took (fast ones with CW, else user ticks):
// they are not run, or what follows would be keyed in a burst, but the time
// they stand for is operating time all the same.
void CountSkippedTicks(TickState& ticks, std::int64_t skipped, bool fast);

// "HH:MM:SS".
std::string ClockText(const DateTime& t);
// The clock's character bytes into row 1, columns 71 to 78; attributes stay.
void PostClock(CellScreen& screen, const DateTime& t);

}  // namespace zk
