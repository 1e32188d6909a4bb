// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/contest/log_corrections.h"

#include "logger/contest/entry_screen.h"
#include "logger/contest/log_file.h"
#include "logger/contest/logger_state.h"
#include "logger/rules/mult_updates.h"
#include "logger/rules/rules_context.h"
#include "logger/rules/statistics.h"

namespace zk {
namespace {

// The file's record of contact n; nullptr when the file has none for it yet.
const QsoRecord* FileRecord(const LoggerState& state, int n) {
  const std::vector<QsoRecord>& records = state.log_file_records;
  return static_cast<std::size_t>(n) <= records.size() ? &records[static_cast<std::size_t>(n - 1)] : nullptr;
}

bool Differs(const LoggerState& state, int n) {
  const QsoRecord* on_disk = FileRecord(state, n);
  return on_disk == nullptr || *on_disk != state.log.Slot(n);
}

}  // namespace

std::vector<int> CorrectedContacts(const LoggerState& state) {
  std::vector<int> contacts;
  for (int n = 1; n < state.log.next_qso; ++n)
    if (Differs(state, n)) contacts.push_back(n);
  return contacts;
}

BandSet BandsOfCorrections(const LoggerState& state, const std::vector<int>& contacts) {
  BandSet bands{};
  for (int n : contacts) {
    bands[static_cast<std::size_t>(BandIndex(state.log.Slot(n).band.view()))] = true;
    if (const QsoRecord* on_disk = FileRecord(state, n))
      bands[static_cast<std::size_t>(BandIndex(on_disk->band.view()))] = true;
  }
  bands[0] = false;  // a band text of no band holds no multiplier
  return bands;
}

void RecountCorrections(LoggerState& state) {
  RecountMults(RulesFor(state), state.log.current_qso, BandsOfCorrections(state, CorrectedContacts(state)));
}

void WriteChangedRecords(LoggerState& state) {
  CellScreen& screen = state.console.screen;
  const QsoLog& log = state.log;
  // The log window shows contact current_qso on line entry_row.
  const int first_shown = log.current_qso - state.entry.entry_row + 1;
  const WindowState before = screen.SaveWindowState();
  SelectLogWindow(screen);
  for (int n : CorrectedContacts(state)) {
    WriteLogRecord(state, n);
    const int line = n - first_shown + 1;
    if (line >= 1 && line <= log_lines) DrawLogLine(screen, line, log.Slot(n));
  }
  screen.RestoreWindowState(before);
}

void WriteCorrections(LoggerState& state) {
  if (CorrectedContacts(state).empty()) return;
  RecountCorrections(state);
  WriteChangedRecords(state);
  ShowStatistics(RulesFor(state));
}

}  // namespace zk
