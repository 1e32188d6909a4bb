// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/rig/rig_session.h"

#include <algorithm>

#include "logger/contest/entry_editors.h"
#include "logger/contest/logger_state.h"
#include "logger/rig/rig_bands.h"

namespace zk {
namespace {

constexpr int place_column = 62, place_row = 25, place_width = 19;
constexpr std::uint8_t place_attr = 0x30;  // the help line's black on cyan
// The bottom line of the information area, whole, so no part of what stood
// there is left beside the notice.
constexpr int notice_column = 1, notice_row = 25, notice_width = 61;
constexpr std::uint8_t notice_attr = 0x6F;  // white on brown, as the device messages

// Draws at an absolute place and gives the editor its window and cursor back.
void PutAbsolute(CellScreen& screen, int column, int row, int width, std::string_view text, std::uint8_t attr) {
  const WindowState before = screen.SaveWindowState();
  screen.SetWindow(1, 1, screen_cols, screen_rows);
  screen.PutRun(column, row, width, ' ', attr);
  screen.PutText(column, row, text.substr(0, static_cast<std::size_t>(width)), attr);
  screen.RestoreWindowState(before);
}

void ShowRigNotice(LoggerState& state, const std::string& text) {
  PutAbsolute(state.console.screen, notice_column, notice_row, notice_width, "  rig: " + text, notice_attr);
}

void ShowPlace(LoggerState& state, const std::string& text) {
  state.rig.place_text = text;
  PutAbsolute(state.console.screen, place_column, place_row, place_width, text, place_attr);
}

void TakeReport(LoggerState& state) {
  RigState& rig = state.rig;
  if (!rig.setting_problem.empty()) {
    if (!rig.setting_noticed) {
      ShowRigNotice(state, rig.setting_problem);
      RigReport lost;
      lost.link = RigReport::Link::lost;
      ShowPlace(state, RigPlaceText(lost));
      rig.setting_noticed = true;
    }
    return;
  }
  const RigReport report = rig.mailbox->Latest();
  if (report.sequence == rig.seen_sequence) return;
  rig.seen_sequence = report.sequence;
  rig.seen = report;
  if (report.link == RigReport::Link::connected) {
    rig.loss_noticed = false;
    if (const int band = BandOfFrequency(report.hz)) rig.last_hz_on_band[static_cast<std::size_t>(band)] = report.hz;
  } else if (report.link == RigReport::Link::lost && !rig.loss_noticed) {
    ShowRigNotice(state, rig.address_text + ": " + report.problem);
    rig.loss_noticed = true;
  }
  if (report.tune_refusals > rig.refusals_noticed) {
    ShowRigNotice(state, rig.address_text + ": " + report.tune_problem);
    rig.refusals_noticed = report.tune_refusals;
  }
  const std::string text = RigPlaceText(report);
  if (text != rig.place_text) ShowPlace(state, text);
}

void TuneRig(LoggerState& state, std::uint64_t hz) {
  RigState& rig = state.rig;
  TakeReport(state);  // typed ahead, the wait may not have seen the newest
  if (rig.seen.link != RigReport::Link::connected || !rig.setting_problem.empty()) {
    ShowRigNotice(state, "not connected, " + KhzText(hz) + " kHz not tuned");
    return;
  }
  rig.tunes_requested = rig.mailbox->RequestTune(hz);
}

}  // namespace

void ConfigureRig(RigState& rig, const char* setting) {
  rig.on = setting != nullptr && *setting != '\0';
  if (!rig.on) return;
  if (const auto address = ParseRigSetting(setting)) {
    rig.address = *address;
    rig.address_text = address->Text();
  } else {
    rig.setting_problem = "ZK_RIG=" + std::string(setting).substr(0, 24) + " is not HOST:PORT or rigctld";
  }
}

void StartRigLink(RigState& rig, RigPoller::ConnectionMaker make, std::function<void()> wake, RigTiming timing) {
  if (!rig.on || !rig.setting_problem.empty()) return;
  rig.mailbox->on_change = std::move(wake);
  rig.link = std::make_unique<RigLink>(rig.address, std::move(make), rig.mailbox, timing);
}

bool CheckRig(LoggerState& state, bool call_field) {
  if (!state.rig.on) return false;
  TakeReport(state);
  return call_field && RigBandDue(state) != 0;
}

int RigBandDue(const LoggerState& state) {
  const RigState& rig = state.rig;
  const RigReport& r = rig.seen;
  // Until the rig has answered the last tuning, its old frequency is no news.
  if (!rig.on || !state.log.IsNewContact() || r.link != RigReport::Link::connected ||
      r.tunes_done < rig.tunes_requested)
    return 0;
  const int band = BandOfFrequency(r.hz);
  return band != state.log.current_band ? band : 0;
}

bool TuneRigFromCall(LoggerState& state, std::string_view text) {
  if (!state.rig.on) return false;
  const auto hz = ParseTypedFrequency(text);
  if (!hz) {
    if (!LooksLikeFrequency(text)) return false;
    ShowRigNotice(state, std::string(text) + " kHz is in none of the bands");
    return true;
  }
  TuneRig(state, *hz);
  return true;
}

void TuneRigToBand(LoggerState& state, int band) {
  RigState& rig = state.rig;
  if (!rig.on || band < 1 || band > band_count) return;
  const std::uint64_t last = rig.last_hz_on_band[static_cast<std::size_t>(band)];
  TuneRig(state, last != 0 ? last : BandStartFrequency(band));
}

bool RigTakesPoint(const RigState& rig, std::string_view call) {
  return rig.on && !call.empty() && std::all_of(call.begin(), call.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void NoteContactFrequency(LoggerState& state, int n) {
  if (!state.rig.on) return;
  const RigReport now = state.rig.mailbox->Latest();
  const bool known = now.link == RigReport::Link::connected &&
                     BandOfFrequency(now.hz) == BandIndex(state.log.Slot(n).band.view());
  state.frequencies.Set(n, known ? now.hz : 0);
}

std::string RigPlaceText(const RigReport& report) {
  switch (report.link) {
    case RigReport::Link::connected: {
      std::string khz = KhzText(report.hz);
      if (khz.size() < 11) khz.insert(0, 11 - khz.size(), ' ');
      return khz + " kHz";
    }
    case RigReport::Link::lost: return "    rig lost";
    default: return "";
  }
}

}  // namespace zk
