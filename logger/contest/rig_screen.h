// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Rig control on the entry screen: the frequency place on row 25, the rig's
// notices, the band that follows the radio, the tuning asked for by a typed
// frequency and by the band keys, and the frequency each contact keeps.
#include <string_view>

namespace zk {

struct LoggerState;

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
// New contact n as it is logged keeps the rig's frequency when that lies in
// the contact's band (with rig control only).
void NoteContactFrequency(LoggerState& state, int n);

}  // namespace zk
