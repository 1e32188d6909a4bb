// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/contest/net_screen.h"

#include <algorithm>
#include <string>

#include "common/widgets.h"
#include "logger/contest/info_area.h"
#include "logger/contest/logger_state.h"
#include "logger/contest/rules_context.h"
#include "logger/contest/statistics_panel.h"
#include "logger/net/net_session.h"
#include "logger/rules/station_rules.h"

namespace zk {
namespace {

// The indicator stands on the log frame's bottom line, right-aligned before its corner.
constexpr int indicator_row = 19, indicator_left = 34, indicator_right = 59;
constexpr std::uint8_t frame_line = 0xCD;
constexpr std::uint8_t frame_attr = 0x07;
constexpr std::uint8_t offline_attr = 0x0C;  // light red on black
// The NET list: a window in the upper half of the screen.
constexpr int list_left = 8, list_top = 3, list_right = 56, list_most_rows = 19;

void DrawIndicator(LoggerState& state) {
  CellScreen& screen = state.console.screen;
  const NetReport& report = state.net.seen;
  const std::string text = " " + NetIndicatorText(report) + " ";
  const int width = indicator_right - indicator_left + 1;
  const std::string shown = text.substr(0, static_cast<std::size_t>(width));
  const WindowState before = screen.SaveWindowState();
  screen.SetWindow(1, 1, screen_cols, screen_rows);
  screen.PutRun(indicator_left, indicator_row, width, frame_line, frame_attr);
  screen.PutText(indicator_right - static_cast<int>(shown.size()) + 1, indicator_row, shown,
                 report.link == NetReport::Link::offline ? offline_attr : frame_attr);
  screen.RestoreWindowState(before);
}

// The station's view anew when the store changed since it was last indexed.
bool RefreshStation(LoggerState& state) {
  if (state.station_indexed == state.net.store.Generation() && state.rules.station.on) return false;
  state.rules.station.on = true;
  state.rules.station.own_station = state.net.settings.station;
  IndexStation(state.rules.station, OtherContacts(state.net));
  state.station_indexed = state.net.store.Generation();
  return true;
}

}  // namespace

void OpenSharedLog(LoggerState& state) {
  if (!state.net.on) return;
  OpenNet(state.net, state.files.contest_name.view(), state.files.net_name, state.log, state.frequencies);
  RefreshStation(state);
  DrawIndicator(state);
}

bool CheckNet(LoggerState& state) {
  NetState& net = state.net;
  if (!net.on) return false;
  ShareStatus(net, state.log.current_band, state.log.LoggedCount());
  const NetNews news = TakeNetNews(net, state.console.clock.MonotonicMs());
  CellScreen& screen = state.console.screen;
  if (news.linked_again) TakeBackBottomNotice(screen, state.net_notice);
  for (const std::string& notice : news.notices) ShowBottomNotice(screen, state.net_notice, "  " + notice);
  if (news.report_changed) DrawIndicator(state);
  if (news.contacts_changed && RefreshStation(state)) ShowStatistics(RulesFor(state));
  return false;
}

void ShareWritten(LoggerState& state, int n) { ShareContact(state.net, n, state.log.Slot(n), state.frequencies.At(n)); }

void ShowNetList(LoggerState& state) {
  CellScreen& screen = state.console.screen;
  CheckNet(state);
  std::vector<std::string> lines =
      NetListLines(state.net, state.log.current_band, state.log.LoggedCount(), state.console.clock.MonotonicMs());
  if (state.net.seen.refused > 0)
    lines.push_back("refused " + std::to_string(state.net.seen.refused) + ", the last " +
                    std::string(RefusalText(state.net.seen.last_refusal)));
  if (!state.net.seen.problem.empty()) lines.push_back(state.net.seen.problem);
  if (lines.size() > static_cast<std::size_t>(list_most_rows)) lines.resize(static_cast<std::size_t>(list_most_rows));
  const int bottom = list_top + static_cast<int>(lines.size()) + 1;
  screen.SetTextBackground(1);
  state.popups.OpenPopup(list_left, list_top, list_right, bottom, " N E T ", 11, 12);
  screen.ClearWindow();
  screen.SetTextColor(15);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    screen.SetTextColor(i == 0 ? 11 : 15);
    screen.GotoCell(2, static_cast<int>(i) + 1);
    screen.Write(lines[i].substr(0, static_cast<std::size_t>(list_right - list_left - 2)));
  }
  ReadKeyCode(state.console.keyboard);
  state.popups.ClosePopup();
  screen.SetTextBackground(2);
  FlushKeyboard(state.console.keyboard);
}

std::vector<StationContact> StationLog(const LoggerState& state) {
  std::vector<StationContact> all = OwnStationContacts(state.log, state.frequencies, state.net.settings.station);
  const std::vector<StationContact>& others = state.rules.station.others;
  all.insert(all.end(), others.begin(), others.end());
  std::stable_sort(all.begin(), all.end(), EarlierInStation);
  return all;
}

}  // namespace zk
