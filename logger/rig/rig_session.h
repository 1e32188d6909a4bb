// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Rig control as the foreground uses it: the rig's reports taken in (what
// the frequency place shows, the notices to tell, the band that follows the
// radio), the tuning asked for by a typed frequency and by the band keys,
// and the frequency a contact keeps. The entry line's values are passed in;
// what the operator is to be told comes back as text.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logger/rig/rig_link.h"
#include "logger/rig/rig_state.h"

namespace zk {

// ZK_RIG's value (null or empty: no rig control).
void ConfigureRig(RigState& rig, const char* setting);
// Starts the rig thread when rig control is on and its address is sound; wake
// is called from the thread after each change of its report.
void StartRigLink(RigState& rig, RigPoller::ConnectionMaker make, std::function<void()> wake, RigTiming timing = {});

// What a new report means for the screen.
struct RigNews {
  std::vector<std::string> notices;  // each to be told once, in this order
  std::optional<std::string> place;  // the frequency place's new text, when it changed
  bool answered_again = false;       // the rig answers after a loss that was told
};
// Takes in the newest report (or tells once that ZK_RIG could not be read).
RigNews TakeRigReport(RigState& rig);
// The band the rig is on when the new contact (on current_band) should
// follow it, else 0. Never for a logged contact.
int RigBandDue(const RigState& rig, bool new_contact, int current_band);
// Asks the rig thread to tune; the notice when it cannot, as it is not connected.
std::optional<std::string> RequestTune(RigState& rig, std::uint64_t hz);
// A typed text that looks like a frequency but lies in none of the bands.
std::string OutOfBandsNotice(std::string_view text);
// The frequency to tune to after a band key on a new contact: the band's
// last frequency in this run, else 25 kHz above its edge; 0 for no band.
std::uint64_t BandTuneFrequency(const RigState& rig, int band);
// Whether a point may join the call typed so far (a frequency in kHz).
bool RigTakesPoint(const RigState& rig, std::string_view call);
// The frequency a new contact on `band` keeps as it is logged: the rig's,
// when it is connected and lies in that band, else 0 (unknown).
std::uint64_t ContactFrequency(const RigState& rig, int band);

// What the frequency place (row 25, columns 62-80) shows for a report.
std::string RigPlaceText(const RigReport& report);

}  // namespace zk
