// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/contest/startup.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "common/popups.h"
#include "common/text_utils.h"
#include "common/widgets.h"
#include "logger/contest/commands.h"
#include "logger/contest/contest_form.h"
#include "logger/contest/country_lookup.h"
#include "logger/contest/entry_screen.h"
#include "logger/contest/info_area.h"
#include "logger/contest/keyer_session.h"
#include "logger/contest/logger_state.h"
#include "logger/contest/net_screen.h"
#include "logger/contest/rules_context.h"
#include "logger/contest/setup_picker.h"
#include "logger/contest/statistics_panel.h"
#include "logger/contest/time_part.h"
#include "logger/contest/worked_before.h"
#include "logger/log/frequency_file.h"
#include "logger/log/log_file.h"
#include "logger/rules/dupe_check.h"
#include "logger/rules/member_db.h"
#include "logger/rules/multipliers.h"
#include "logger/scp/scp_file.h"
#include "platform/core/exit_codes.h"
#include "platform/core/fatal.h"
#include "platform/core/file_names.h"
#include "platform/linux/files.h"
#include "platform/linux/held_files.h"

namespace zk {
namespace {

constexpr int notebook_slots = 350;
constexpr int notebook_record_size = 40;
constexpr int member_entry_bytes = 18;
constexpr int names_per_line = 5;
constexpr int max_listing_lines = 11;
constexpr std::string_view name_rule_refused = " ()*+,./:;<=>?[\\]";

void WriteFreeSpaceLine(CellScreen& screen, int line) {
  std::string kb = std::to_string(FreeSpace() / 1000);
  if (kb.size() < 8) kb.insert(0, 8 - kb.size(), ' ');
  screen.PutText(2, line, kb + " kB free", 0x0C);
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine c;
  for (const std::string& a : args)
    if (UpperText(a) == cw_parameter) c.cw_enabled = true;
  if (args.empty()) return c;
  const std::string& first = args[0];
  const std::string name = UpperText(first);
  // A longer name is never cut: cut, a new year's name would open last year's contest.
  if (first.find('/') != std::string::npos || !IsPlainFileName(name))
    c.refusal = "Contest name refused, it must name files of the current folder: " + PrintableText(first);
  else if (name.size() > max_contest_name_length)
    c.refusal = "Contest name refused, it is longer than " + std::to_string(max_contest_name_length) +
                " characters: " + PrintableText(first);
  c.contest_name = name.substr(0, max_contest_name_length);
  return c;
}

std::string MissingCountryFileText() {
  return std::string(missing_country_file_line) + "\n" + std::string(country_file_hint_line);
}

bool PassesNameRule(std::string_view name) {
  if (name.empty()) return false;
  return name.find_first_of(name_rule_refused) == std::string_view::npos && IsPlainFileName(name);
}

int MemberCapacityFor(std::uint64_t free_bytes, int log_capacity) {
  const std::uint64_t used =
      static_cast<std::uint64_t>(log_capacity) * qso_record_size + notebook_slots * notebook_record_size;
  const std::uint64_t left = free_bytes > used ? free_bytes - used : 0;
  return static_cast<int>(std::min<std::uint64_t>(left / member_entry_bytes, max_member_capacity));
}

int ShowArchiveListing(LoggerState& state, std::string_view pattern) {
  CellScreen& screen = state.console.screen;
  const std::vector<std::string> names = ListFiles(pattern);
  const int count = static_cast<int>(names.size());
  const int lines = std::min((count + names_per_line - 1) / names_per_line, max_listing_lines);
  state.popups.OpenPopup(5, 3, 73, 3 + lines + 2, " ARCHIVED CONTEST FILES ", 11, 10);
  screen.ClearWindow();
  int line = 1, slot = 0;
  for (const std::string& name : names) {
    if (name.empty() || name[0] == '.') continue;
    // A page holds the lines the window has; the next names follow after a key.
    if (line > lines) {
      WriteFreeSpaceLine(screen, lines + 1);
      ReadKeyCode(state.console.keyboard);
      screen.ClearWindow();
      line = 1;
    }
    // A long Linux name would run into the next slot: each keeps its 13 columns.
    const std::string shown = name.substr(0, std::min<std::size_t>(name.find('.'), 13));
    screen.PutText(3 + 14 * slot, line, shown, 0x0E);
    if (++slot == names_per_line) {
      slot = 0;
      ++line;
    }
  }
  WriteFreeSpaceLine(screen, lines + 1);
  return 3 + lines + 3;
}

std::optional<std::string> PromptContestName(LoggerState& state) {
  CellScreen& screen = state.console.screen;
  screen.NewLine();
  const int row = ShowArchiveListing(state, "*.PAR");
  const WindowState listing = screen.SaveWindowState();
  screen.SetWindow(1, 1, screen_cols, screen_rows);
  const std::string prompt = "Enter file name (max. 8 char) : ";
  std::optional<std::string> name;
  do {
    screen.PutText(5, row, prompt, screen.TextAttr());
    const auto line = EditLineOrLeave(state.console, 5 + static_cast<int>(prompt.size()), row, 40, "");
    if (!line) {
      name.reset();
      break;
    }
    name = line->substr(0, std::min(line->size(), max_contest_name_length));
  } while (!PassesNameRule(*name));
  screen.RestoreWindowState(listing);
  state.popups.ClosePopup();
  return name;
}

void SetContestName(LoggerState& state, std::string_view name) { state.files = ContestFilesFor(name); }

std::string FrequencyFileRefusal(const ContestFiles& files) {
  return files.frq_name + " is no regular file: no frequencies are kept. ";
}

std::string HoldContestFiles(std::string_view contest_name) {
  const ContestFiles f = ContestFilesFor(contest_name);
  return HoldFiles({f.par_name, f.log_name, f.not_name, f.frq_name, f.net_name, std::string(member_file_name)});
}

void StartLogger(LoggerState& state, const CommandLine& command_line, std::uint64_t free_bytes) {
  CellScreen& screen = state.console.screen;
  if (!command_line.refusal.empty()) throw ProgramExit{exit_usage, command_line.refusal};
  state.popups.InitPopups();
  // The free user vector of the fast tick is found here on a PC; the keyer's ticker needs none.
  RestoreClockOffset(state.console.clock);
  InitLog(state.log, LogCapacityFor(free_bytes));
  screen.SetWindow(1, 1, screen_cols, screen_rows);
  screen.SetTextAttr(0x07);
  screen.ClearWindow();
  state.ports = DiscoverPorts();
  ApplyUserPortSettings(state);
  state.member_capacity = MemberCapacityFor(free_bytes, state.log.log_capacity);
  ResetMults(state.rules.mults, state.log);

  if (!FileExists(country_file_name)) throw ProgramExit{exit_failure, MissingCountryFileText()};
  LoadCountryFile(state);
  LoadScp(state.scp, std::getenv("ZK_SCP"));
  screen.SetTextAttr(0x07);
  screen.ClearWindow();

  // Leaving the prompt ends the program before any file of a contest is touched.
  const std::optional<std::string> name =
      command_line.contest_name ? command_line.contest_name : PromptContestName(state);
  if (!name) throw ProgramExit{exit_orderly, ""};
  SetContestName(state, *name);
  // Before any file of the contest is written.
  if (const std::string refusal = HoldContestFiles(*name); !refusal.empty()) throw ProgramExit{exit_failure, refusal};
  state.cw_enabled = command_line.cw_enabled;

  if (!FileExists(state.files.par_name) && RunNewContestForm(state) == FormResult::escaped)
    throw ProgramExit{exit_orderly, ""};
  screen.SetWindow(1, 1, screen_cols, screen_rows);
  screen.SetTextAttr(0x07);
  screen.ClearWindow();
  DrawEntryFixedParts(screen);

  ReadParamFile(state.params, state.files.par_name, state.ports);
  if (FileExists(state.files.log_name)) {
    if (const std::string notice = ReadLogBack(state.files, state.stored, state.log); !notice.empty())
      ShowErrorBox(state.console, state.popups, notice);
    for (int k = 1; k < state.log.next_qso; ++k) IsNewMult(state.rules.mults, state.log, state.prefixes, k, true);
    ShowLogEnd(state);
  }
  state.stored.keep_frequencies = state.rig.on;
  // Something else under the file's name: said once, and no frequency is kept.
  if (state.rig.on && NamesNoRegularFile(state.files.frq_name)) {
    state.stored.keep_frequencies = false;
    ShowErrorBox(state.console, state.popups, FrequencyFileRefusal(state.files));
  }
  state.frequencies = LoadContactFrequencies(state.files, state.stored, state.log);
  // With the shared log: NAME.NET, and the station's view for the panels below.
  OpenSharedLog(state);
  // A log that cannot be written is found now, not at the first contact.
  WriteAt(state.files.log_name, 0, "");
  state.contest_open = true;

  LoadNotebook(state.notebook, state.files.not_name);
  LoadDefaultSetup(state);
  LoadMemberDb(state.rules.members, state.member_capacity);
  // The ticks (the fast one with the Morse sender only with the hidden
  // parameter), then the driver and the name of the contest's port.
  StartKeyer(state);
  DrawStatusHeader(screen, HeaderValuesOf(state));
  ShowStatistics(RulesFor(state));
  ShowHelp(state);
  // An empty call lays out the worked-before panel's band lines.
  CheckDupe(RulesFor(state), "", "", 1);
  if (!state.scp.notice.empty()) ShowNotice(screen, 20, state.scp.notice);
  if (!state.scp.setting_problem.empty()) {
    BottomNotice told;
    ShowBottomNotice(screen, told, "  scp: " + state.scp.setting_problem);
  }
  SelectLogWindow(screen);
  TimeDatePartWindow(state);
}

}  // namespace zk
