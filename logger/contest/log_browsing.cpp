// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/contest/log_browsing.h"

#include <charconv>
#include <string>

#include "common/popups.h"
#include "common/text_utils.h"
#include "common/widgets.h"
#include "logger/contest/entry_editors.h"
#include "logger/contest/entry_screen.h"
#include "logger/contest/logger_state.h"

namespace zk {

namespace {

constexpr int page_lines = log_lines;
constexpr std::size_t find_text_width = 12;
constexpr int jump_number_width = 5;

void DrawSlot(LoggerState& state, int line, int k) {
  CellScreen& screen = state.console.screen;
  const QsoLog& log = state.log;
  if (k >= 1 && k <= log.next_qso && k < static_cast<int>(log.slots.size())) {
    DrawLogLine(screen, line, log.Slot(k));
    return;
  }
  // A slot beyond the log shows only its number.
  screen.PutRun(1, line, screen.WindowWidth(), ' ', screen.TextAttr());
  if (k >= 1) screen.PutText(log_column::qso_nr, line, QsoNumberText(k), screen.TextAttr());
}

void CursorToCall(LoggerState& state) {
  SelectLogWindow(state.console.screen);
  state.console.screen.GotoCell(log_column::call, state.entry.entry_row);
}

bool Matches(const QsoRecord& q, const std::string& text) {
  if (text.empty()) return false;
  return RemoveChar(q.qso_nr.view(), ' ') == text || q.call.view().find(text) != std::string_view::npos;
}

}  // namespace

void RedrawLog(LoggerState& state, int mode) {
  const int first = mode == 0 ? state.log.current_qso : state.log.current_qso - (page_lines - 1);
  if (first < 1) return;
  SelectLogWindow(state.console.screen);
  for (int line = 1; line <= page_lines; ++line) DrawSlot(state, line, first + line - 1);
}

void StepBack(LoggerState& state) {
  if (state.log.current_qso <= 1) return;
  state.log.current_qso -= 1;
  if (state.entry.entry_row == 1)
    RedrawLog(state, 0);
  else
    state.entry.entry_row -= 1;
}

void StepOn(LoggerState& state) {
  if (state.log.current_qso >= state.log.next_qso) return;
  state.log.current_qso += 1;
  if (state.entry.entry_row == page_lines)
    RedrawLog(state, 1);
  else
    state.entry.entry_row += 1;
}

void PageBack(LoggerState& state) {
  CursorOff(state.console.screen);
  for (int i = 0; i < page_lines && state.log.current_qso > 1; ++i) StepBack(state);
  ShowInsertModeCursor(state);
}

void PageOn(LoggerState& state) {
  CursorOff(state.console.screen);
  for (int i = 0; i < page_lines && state.log.current_qso < state.log.next_qso; ++i) StepOn(state);
  ShowInsertModeCursor(state);
}

void ScrollToFirst(LoggerState& state) {
  Keyboard& keyboard = state.console.keyboard;
  CursorOff(state.console.screen);
  do {
    StepBack(state);
  } while (state.log.current_qso > 1 && !keyboard.KeyWaiting());
  FlushKeyboard(keyboard);
  ShowInsertModeCursor(state);
}

void ScrollToNew(LoggerState& state) {
  Keyboard& keyboard = state.console.keyboard;
  CursorOff(state.console.screen);
  do {
    StepOn(state);
  } while (state.log.current_qso < state.log.next_qso && !keyboard.KeyWaiting());
  FlushKeyboard(keyboard);
  ShowInsertModeCursor(state);
}

void FirstPage(LoggerState& state) {
  if (state.log.next_qso < page_lines) return;
  state.log.current_qso = 1;
  state.entry.entry_row = 1;
  RedrawLog(state, 0);
  CursorToCall(state);
}

void LastPage(LoggerState& state) {
  if (state.log.next_qso < page_lines) return;
  state.log.current_qso = state.log.next_qso;
  state.entry.entry_row = page_lines;
  RedrawLog(state, 1);
  CursorToCall(state);
}

void JumpToContact(LoggerState& state) {
  CellScreen& screen = state.console.screen;
  state.popups.OpenPopup(23, 22, 41, 24, " JUMP TO ", 11, 12);
  screen.ClearWindow();
  screen.SetTextColor(15);
  screen.PutText(3, 1, "QSO Nr : ", screen.TextAttr());
  const std::string typed = EditLine(state.console, 12, 1, jump_number_width, "");
  state.popups.ClosePopup();
  // Anything but a plain number, 0, or a number not below next_qso changes nothing.
  int n = 0;
  const auto [end, error] = std::from_chars(typed.data(), typed.data() + typed.size(), n);
  if (typed.empty() || error != std::errc() || end != typed.data() + typed.size()) return;
  if (n <= 0 || n >= state.log.next_qso) return;
  state.log.current_qso = n;
  state.entry.entry_row = 1;
  RedrawLog(state, 0);
  CursorToCall(state);
}

void FindContact(LoggerState& state) {
  CellScreen& screen = state.console.screen;
  state.popups.OpenPopup(22, 22, 50, 24, " FIND ", 11, 12);
  screen.ClearWindow();
  screen.SetTextColor(15);
  std::string text = UpperText(EditLine(state.console, 3, 1, static_cast<int>(find_text_width), ""));
  if (text.size() > find_text_width) text.resize(find_text_width);
  state.popups.ClosePopup();
  CursorOff(screen);
  if (state.log.current_qso > 1) {
    do {
      StepBack(state);
    } while (state.log.current_qso > 1 && !Matches(state.log.Current(), text));
  }
  FlushKeyboard(state.console.keyboard);
  SelectLogWindow(screen);
  ShowInsertModeCursor(state);
}

}  // namespace zk
