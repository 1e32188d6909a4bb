// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/contest/log_corrections.h"

#include "logger/contest/entry_screen.h"
#include "logger/contest/logger_state.h"
#include "logger/contest/mult_updates.h"
#include "logger/contest/net_screen.h"
#include "logger/contest/rules_context.h"
#include "logger/contest/statistics_panel.h"
#include "logger/log/log_file.h"
#include "logger/rules/multipliers.h"

namespace zk {

void RecountCorrections(LoggerState& state) {
  const BandSet bands = BandsOfCorrections(state.log, state.stored, CorrectedContacts(state.stored, state.log));
  RecountMults(RulesFor(state), state.log.current_qso, bands);
}

void WriteChangedRecords(LoggerState& state) {
  CellScreen& screen = state.console.screen;
  const QsoLog& log = state.log;
  // The log window shows contact current_qso on line entry_row.
  const int first_shown = log.current_qso - state.entry.entry_row + 1;
  const WindowState before = screen.SaveWindowState();
  SelectLogWindow(screen);
  for (int n : CorrectedContacts(state.stored, log)) {
    WriteLogRecord(state.files, state.stored, log, state.frequencies, n);
    ShareWritten(state, n);
    const int line = n - first_shown + 1;
    if (line >= 1 && line <= log_lines) DrawLogLine(screen, line, log.Slot(n));
  }
  screen.RestoreWindowState(before);
}

void WriteCorrections(LoggerState& state) {
  if (CorrectedContacts(state.stored, state.log).empty()) return;
  RecountCorrections(state);
  WriteChangedRecords(state);
  ShowStatistics(RulesFor(state));
}

}  // namespace zk
