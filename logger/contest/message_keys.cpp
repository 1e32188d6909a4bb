// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/contest/message_keys.h"

#include <algorithm>
#include <string>

#include "common/popups.h"
#include "common/text_utils.h"
#include "common/widgets.h"
#include "logger/contest/entry_editors.h"
#include "logger/contest/keyer_session.h"
#include "logger/contest/logger_state.h"
#include "logger/keyer/messages.h"
#include "logger/keyer/timing_keys.h"

namespace zk {

namespace {

void ShowKeyboardBox(LoggerState& state) {
  constexpr std::string_view text = "CW = KEYBOARD";
  const int h = std::min(static_cast<int>((text.size() + 1) / 2) + 2, 39);
  state.popups.OpenPopup(32 - h, 20, 32 + h, 22, "", 0x4F, 0x4E);
  CellScreen& screen = state.console.screen;
  screen.ClearWindow();
  screen.PutText(3, 1, text, 0x8B);
}

}  // namespace

void SendMessageKey(LoggerState& state, KeyCode key) {
  UpdateEntryContact(state);
  if (QueueMessageKey(state.keyer, key, state.entry.dupe_flag, state.log.Current().qso_nr.view()))
    state.entry.call_sent = true;
}

void DuplicateWarning(LoggerState& state) { QueueDuplicateWarning(state.keyer); }

void SendAfterLogging(LoggerState& state, const QsoRecord& logged) {
  if (!state.entry.log_and_tu) return;
  QueueThankYou(state.keyer, state.entry.call_corrected ? logged.call.view() : std::string_view());
}

void KeyboardSending(LoggerState& state) {
  KeyerState& ks = state.keyer;
  Keyer& k = ks.keyer;
  CellScreen& screen = state.console.screen;
  CursorOff(screen);
  {
    TickGuard guard(ks.tick_lock);
    StopSending(k);
  }
  ShowKeyboardBox(state);
  for (;;) {
    KeyCode key = ReadKeyCode(state.console.keyboard);
    if (key >= 'a' && key <= 'z') key = static_cast<KeyCode>(key - 'a' + 'A');
    if (key == AltKey('K') || key == AltKey('X')) break;
    if (key >= 256 && KeyboardSpeedCode(static_cast<std::uint8_t>(key >> 8))) {
      TimingKey(ks, state.console, static_cast<std::uint8_t>(key >> 8), false);
      continue;
    }
    if (key == key_esc) {
      TickGuard guard(ks.tick_lock);
      if (k.cw_queue.empty()) break;
      ReplaceQueue(k, "");
      StopSending(k);
      continue;
    }
    UpdateEntryContact(state);
    const KeyboardText sent = KeyboardSendingText(ks, key, state.log.Current().call.view());
    if (sent.text.empty() && !sent.replace) continue;
    TickGuard guard(ks.tick_lock);
    if (sent.replace) {
      ReplaceSending(k, sent.text);
    } else {
      AppendToQueue(k, sent.text);
    }
  }
  screen.SetTextColor(15);
  state.popups.ClosePopup();
  ShowInsertModeCursor(state);
}

void ShowMacroHelp(LoggerState& state) {
  static constexpr const char* lines[] = {"  %1  =  HIS_CALL",      "  %2  =  RST_SEND", "  %3  =  SERIAL_NR",
                                          " --------------------", "  +   =  accel ON", "  -   =  akcel OFF"};
  state.popups.OpenPopup(53, 17, 76, 24, " MACRO-HELP ", 10, 12);
  CellScreen& screen = state.console.screen;
  screen.ClearWindow();
  int row = 1;
  for (const char* line : lines) {
    screen.GotoCell(1, row++);
    screen.Write(line);
  }
}

void EditMessage(LoggerState& state, KeyCode key) {
  const int n = ShiftFunctionKeyNumber(key);
  if (n == 0) return;
  CellScreen& screen = state.console.screen;
  const std::string number = std::to_string(n);
  ShowMacroHelp(state);
  state.popups.OpenPopup(13, 19, 50, 21, " Current F" + number + " text ", 10, 12);
  screen.ClearWindow();
  screen.Write(state.params.cw_messages[static_cast<std::size_t>(n - 1)].str());
  state.popups.OpenPopup(13, 22, 50, 24, " New F" + number + " text ", 10, 12);
  screen.ClearWindow();
  CursorOff(screen);
  const std::string typed = UpperText(EditLine(state.console, 1, 1, 35, ""));
  CursorNormal(screen);
  if (!typed.empty()) {
    TickGuard guard(state.keyer.tick_lock);  // F1 feeds the loop on the tick
    state.params.cw_messages[static_cast<std::size_t>(n - 1)] = typed;
  }
  state.popups.ClosePopup();
  state.popups.ClosePopup();
  state.popups.ClosePopup();
}

}  // namespace zk
