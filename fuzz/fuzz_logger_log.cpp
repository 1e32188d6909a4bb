// SPDX-License-Identifier: GPL-3.0-or-later
// A contest's .LOG file read back by the logger at start-up, in a scratch
// folder: a file with more contacts than the log holds is refused untouched,
// odd bytes at the end are kept in a backup, and every whole record is taken
// over byte for byte. Then what start-up does with the contacts: the
// multiplier lists, the last lines of the log window, the statistics panel
// and a duplicate check.
#include <map>

#include "fuzz/fuzz_support.h"
#include "logger/contest/entry_screen.h"
#include "logger/contest/logger_state.h"
#include "logger/contest/rules_context.h"
#include "logger/contest/startup.h"
#include "logger/contest/statistics_panel.h"
#include "logger/contest/worked_before.h"
#include "logger/log/log_file.h"
#include "logger/rules/dupe_check.h"
#include "logger/rules/multipliers.h"
#include "platform/core/key_codes.h"
#include "platform/fake/fixed_clock.h"
#include "platform/fake/scripted_keyboard.h"

namespace {

// A few countries and a region line, so that multipliers are found and refused.
constexpr std::string_view country_lines =
    "1 DL   ,DA,DB,DC,DD,DE,DF,DG,DH,DJ,DK,DL,DM,\r\n"
    "3 K    ,K,N,W,AA,\r\n"
    "1 OK   ,OK,OL,\r\n"
    "! OK1\r\n";

// The empty log as start-up makes it, made once per capacity (numbering 2000
// slots would take most of each run).
const zk::QsoLog& FreshLog(int capacity) {
  static std::map<int, zk::QsoLog> made;
  auto [it, added] = made.try_emplace(capacity);
  if (added) zk::InitLog(it->second, capacity);
  return it->second;
}

void ReadBack(std::string_view bytes, int capacity) {
  using namespace zk;
  CellScreen screen;
  ScriptedKeyboard keys{key_esc, key_esc, key_esc};
  FixedClock clock;
  Console console{screen, keys, clock};
  PopupStack popups{screen};
  LoggerState state{console, popups};
  state.log = FreshLog(capacity);
  state.prefixes = ParseCountryFile(country_lines);
  ResetMults(state.rules.mults, state.log);
  SetContestName(state, "FUZZ");

  const std::size_t whole = bytes.size() / qso_record_size;
  const std::size_t tail = bytes.size() % qso_record_size;
  try {
    ReadLogBack(state.files, state.stored, state.log);
  } catch (const ProgramExit&) {
    fuzz::Require(whole > static_cast<std::size_t>(capacity), "only a log too long for the logger is refused");
    fuzz::Require(fuzz::FileBytes(state.files.log_name) == bytes, "a refused log is left as it was");
    return;
  }
  fuzz::Require(whole <= static_cast<std::size_t>(capacity), "a log too long for the logger is refused");
  fuzz::Require(fuzz::FileBytes(state.files.log_name) == bytes, "reading never changes the log file");
  if (tail > 0) fuzz::Require(fuzz::FileBytes("FUZZ.BAK") == bytes, "odd bytes at the end are kept in a backup");
  fuzz::Require(state.log.LoggedCount() == static_cast<int>(whole), "every whole record is a contact");
  fuzz::Require(WholeLogBytes(state.log) == bytes.substr(0, whole * qso_record_size),
                "records taken over byte for byte");

  for (int k = 1; k < state.log.next_qso; ++k) IsNewMult(state.rules.mults, state.log, state.prefixes, k, true);
  ShowLogEnd(state);
  BandSet every_band{};
  every_band.fill(true);
  RebuildMults(state.rules.mults, state.log, state.prefixes, every_band);
  const RulesContext rules = RulesFor(state);
  ShowStatistics(rules);
  const QsoRecord last = state.log.Slot(std::max(state.log.LoggedCount(), 1));
  CheckDupe(rules, last.call.view(), last.band.view(), last.part);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zk::fuzz::ThrowOnFatal();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const zk::fuzz::ScratchFolder folder;
  const std::string_view bytes = zk::fuzz::Bytes(data, size);
  // The full-size log, and one from a small memory block that these inputs overflow.
  for (int capacity : {zk::max_log_capacity, 3}) {
    folder.Clear();
    zk::fuzz::PutFile("FUZZ.LOG", bytes);
    ReadBack(bytes, capacity);
  }
  return 0;
}
