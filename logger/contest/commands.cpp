// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/contest/commands.h"

#include <algorithm>
#include <array>

#include "common/text_utils.h"
#include "common/widgets.h"
#include "logger/contest/entry_editors.h"
#include "logger/contest/entry_screen.h"
#include "logger/contest/help_text.h"
#include "logger/contest/logger_state.h"
#include "logger/contest/net_screen.h"
#include "logger/contest/print_dialog.h"
#include "logger/contest/quit.h"
#include "logger/contest/rate_chart.h"
#include "logger/contest/rules_context.h"
#include "logger/contest/time_part.h"
#include "logger/contest/worked_before.h"
#include "logger/exports/adif_file.h"
#include "logger/exports/cabrillo_file.h"
#include "logger/exports/result_file.h"
#include "logger/keyer/keying_ports.h"
#include "logger/keyer/winkeyer_port.h"
#include "logger/rules/dupe_check.h"
#include "logger/rules/rate_histogram.h"
#include "logger/rules/report_print.h"
#include "logger/rules/score.h"

namespace zk {
namespace {

constexpr int notice_row = 20;
constexpr std::size_t port_field_width = 8;

std::string ContestName(const LoggerState& state) { return state.files.contest_name.str(); }

// With the shared log the exports write the whole station's log.
void ExportAdifCommand(LoggerState& state, std::string_view) {
  if (state.net.on) {
    ExportStationAdif(StationLog(state), state.params, ContestName(state), state.console.clock.Now());
  } else {
    ExportAdif(state.log, state.frequencies, state.params, ContestName(state), state.console.clock.Now());
  }
  ShowNotice(state.console.screen, notice_row, "Conversion ready -> " + ContestName(state) + ".ADI !");
}

// The notice names the QSO lines whose characters had to be replaced.
std::string CabrilloNotice(std::string_view contest_name, int contacts_replaced) {
  const std::string file = std::string(contest_name) + ".CBR !";
  if (contacts_replaced == 0) return "Conversion ready -> " + file;
  return file + " " + std::to_string(contacts_replaced) + " QSO with '" + replacement_char + "'";
}

void CabrilloCommand(LoggerState& state, std::string_view) {
  const MultLists& mults = state.rules.mults;
  const std::int64_t score = std::int64_t{mults.total_mults} * mults.total_points;
  const int replaced = state.net.on ? WriteStationCabrillo(StationLog(state), state.params, score, ContestName(state))
                                    : WriteCabrillo(state.log, state.frequencies, state.params, score, ContestName(state));
  ShowNotice(state.console.screen, notice_row, CabrilloNotice(ContestName(state), replaced));
}

void ResultFileCommand(LoggerState& state, std::string_view) {
  WriteResultFile(state.log, ContestName(state));
  ShowNotice(state.console.screen, notice_row, "Conversion ready   -> " + ContestName(state) + ".RES !");
}

void HelpCommand(LoggerState& state, std::string_view) {
  ShowHelp(state);
  state.console.screen.SetTextBackground(2);
}

void MemoryCommand(LoggerState& state, std::string_view) {
  ShowBottomMessage(state.console.screen, 38, MemoryText(state.log.log_capacity, state.log.next_qso));
}

// Writes one value into the status header, then gives the log window back.
void WriteHeaderValue(CellScreen& screen, int x, int y, std::string_view text) {
  SelectHeaderArea(screen);
  screen.GotoCell(x, y);
  screen.Write(text);
  SelectLogWindow(screen);
}

void PrintLogCommand(LoggerState& state, std::string_view) {
  const ContestParams& p = state.params;
  const StationData station{p.own_call.str(),         p.own_member_nr.str(),    p.operator_name.str(),
                            p.home_address.str(),     p.portable_address.str(), p.category.str()};
  // The print-out is this computer's own log: with the shared log its
  // summary counts the own contacts, not the station's as the panel does.
  MultLists own = state.rules.mults;
  if (state.net.on) {
    const ScoreFigures figures = ScoreOf(state.log, own);
    own.total_mults = static_cast<std::int32_t>(figures.total_mults);
    own.total_points = static_cast<std::int32_t>(figures.total_points);
  }
  PrintLog(state.console, state.popups, PrintoutSource{state.log, station, own}, ContestName(state));
  ShowNotice(state.console.screen, notice_row, "Contest log   OK -> " + ContestName(state) + ".FIL !");
}

void MultCommand(LoggerState& state, std::string_view) {
  std::vector<std::string> entries;
  const auto band = static_cast<std::size_t>(state.log.current_band);
  for (const ShortText<6>& m : state.rules.mults.band_mults[band]) {
    if (m.empty()) break;
    entries.push_back(m.str());
  }
  // With the shared log, the countries the other computers hold on the band besides.
  for (const std::string& held : state.rules.station.held[band])
    if (std::find(entries.begin(), entries.end(), held) == entries.end()) entries.push_back(held);
  ShowMultList(state.console, entries);
}

void DbaseCommand(LoggerState& state, std::string_view) {
  MemberDb& members = state.rules.members;
  members.dbase_on = !members.dbase_on;
  CellScreen& screen = state.console.screen;
  // The figure stands in the statistics panel, in the panel's own colours.
  screen.SetWindow(62, 2, 80, 23);
  screen.SetTextAttr(0x3F);
  screen.GotoCell(14, 15);
  std::string shown = " OFF";
  if (members.dbase_on) {
    shown = std::to_string(members.member_count());
    if (shown.size() < 4) shown.insert(0, 4 - shown.size(), ' ');
  }
  screen.Write(shown);
  SelectLogWindow(screen);
}

// The super-check-partial matches off or on; a word only while a list is
// loaded. The information area is cleared, so that no list of the other
// state stays standing.
void ScpCommand(LoggerState& state, std::string_view) {
  state.scp.on = !state.scp.on;
  ShowCallCompletions(RulesFor(state), "");
  ShowBottomMessage(state.console.screen, 37, state.scp.on ? "SCP ON" : "SCP OFF");
}

bool ScpLoaded(const LoggerState& state) { return state.scp.Loaded(); }
bool NetOn(const LoggerState& state) { return state.net.on; }

// A port command that took its port: the header shows that port from now on,
// also when it is drawn whole again.
void SetPortName(LoggerState& state, const std::string& shown) {
  if (!shown.empty()) state.port_name = shown;
}

struct CommandRow {
  std::string_view word;
  CommandMatch match;
  void (*run)(LoggerState&, std::string_view text);
  bool (*available)(const LoggerState&) = nullptr;  // null: always a command
};

const std::array command_table = {
    CommandRow{"QUIT", CommandMatch::exact, [](LoggerState& s, std::string_view) { QuitProgram(s); }},
    CommandRow{"TIME", CommandMatch::exact, [](LoggerState& s, std::string_view) { TimeDatePartWindow(s); }},
    CommandRow{"QSO/H", CommandMatch::exact,
               [](LoggerState& s, std::string_view) { ShowRateHistogram(s.console, s.popups, s.log); }},
    CommandRow{"ADIF", CommandMatch::exact, ExportAdifCommand},
    CommandRow{"MULT", CommandMatch::exact, MultCommand},
    CommandRow{"CQCQ", CommandMatch::prefix,
               [](LoggerState& s, std::string_view t) { LoopCommand(s.keyer, s.console.screen, t); }},
    CommandRow{"COM", CommandMatch::first_three,
               [](LoggerState& s, std::string_view t) { SetPortName(s, PortCommand(s.keyer, s.console.screen, t, true)); }},
    CommandRow{"LPT", CommandMatch::first_three,
               [](LoggerState& s, std::string_view t) { SetPortName(s, PortCommand(s.keyer, s.console.screen, t, false)); }},
    CommandRow{"RTS", CommandMatch::exact,
               [](LoggerState& s, std::string_view) { RtsCommand(s.keyer, s.console.screen); }},
    CommandRow{"ABBREV", CommandMatch::exact,
               [](LoggerState& s, std::string_view) { AbbreviationCommand(s.keyer, s.console.screen); }},
    CommandRow{"SOUND", CommandMatch::prefix,
               [](LoggerState& s, std::string_view t) { SoundCommand(s.keyer, s.console.screen, t); }},
    CommandRow{"QRQ", CommandMatch::prefix,
               [](LoggerState& s, std::string_view t) { AccelerationCommand(s.keyer, s.console.screen, t); }},
    CommandRow{"HELP", CommandMatch::exact, HelpCommand},
    CommandRow{"PRINTLOG", CommandMatch::exact, PrintLogCommand},
    CommandRow{"DBASE", CommandMatch::exact, DbaseCommand},
    CommandRow{"LOG/RES", CommandMatch::exact, ResultFileCommand},
    CommandRow{"MEM", CommandMatch::exact, MemoryCommand},
    CommandRow{"CABRILLO", CommandMatch::exact, CabrilloCommand},
    CommandRow{"SCP", CommandMatch::exact, ScpCommand, ScpLoaded},
    CommandRow{"NET", CommandMatch::exact, [](LoggerState& s, std::string_view) { ShowNetList(s); }, NetOn},
};

int MultSortKey(std::string_view entry) {
  const auto code = [&](std::size_t i) {
    const unsigned char c = i < entry.size() ? static_cast<unsigned char>(entry[i]) : ' ';
    return c == ' ' ? 47 : static_cast<int>(c);
  };
  return code(0) * 100 + code(1);
}

}  // namespace

bool MatchesCommand(std::string_view text, std::string_view word, CommandMatch match) {
  switch (match) {
    case CommandMatch::exact: return text == word;
    case CommandMatch::prefix: return text.starts_with(word);
    case CommandMatch::first_three: return text.size() >= 3 && text.substr(0, 3) == word.substr(0, 3);
  }
  return false;
}

std::optional<int> NumberAt(std::string_view text, int from, int count) {
  const std::size_t start = static_cast<std::size_t>(from - 1);
  if (start >= text.size()) return std::nullopt;
  const std::string_view part = text.substr(start, static_cast<std::size_t>(count));
  int n = 0;
  for (char c : part) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

std::int32_t LoopIntervalFor(std::string_view text) {
  const std::optional<int> seconds = NumberAt(text, 5, 2);
  return seconds && *seconds > 0 ? *seconds * 18 : 60;
}

std::string LoopHeaderText(bool on, std::int32_t interval_ticks) {
  if (!on) return "OFF       ";
  return "ON " + std::to_string((interval_ticks + 9) / 18) + " sec.";
}

std::string SidetoneHeaderText(bool on, int frequency) {
  return on ? std::to_string(frequency) + " Hz  " : "OFF      ";
}

std::uint8_t AccelerationAfter(std::string_view text, std::uint8_t acceleration, std::uint8_t speed) {
  int a = acceleration;
  if (const std::optional<int> typed = NumberAt(text, 4, 2)) a = *typed & 0xFF;
  if (speed + a > 60) a = 60 - speed;
  return static_cast<std::uint8_t>(std::max(a, 0));
}

std::string MemoryText(int log_capacity, int next_qso) {
  return "  Memory available for " + std::to_string(log_capacity - next_qso + 1) + " QSO\x60s";
}

std::vector<std::string> MultListOrder(const std::vector<std::string>& entries) {
  std::vector<std::string> sorted = entries;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const std::string& a, const std::string& b) { return MultSortKey(a) < MultSortKey(b); });
  return sorted;
}

void ShowMultList(Console& console, const std::vector<std::string>& entries) {
  CellScreen& screen = console.screen;
  screen.SetTextBackground(2);
  screen.SetWindow(1, 20, 60, 25);
  screen.ClearWindow();
  screen.SetTextColor(15);
  int counter = 1;
  for (const std::string& entry : MultListOrder(entries)) {
    if (counter == 53) {
      counter = 1;
      screen.Write(" --> ");
      ReadKeyCode(console.keyboard);
      screen.Write(" " + entry + " ");
    } else {
      screen.Write(entry);
      ++counter;
    }
  }
  screen.Write(" (" + std::to_string(entries.size()) + ")");
  FlushKeyboard(console.keyboard);
  SelectLogWindow(screen);
}

void ShowBottomMessage(CellScreen& screen, int last_column, std::string_view text) {
  screen.SetWindow(3, 25, last_column, 25);
  screen.SetTextBackground(6);
  screen.SetTextColor(15);
  screen.ClearWindow();
  screen.Write(text.substr(0, static_cast<std::size_t>(last_column - 2)));
  SelectLogWindow(screen);
}

void ShowNotice(CellScreen& screen, int row, std::string_view text) {
  const std::string shown = UpperText(text.substr(0, 35));
  const int x = screen.WhereX(), y = screen.WhereY();
  screen.SetWindow(14, row, 15 + static_cast<int>(shown.size()), row);
  screen.SetTextBackground(5);
  screen.SetTextColor(15);
  screen.ClearWindow();
  screen.Write(" " + shown);
  SelectLogWindow(screen);
  screen.GotoCell(x, y);
}

void LoopCommand(KeyerState& keyer, CellScreen& screen, std::string_view text) {
  LoopState& loop = keyer.keyer.loop;
  std::string shown;
  {
    TickGuard guard(keyer.tick_lock);
    loop.on = !loop.on;
    loop.interval = LoopIntervalFor(text);
    loop.counter = loop.interval - 5;
    if (loop.on) loop.suspended = false;
    shown = LoopHeaderText(loop.on, loop.interval);
  }
  WriteHeaderValue(screen, 46, 8, shown);
}

std::string PortCommand(KeyerState& keyer, CellScreen& screen, std::string_view text, bool com) {
  const int count = com ? keyer.port_tables.com_count : keyer.port_tables.lpt_count;
  const std::string digit = text.size() > 3 ? std::string(1, text[3]) : "";
  // Only a port the machine has is selected: a missing digit, or one such as
  // 0 or '/', would leave a driver keying the wrong register. A refused
  // command touches no line, so keying goes on undisturbed.
  if (digit.empty() || digit[0] < '1' || digit[0] > '0' + count) {
    ShowBottomMessage(screen, 37, std::string(com ? "  No COM" : "  No LPT") + digit + "on this machine...");
    return "";
  }
  if (com) ChangeToCom(keyer, digit[0] - '0');
  else ChangeToLpt(keyer, digit[0] - '0');
  // The port field is eight columns wide ("COM1" and four blanks, or "COM1
  // WK2" for a Winkeyer); the blanks clear what a longer text such as
  // "DISABLED" or "COM1X" left there.
  const std::string name = std::string(text) + WinkeyerLabel(keyer);
  std::string shown = name;
  if (shown.size() < port_field_width) shown.resize(port_field_width, ' ');
  WriteHeaderValue(screen, 19, 7, shown);
  return name;
}

void RtsCommand(KeyerState& keyer, CellScreen& screen) {
  const std::string shown = ToggleRts(keyer);
  if (!shown.empty()) WriteHeaderValue(screen, 46, 4, shown);
}

void AbbreviationCommand(KeyerState& keyer, CellScreen& screen) {
  bool on = false;
  {
    TickGuard guard(keyer.tick_lock);
    keyer.keyer.abbreviation = !keyer.keyer.abbreviation;
    on = keyer.keyer.abbreviation;
  }
  WriteHeaderValue(screen, 46, 7, on ? "ON " : "OFF");
}

void SoundCommand(KeyerState& keyer, CellScreen& screen, std::string_view text) {
  Sidetone& tone = keyer.keyer.sidetone;
  std::string shown;
  {
    TickGuard guard(keyer.tick_lock);
    if (text == "SOUND") {
      tone.on = !tone.on;
    } else {
      if (const std::optional<int> hz = NumberAt(text, 6, 3)) tone.frequency = static_cast<std::uint16_t>(*hz);
      tone.on = true;
    }
    shown = SidetoneHeaderText(tone.on, tone.frequency);
  }
  FlushKeying(keyer);
  WriteHeaderValue(screen, 46, 5, shown);
}

void AccelerationCommand(KeyerState& keyer, CellScreen& screen, std::string_view text) {
  TimingSettings& settings = keyer.keyer.settings;
  int a = 0;
  {
    TickGuard guard(keyer.tick_lock);
    settings.acceleration = AccelerationAfter(text, settings.acceleration, settings.speed);
    a = settings.acceleration;
  }
  WriteHeaderValue(screen, 19, 6, std::to_string(a) + " WPM   ");
}

bool RunCommand(LoggerState& state, std::string_view text) {
  bool handled = false;
  for (const CommandRow& row : command_table) {
    if (!MatchesCommand(text, row.word, row.match)) continue;
    if (row.available && !row.available(state)) continue;
    row.run(state, text);
    handled = true;
  }
  return handled;
}

bool IsCommandWord(std::string_view text) {
  for (const CommandRow& row : command_table)
    if (MatchesCommand(text, row.word, row.match)) return true;
  return false;
}

void ShowHelp(LoggerState& state) {
  ShowHelpText(state.console, state.popups, HelpLines(state.scp.Loaded()));
  ShowInsertModeCursor(state);
}

}  // namespace zk
