// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/contest/rig_screen.h"

#include <string>

#include "logger/contest/info_area.h"
#include "logger/contest/logger_state.h"
#include "logger/rig/rig_reply.h"
#include "logger/rig/rig_session.h"

namespace zk {

namespace {

constexpr int place_column = 62, place_row = 25, place_width = 19;
constexpr std::uint8_t place_attr = 0x30;  // the help line's black on cyan

// The bottom line of the information area, whole, so no part of what stood
// there is left beside the notice.
void ShowRigNotice(LoggerState& state, const std::string& text) {
  ShowBottomNotice(state.console.screen, state.rig_notice, "  rig: " + text);
}

void TakeReport(LoggerState& state) {
  const RigNews news = TakeRigReport(state.rig);
  // The rig answers again: the notice of its loss is no longer true.
  if (news.answered_again) TakeBackBottomNotice(state.console.screen, state.rig_notice);
  for (const std::string& notice : news.notices) ShowRigNotice(state, notice);
  if (news.place) PutOnScreen(state.console.screen, place_column, place_row, place_width, *news.place, place_attr);
}

void TuneRig(LoggerState& state, std::uint64_t hz) {
  TakeReport(state);  // typed ahead, the wait may not have seen the newest
  if (const auto refused = RequestTune(state.rig, hz)) ShowRigNotice(state, *refused);
}

}  // namespace

bool CheckRig(LoggerState& state, bool call_field) {
  if (!state.rig.on) return false;
  TakeReport(state);
  return call_field && RigBandDue(state) != 0;
}

int RigBandDue(const LoggerState& state) {
  return RigBandDue(state.rig, state.log.IsNewContact(), state.log.current_band);
}

bool TuneRigFromCall(LoggerState& state, std::string_view text) {
  if (!state.rig.on) return false;
  const auto hz = ParseTypedFrequency(text);
  if (!hz) {
    if (!LooksLikeFrequency(text)) return false;
    ShowRigNotice(state, OutOfBandsNotice(text));
    return true;
  }
  TuneRig(state, *hz);
  return true;
}

void TuneRigToBand(LoggerState& state, int band) {
  if (!state.rig.on) return;
  if (const std::uint64_t hz = BandTuneFrequency(state.rig, band)) TuneRig(state, hz);
}

void NoteContactFrequency(LoggerState& state, int n) {
  if (!state.rig.on) return;
  state.frequencies.Set(n, ContactFrequency(state.rig, BandIndex(state.log.Slot(n).band.view())));
}

}  // namespace zk
