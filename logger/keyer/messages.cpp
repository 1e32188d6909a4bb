// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/keyer/messages.h"

#include <algorithm>
#include <string>

#include "common/popups.h"
#include "common/text_utils.h"
#include "common/widgets.h"
#include "logger/contest/entry_editors.h"
#include "logger/contest/logger_state.h"
#include "logger/keyer/keyer_session.h"
#include "logger/keyer/macros.h"
#include "logger/keyer/timing_keys.h"

namespace zk {
namespace {

constexpr char loop_mark_char = static_cast<char>(loop_mark);

std::string Message(const LoggerState& state, int n) {
  return state.params.cw_messages[static_cast<std::size_t>(n - 1)].str();
}

// 1..12 for F1..F12, 0 for any other key.
int FunctionKeyNumber(KeyCode key) {
  for (int n = 1; n <= 12; ++n)
    if (key == FKey(n)) return n;
  return 0;
}

int ShiftFunctionKeyNumber(KeyCode key) {
  for (int n = 1; n <= 12; ++n)
    if (key == ShiftFKey(n)) return n;
  return 0;
}

bool LoopTransmissionQueued(const Keyer& k) {
  return !k.cw_queue.empty() && k.cw_queue[k.cw_queue.size() - 1] == loop_mark;
}

// The extended codes keyboard sending gives to the speed handling.
bool SpeedCode(std::uint8_t code) { return code == 0x73 || code == 0x74 || (code >= 0x76 && code <= 0x84); }

void ShowKeyboardBox(LoggerState& state) {
  constexpr std::string_view text = "CW = KEYBOARD";
  const int h = std::min(static_cast<int>((text.size() + 1) / 2) + 2, 39);
  state.popups.OpenPopup(32 - h, 20, 32 + h, 22, "", 0x4F, 0x4E);
  CellScreen& screen = state.console.screen;
  screen.ClearWindow();
  screen.PutText(3, 1, text, 0x8B);
}

}  // namespace

// Texts are put together before the tick lock is taken: nothing inside it
// takes memory from the heap.
void SendMessageKey(LoggerState& state, KeyCode key) {
  KeyerState& ks = state.keyer;
  Keyer& k = ks.keyer;
  UpdateEntryContact(state);
  const int n = FunctionKeyNumber(key);
  std::string text;
  if (n == 1) {
    text = Message(state, 1);
    if (k.loop.on) text += loop_mark_char;
  } else if (n >= 2) {
    text = Message(state, n) + " ";
  } else if (key == key_ins) {
    state.entry.call_sent = true;
    text = Message(state, state.entry.dupe_flag ? 9 : 10);
  }
  const ShortText<4> serial(PreparedSerialFor(state.log.Current().qso_nr.view(), k.abbreviation));
  TickGuard guard(ks.tick_lock);
  if (LoopTransmissionQueued(k)) {
    StopSending(k);
    ReplaceQueue(k, " ");
  }
  if (k.loop.on) k.loop.suspended = true;
  ks.prepared_serial = serial;
  if (n == 1 && k.loop.on) {
    k.loop.suspended = false;
    k.loop.counter = k.loop.interval - 5;
    AppendToQueue(k, text);
  } else if (n == 1) {
    ReplaceSending(k, text);
  } else {
    AppendToQueue(k, text);
  }
}

void DuplicateWarning(LoggerState& state) {
  KeyerState& ks = state.keyer;
  const std::string warning = "  EEE " + Message(state, 9);
  TickGuard guard(ks.tick_lock);
  if (ks.keyer.cw_queue.empty()) return;
  StopSending(ks.keyer);
  ReplaceQueue(ks.keyer, warning);
}

void SendAfterLogging(LoggerState& state, const QsoRecord& logged) {
  if (!state.entry.log_and_tu) return;
  const std::string text = (state.entry.call_corrected ? logged.call.str() : std::string()) + Message(state, 3);
  TickGuard guard(state.keyer.tick_lock);
  AppendToQueue(state.keyer.keyer, text);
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
    if (key >= 256 && SpeedCode(static_cast<std::uint8_t>(key >> 8))) {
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
    const std::string call = state.log.Current().call.str();
    const std::string serial = ks.prepared_serial.str();
    const int n = FunctionKeyNumber(key);
    std::string text;
    bool replace = false;
    if (n == 1 || n == 3 || n == 4 || (n >= 6 && n <= 10)) {
      text = Message(state, n);
    } else if (n == 2) {
      text = "5NN " + serial + " ";
    } else if (n == 5) {
      text = RemoveChar(call, ' ');
    } else if (key == key_ins) {
      text = "+" + call + " 5NN -" + serial + " ";
      replace = true;
    } else if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9') || key == '/' || key == '?' || key == '=') {
      text = std::string(1, static_cast<char>(key));
    }
    if (text.empty() && !replace) continue;
    TickGuard guard(ks.tick_lock);
    if (replace) {
      ReplaceSending(k, text);
    } else {
      AppendToQueue(k, text);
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
  screen.Write(Message(state, n));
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
