// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/contest/quit.h"

#include "common/popups.h"
#include "common/widgets.h"
#include "logger/contest/entry_screen.h"
#include "logger/contest/keyer_session.h"
#include "logger/contest/logger_state.h"
#include "logger/log/log_file.h"
#include "logger/log/notebook_file.h"
#include "logger/rules/member_db.h"
#include "platform/core/exit_codes.h"

namespace zk {

void SaveContest(LoggerState& state) {
  WriteParamFile(state.params, state.files.par_name);
  SaveWholeLog(state.files, state.stored, state.log);
  SaveMemberDb(state.rules.members);
  if (state.notebook.changed) WriteNotebookFile(state.notebook, state.files.not_name);
}

void QuitConfirmed(LoggerState& state) {
  // With CW the port is released with its key up; then the ticks stop.
  StopKeyer(state);
  CellScreen& screen = state.console.screen;
  screen.SetWindow(1, 1, screen_cols, screen_rows);
  screen.SetTextAttr(0x07);
  screen.ClearWindow();
  if (state.contest_open) SaveContest(state);
  throw ProgramExit{exit_orderly, ""};
}

void QuitProgram(LoggerState& state) {
  CellScreen& screen = state.console.screen;
  state.popups.OpenPopup(18, 22, 45, 24, " QUIT ", 12, 14);
  screen.ClearWindow();
  screen.PutText(2, 1, "  Are you sure ?  (Y/N) ", screen.TextAttr());
  screen.GotoCell(21, 1);
  const KeyCode key = ReadKeyCode(state.console.keyboard);
  state.popups.ClosePopup();
  if (key == 'Y' || key == 'y' || key == key_enter) QuitConfirmed(state);
  SelectLogWindow(screen);
  screen.PutRun(log_column::call, state.entry.entry_row, 14, ' ', screen.TextAttr());
  screen.GotoCell(log_column::call, state.entry.entry_row);
}

}  // namespace zk
