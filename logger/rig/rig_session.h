// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Rig control in the entry loop: the rig's reports taken in while the entry
// line waits for a key (the frequency place, the notices, the band that
// follows the radio), the tuning asked for by a typed frequency and by the
// band keys, and the frequency each contact keeps.
#include <cstdint>
#include <functional>
#include <string_view>

#include "logger/rig/rig_link.h"
#include "logger/rig/rig_state.h"

namespace zk {

struct LoggerState;

// ZK_RIG's value (null or empty: no rig control).
void ConfigureRig(RigState& rig, const char* setting);
// Starts the rig thread when rig control is on and its address is sound; wake
// is called from the thread after each change of its report.
void StartRigLink(RigState& rig, RigPoller::ConnectionMaker make, std::function<void()> wake, RigTiming timing = {});

// The keyboard's wait check of the entry line's editors: takes in a new
// report; true when the rig has moved to another band that the contact on
// the call field should follow (never in the number fields, never for a
// logged contact).
bool CheckRig(LoggerState& state, bool call_field);
// The band the rig is on when the new contact should follow it, else 0.
int RigBandDue(const LoggerState& state);

// A frequency typed into the call field: the rig is tuned there (or told
// why not); true when the text was such a frequency, so nothing is logged.
bool TuneRigFromCall(LoggerState& state, std::string_view text);
// After a band key on a new contact: the rig to the band's last frequency in
// this run, else 25 kHz above its edge.
void TuneRigToBand(LoggerState& state, int band);
// Whether a point may join the call typed so far (a frequency in kHz).
bool RigTakesPoint(const RigState& rig, std::string_view call);
// New contact n as it is logged keeps the rig's frequency when that lies in
// the contact's band (with rig control only).
void NoteContactFrequency(LoggerState& state, int n);

// What the frequency place (row 25, columns 62-80) shows for a report.
std::string RigPlaceText(const RigReport& report);

}  // namespace zk
