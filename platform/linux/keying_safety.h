// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The last line of defence for the key line: actions that put every open
// keying device's key up and silence the tone, kept in a fixed table so that
// a handler of a fatal signal (a crash) can run them without locks or memory.
#include <cstdint>

#include "platform/linux/keying_syscalls.h"

namespace zk {

enum class SafetyAction : std::uint8_t {
  none,
  serial_lines_low,  // TIOCMBIC DTR and RTS
  parport_control,   // PPWCONTROL with the stored key-up image
  console_tone_off,  // KIOCSOUND 0
  pcspkr_tone_off,   // an input event with tone 0
  practice_key_up,   // a key-up line in a practice file, when the key is down
  winkeyer_stop,     // a Winkeyer's buffer cleared; at an end its host mode closed too
};

// A stop signal only stops the sending; an end also gives devices back.
enum class SafetyMoment : std::uint8_t { ending, stop };

// A slot number, or -1 when the table is full. origin_ns is the monotonic
// time a practice file counts from.
int AddSafetyAction(SysCalls& calls, SafetyAction action, int fd, std::uint8_t value = 0,
                    std::int64_t origin_ns = 0);
void SetSafetyValue(int slot, std::uint8_t value);
std::uint8_t SafetyValue(int slot);
void RemoveSafetyAction(int slot);
// Runs every action; safe inside a signal handler. The handlers of the
// signals that end or stop a program run it first (ending_signals.h).
void RunSafetyActions(SafetyMoment moment = SafetyMoment::ending);

}  // namespace zk
