// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/contest/keyer_session.h"

#include <algorithm>
#include <cstdlib>

#include "logger/contest/commands.h"
#include "logger/contest/entry_screen.h"
#include "logger/contest/logger_state.h"
#include "logger/keyer/keyer_runtime.h"
#include "logger/keyer/keying_ports.h"
#include "logger/keyer/winkeyer_port.h"

namespace zk {

void ApplyUserPortSettings(LoggerState& state) {
  if (state.keyer.calls == nullptr) return;  // a test: the discovered ports alone
  ApplyPortSettings(state.ports, [](const char* name) -> const char* { return std::getenv(name); });
}

void StartKeyer(LoggerState& state) {
  KeyerState& ks = state.keyer;
  Keyer& k = ks.keyer;
  BindTickFlags(ks.ticks, state.optime_counting, state.params.operating_ticks);
  {
    TickGuard guard(ks.tick_lock);
    k.cw_messages = &state.params.cw_messages;
    k.cw_port_address = state.params.cw_port_address;
  }
  InstallPortRegisters(ks, state.ports);
  UpdateEntryContact(state);
  InstallKeyerTicks(ks, state.cw_enabled, state.console.screen, state.console.clock);
  // A device problem found here waits for the entry loop: the start-up
  // screens drawn after this would cover it.
  state.port_name = SelectPortFromRegister(ks);
}

void StopKeyer(LoggerState& state) {
  RemoveKeyerTicks(state.keyer);
  state.params.cw_port_address = state.keyer.keyer.cw_port_address;
}

void StopKeying(LoggerState& state) {
  {
    TickGuard guard(state.keyer.tick_lock);
    StopSending(state.keyer.keyer);
  }
  FlushKeying(state.keyer);
}

void UpdateEntryContact(LoggerState& state) {
  if (state.log.slots.empty()) return;
  const QsoRecord& r = state.log.Current();
  KeyerState& ks = state.keyer;
  TickGuard guard(ks.tick_lock);
  ks.keyer.entry_contact.call = r.call;
  ks.keyer.entry_contact.rst_sent = r.rst_sent;
  ks.keyer.entry_contact.qso_nr = r.qso_nr;
}

void FillKeyerHeaderValues(const LoggerState& state, HeaderValues& v) {
  const Keyer& k = state.keyer.keyer;
  v.acceleration = k.settings.acceleration;
  v.sidetone_on = k.sidetone.on;
  v.sidetone_hz = k.sidetone.frequency;
  v.speed = k.settings.speed;
  v.abbreviations_on = k.abbreviation;
  v.loop_on = k.loop.on;
  v.loop_period_ticks = k.loop.interval;
}

void RedrawKeyerHeader(LoggerState& state) {
  CellScreen& screen = state.console.screen;
  const WindowState before = screen.SaveWindowState();
  DrawStatusHeader(screen, HeaderValuesOf(state));
  screen.RestoreWindowState(before);
}

namespace {

// The notices' place: whole rows of the information area (columns 1-61),
// from its last row up.
constexpr int notice_first_column = 1, notice_last_column = 61, notice_last_row = 25, notice_rows = 6;

}  // namespace

void ShowKeyerMessages(LoggerState& state) {
  HideKeyerNotices(state);
  const std::vector<std::string> messages = TakeKeyerMessages(state.keyer);
  if (messages.empty()) return;
  const std::size_t shown = std::min<std::size_t>(messages.size(), notice_rows);  // the latest ones
  const int first_row = notice_last_row - static_cast<int>(shown) + 1;
  CellScreen& screen = state.console.screen;
  const WindowState before = screen.SaveWindowState();
  screen.SetWindow(notice_first_column, first_row, notice_last_column, notice_last_row);
  screen.CopyWindowOut(state.under_keyer_notices);
  state.keyer_notices_row = first_row;
  screen.SetTextBackground(6);
  screen.SetTextColor(15);
  screen.ClearWindow();
  const auto width = static_cast<std::size_t>(screen.WindowWidth());
  for (std::size_t i = 0; i < shown; ++i)
    screen.PutText(1, static_cast<int>(i) + 1, (" " + messages[messages.size() - shown + i]).substr(0, width),
                   screen.TextAttr());
  screen.RestoreWindowState(before);
}

bool KeyerNoticesMayCome(const LoggerState& state) {
  return state.keyer.winkeyer_open.load() || WinkeyerProblemWaiting(state.keyer);
}

void ShowDueKeyerNotices(LoggerState& state) {
  if (WinkeyerProblemWaiting(state.keyer)) ShowKeyerMessages(state);
}

void HideKeyerNotices(LoggerState& state) {
  if (state.keyer_notices_row == 0) return;
  CellScreen& screen = state.console.screen;
  const WindowState before = screen.SaveWindowState();
  screen.SetWindow(notice_first_column, state.keyer_notices_row, notice_last_column, notice_last_row);
  screen.CopyWindowIn(state.under_keyer_notices);
  screen.RestoreWindowState(before);
  state.keyer_notices_row = 0;
}

}  // namespace zk
