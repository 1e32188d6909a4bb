// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/contest/entry_loop.h"

#include <algorithm>
#include <string>

#include "common/widgets.h"
#include "logger/contest/commands.h"
#include "logger/contest/country_lookup.h"
#include "logger/contest/entry_editors.h"
#include "logger/contest/entry_screen.h"
#include "logger/contest/keyer_session.h"
#include "logger/contest/log_corrections.h"
#include "logger/contest/logger_state.h"
#include "logger/contest/message_keys.h"
#include "logger/contest/mult_updates.h"
#include "logger/contest/net_screen.h"
#include "logger/contest/quit.h"
#include "logger/contest/rig_screen.h"
#include "logger/contest/rules_context.h"
#include "logger/contest/statistics_panel.h"
#include "logger/contest/time_part.h"
#include "logger/contest/worked_before.h"
#include "logger/log/log_file.h"
#include "logger/rules/dupe_check.h"
#include "logger/rules/member_db.h"
#include "logger/rules/multipliers.h"

namespace zk {
namespace {

enum class Field { call, rs, rr, nrr, memb, logged };

// One-line notice window on a row of the information area, white on magenta.
void ShowEntryNotice(LoggerState& state, int x1, int x2, int row, const std::string& text) {
  CellScreen& screen = state.console.screen;
  const int x = screen.WhereX(), y = screen.WhereY();
  screen.SetWindow(x1, row, x2, row);
  screen.SetTextBackground(5);
  screen.SetTextColor(15);
  screen.ClearWindow();
  screen.Write(text.substr(0, static_cast<std::size_t>(x2 - x1 + 1)));
  SelectLogWindow(screen);
  screen.GotoCell(x, y);
}

void DrawEntryLine(LoggerState& state) {
  CellScreen& screen = state.console.screen;
  const int row = state.entry.entry_row;
  const QsoRecord& r = state.log.Current();
  DrawField(screen, row, log_column::qso_nr, 4, r.qso_nr.view());
  DrawField(screen, row, log_column::time_on, 4, r.time_on.view());
  DrawField(screen, row, log_column::band, 3, r.band.view());
  DrawField(screen, row, log_column::member_nr, 4, r.member_nr.view());
  DrawField(screen, row, log_column::rst_sent, 3, r.rst_sent.view());
  DrawField(screen, row, log_column::rst_rcvd, 3, r.rst_rcvd.view());
  DrawNumberField(screen, row, log_column::part, r.part);
}

bool HasDigit(std::string_view call) {
  return std::any_of(call.begin(), call.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The field state machine of the number fields; Field::call is the top of the loop.
Field RunNumberField(LoggerState& state, Field field) {
  QsoRecord& r = state.log.Current();
  CellScreen& screen = state.console.screen;
  const int row = state.entry.entry_row;
  int code = field_exit::none;
  switch (field) {
    case Field::rs:
      code = NumberEditor(state, log_column::rst_sent, 3, r.rst_sent, false);
      DrawField(screen, row, log_column::rst_sent, 3, r.rst_sent.view());
      break;
    case Field::rr:
      code = NumberEditor(state, log_column::rst_rcvd, 3, r.rst_rcvd, false);
      DrawField(screen, row, log_column::rst_rcvd, 3, r.rst_rcvd.view());
      break;
    case Field::nrr:
      code = NumberEditor(state, log_column::nr_rcvd, 4, r.nr_rcvd, true);
      r.nr_rcvd = PadSerial(r.nr_rcvd.view());
      DrawField(screen, row, log_column::nr_rcvd, 4, r.nr_rcvd.view());
      break;
    case Field::memb:
      code = NumberEditor(state, log_column::member_nr, 4, r.member_nr, true);
      DrawField(screen, row, log_column::member_nr, 4, r.member_nr.view());
      break;
    default: return field;
  }
  if (code == field_exit::cancelled) return Field::call;
  if (code == field_exit::quit) {
    QuitProgram(state);
    return field == Field::memb ? Field::nrr : field;
  }
  struct Moves {
    Field enter, tab, space, moved;
  };
  const Moves moves = field == Field::rs    ? Moves{Field::rr, Field::call, Field::rr, Field::rs}
                      : field == Field::rr  ? Moves{Field::nrr, Field::rs, Field::nrr, Field::rs}
                      : field == Field::nrr ? Moves{Field::logged, Field::rr, Field::memb, Field::nrr}
                                            : Moves{Field::logged, Field::nrr, Field::call, Field::memb};
  switch (code) {
    case field_exit::enter: return moves.enter;
    case field_exit::tab: return moves.tab;
    case field_exit::space: return moves.space;
    case field_exit::moved: return moves.moved;
    default: return field;
  }
}

}  // namespace

void WarnCallWithoutDigit(LoggerState& state) {
  ShowEntryNotice(state, 19, 46, 21, " call require a digit...");
  UnknownPrefixBeep(state);
}

void ShowNewMultNotice(LoggerState& state) {
  const QsoRecord& r = state.log.Current();
  ShowEntryNotice(state, 18, 41 + static_cast<int>(r.mult.size()), 20,
             "   " + r.mult.str() + "new multipl. on " + r.band.str());
}

void ShowLogFullNotice(LoggerState& state) {
  ShowEntryNotice(state, 19, 60, 21, " log full: " + std::to_string(state.log.log_capacity) + " contacts, not logged...");
  UnknownPrefixBeep(state);
}

bool ProcessCall(LoggerState& state) {
  CellScreen& screen = state.console.screen;
  QsoLog& log = state.log;
  QsoRecord& r = log.Current();
  const int row = state.entry.entry_row;

  const bool was_command = RunCommand(state, r.call.view()) || TuneRigFromCall(state, r.call.view());
  DrawField(screen, row, log_column::member_nr, 4, r.member_nr.view());
  DrawField(screen, row, log_column::band, 3, r.band.view());
  if (was_command) {
    // A command typed over a logged contact's call must not cost that contact its call.
    r.call = log.IsNewContact() ? std::string() : state.entry.call_before_edit;
    DrawField(screen, row, log_column::call, 14, r.call.view());
    return false;
  }

  if (!HasDigit(r.call.view())) WarnCallWithoutDigit(state);
  ResolvePrefix(state, log.current_qso, true, r.mult, r.points);
  if (log.IsNewContact()) {
    CheckNewMultPerBand(state.rules.mults, r.mult.view());
    if (state.rules.station.on) ClearHeldBands(state.rules.station, state.rules.mults, r.mult.view());
    r.band = band_texts[static_cast<std::size_t>(log.current_band)];
  }
  // The first contact has nothing to be checked against, unless other computers logged before it.
  if (log.current_qso > 1 || !state.rules.station.others.empty()) {
    state.entry.dupe_flag = CheckDupe(RulesFor(state), r.call.view(), r.band.view(), log.current_part);
    MemberDb& members = state.rules.members;
    if (!state.entry.dupe_flag && members.dbase_on && !r.call.empty()) {
      LookupMember(members, log, r.call.view());
      DrawField(screen, row, log_column::member_nr, 4, r.member_nr.view());
    }
    if (state.entry.dupe_flag) r.points = 0;
    DrawNumberField(screen, row, log_column::points, r.points);
    // The contact keeps its country while it is new in this log, so that this
    // log's lists stay whole; with the shared log a country another computer
    // holds on the band is no news.
    const bool new_mult = IsNewMult(state.rules.mults, log, state.prefixes, log.current_qso, false);
    if (new_mult && !OthersHold(state.rules.station, BandIndex(r.band.view()), r.mult.view())) {
      ShowNewMultNotice(state);
    } else if (!new_mult && log.IsNewContact()) {
      r.mult = "";
    }
  }
  return true;
}

void LogContact(LoggerState& state) {
  CellScreen& screen = state.console.screen;
  QsoLog& log = state.log;
  EntryState& entry = state.entry;
  QsoRecord& r = log.Current();
  const int row = entry.entry_row;
  const bool new_contact = log.IsNewContact();
  const std::size_t band = static_cast<std::size_t>(log.current_band);

  // The contact as the log keeps it: its number, and a new one's time and band.
  r.qso_nr = QsoNumberText(log.current_qso);
  if (new_contact) {
    r.time_on = UtcTimeText(state.console.clock);
    r.qso_date = UtcDateText(state.console.clock);
    r.band = band_texts[band];
  }

  // The rules: the member number learned, the band's count and points, the
  // multiplier. Learned only when the table does not know this very call: the
  // last look-up may have been of another call (a duplicate and contact 1 get none).
  MemberDb& members = state.rules.members;
  if (members.dbase_on && !r.member_nr.empty() && !MemberNumberOf(members, r.call.view()))
    LearnMember(members, r.call.view(), r.member_nr.view());
  bool new_mult = false;
  if (new_contact) {
    log.band_points[band] += r.points;
    ++log.band_qso_count[band];
    new_mult = IsNewMult(state.rules.mults, log, state.prefixes, log.current_qso, true);
    if (!new_mult) r.mult = "";
  } else {
    // The bands the contact left and joined are rebuilt (this redraws the
    // entry line's multiplier).
    RecountCorrections(state);
  }

  // The log: the record written and flushed, with its frequency; for a logged
  // contact every record that changed with it (another contact may take a
  // multiplier over), redrawn where the log window shows it.
  if (new_contact) {
    NoteContactFrequency(state, log.current_qso);
    WriteLogRecord(state.files, state.stored, log, state.frequencies, log.current_qso);
    ShareWritten(state, log.current_qso);
  } else {
    WriteChangedRecords(state);
  }

  // The screen: the entry line as logged, the keyer's thank-you, the panel.
  DrawField(screen, row, log_column::qso_nr, 4, r.qso_nr.view());
  if (new_contact) DrawField(screen, row, log_column::time_on, 4, r.time_on.view());
  DrawField(screen, row, log_column::member_nr, 4, r.member_nr.view());
  // Only the six columns of mult are written: column 58 holds the part.
  if (new_contact && new_mult) {
    screen.PutText(log_column::mult, row, r.mult.view(), screen.TextAttr());
  } else if (new_contact) {
    screen.PutRun(log_column::mult, row, 6, ' ', screen.TextAttr());
  }
  DrawNumberField(screen, row, log_column::points, r.points);
  screen.GotoCell(log_column::points + 1, row);
  screen.NewLine();
  SendAfterLogging(state, r);
  log.current_qso += 1;
  log.next_qso = std::max(log.next_qso, log.current_qso);
  // Drawn once the counters have moved on, so the panel's contact count holds this contact.
  ShowStatistics(RulesFor(state));
  entry.entry_row = std::min(entry.entry_row + 1, log_lines);
  entry.call_sent = false;
  entry.call_corrected = false;
  entry.dupe_flag = false;
  entry.log_and_tu = false;
}

void EntryStep(LoggerState& state) {
  QsoLog& log = state.log;
  CellScreen& screen = state.console.screen;
  // A contact the entry line changed or left reaches the disk before anything else.
  WriteCorrections(state);
  SelectLogWindow(screen);
  ShowKeyerMessages(state);
  if (log.IsNewContact()) StartContact(log);
  DrawEntryLine(state);
  UpdateEntryContact(state);
  const int code = CallEditor(state);
  QsoRecord& r = log.Current();
  if (code != field_exit::quit && r.call.empty()) return;
  DrawField(screen, state.entry.entry_row, log_column::call, 14, r.call.view());
  if (code != field_exit::enter && code != field_exit::tab && code != field_exit::space) {
    if (code == field_exit::partial_search) {
      ShowPartialCallList(RulesFor(state), r.call.view());
    } else if (code == field_exit::quit) {
      QuitProgram(state);
    }
    return;
  }
  if (!ProcessCall(state)) return;
  Field field = code == field_exit::enter ? Field::rs : code == field_exit::tab ? Field::rr : Field::nrr;
  while (field != Field::call) {
    if (field == Field::logged) {
      if (log.current_qso > log.log_capacity) {
        // A full log takes nothing more; the contact stays on the entry line.
        ShowLogFullNotice(state);
        field = Field::nrr;
        continue;
      }
      LogContact(state);
      return;
    }
    field = RunNumberField(state, field);
    WriteCorrections(state);
  }
}

void RunEntryLoop(LoggerState& state) {
  ShowInsertModeCursor(state);
  for (;;) EntryStep(state);
}

}  // namespace zk
