// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/rig/rig_session.h"

#include <algorithm>

#include "logger/log/band_ranges.h"

namespace zk {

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

RigNews TakeRigReport(RigState& rig) {
  RigNews news;
  auto show_place = [&](const std::string& text) {
    rig.place_text = text;
    news.place = text;
  };
  if (!rig.setting_problem.empty()) {
    if (!rig.setting_noticed) {
      news.notices.push_back(rig.setting_problem);
      RigReport lost;
      lost.link = RigReport::Link::lost;
      show_place(RigPlaceText(lost));
      rig.setting_noticed = true;
    }
    return news;
  }
  const RigReport report = rig.mailbox->Latest();
  if (report.sequence == rig.seen_sequence) return news;
  rig.seen_sequence = report.sequence;
  rig.seen = report;
  if (report.link == RigReport::Link::connected) {
    news.answered_again = rig.loss_noticed;
    rig.loss_noticed = false;
    if (const int band = BandOfFrequency(report.hz)) rig.last_hz_on_band[static_cast<std::size_t>(band)] = report.hz;
  } else if (report.link == RigReport::Link::lost && !rig.loss_noticed) {
    news.notices.push_back(rig.address_text + ": " + report.problem);
    rig.loss_noticed = true;
  }
  if (report.tune_refusals > rig.refusals_noticed) {
    news.notices.push_back(rig.address_text + ": " + report.tune_problem);
    rig.refusals_noticed = report.tune_refusals;
  }
  const std::string text = RigPlaceText(report);
  if (text != rig.place_text) show_place(text);
  return news;
}

int RigBandDue(const RigState& rig, bool new_contact, int current_band) {
  const RigReport& r = rig.seen;
  // Until the rig has answered the last tuning, its old frequency is no news.
  if (!rig.on || !new_contact || r.link != RigReport::Link::connected || r.tunes_done < rig.tunes_requested) return 0;
  const int band = BandOfFrequency(r.hz);
  return band != current_band ? band : 0;
}

std::optional<std::string> RequestTune(RigState& rig, std::uint64_t hz) {
  if (rig.seen.link != RigReport::Link::connected || !rig.setting_problem.empty())
    return "not connected, " + KhzText(hz) + " kHz not tuned";
  rig.tunes_requested = rig.mailbox->RequestTune(hz);
  return std::nullopt;
}

std::string OutOfBandsNotice(std::string_view text) { return std::string(text) + " kHz is in none of the bands"; }

std::uint64_t BandTuneFrequency(const RigState& rig, int band) {
  if (band < 1 || band > band_count) return 0;
  const std::uint64_t last = rig.last_hz_on_band[static_cast<std::size_t>(band)];
  return last != 0 ? last : BandStartFrequency(band);
}

bool RigTakesPoint(const RigState& rig, std::string_view call) {
  return rig.on && !call.empty() && std::all_of(call.begin(), call.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::uint64_t ContactFrequency(const RigState& rig, int band) {
  const RigReport now = rig.mailbox->Latest();
  return now.link == RigReport::Link::connected && BandOfFrequency(now.hz) == band ? now.hz : 0;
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
