#include "logger/keyer/keyer_session.h"

#include <cstdlib>

#include "logger/contest/commands.h"
#include "logger/contest/entry_screen.h"
#include "logger/contest/logger_state.h"
#include "logger/keyer/keyer_runtime.h"
#include "logger/keyer/keying_ports.h"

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

void ShowKeyerMessages(LoggerState& state) {
  const std::vector<std::string> messages = TakeKeyerMessages(state.keyer);
  if (messages.empty()) return;
  std::string text;
  for (const std::string& m : messages) text += (text.empty() ? "" : " / ") + m;
  // Rows 24 and 25 of the information area hold a device path and its
  // reason; the window's last cell stays free, writing it would scroll.
  constexpr int first_column = 3, last_column = 61, first_row = 24, last_row = 25;
  constexpr std::size_t room = (last_column - first_column + 1) * (last_row - first_row + 1) - 1;
  CellScreen& screen = state.console.screen;
  const WindowState before = screen.SaveWindowState();
  screen.SetWindow(first_column, first_row, last_column, last_row);
  screen.SetTextBackground(6);
  screen.SetTextColor(15);
  screen.ClearWindow();
  screen.Write(text.substr(0, room));
  screen.RestoreWindowState(before);
}

}  // namespace zk
