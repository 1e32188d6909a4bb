// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Everything the logger keeps while it runs. main owns one LoggerState and
// passes it by reference; library code reaches no global by name.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "common/popups.h"
#include "logger/contest/info_area.h"
#include "logger/contest/notebook.h"
#include "logger/keyer/keyer_state.h"
#include "logger/log/contact_frequencies.h"
#include "logger/log/contest_files.h"
#include "logger/log/contest_params.h"
#include "logger/log/qso_log.h"
#include "logger/net/net_session.h"
#include "logger/rig/rig_state.h"
#include "logger/rules/prefix_table.h"
#include "logger/rules/rules_state.h"
#include "logger/scp/scp_state.h"
#include "platform/core/console.h"
#include "platform/core/short_text.h"
#include "platform/linux/port_discovery.h"

namespace zk {

// Field exit codes of the entry line's editors.
namespace field_exit {
constexpr int enter = 0;
constexpr int tab = 1;
constexpr int space = 2;
constexpr int moved = 3;
constexpr int message_queued = 4;
constexpr int keyboard_sending = 5;
constexpr int partial_search = 6;
constexpr int redraw = 8;
constexpr int cancelled = 9;
constexpr int quit = 254;
constexpr int none = 255;
}  // namespace field_exit

// The entry line and the flags of the contact being entered.
struct EntryState {
  int entry_row = 1;  // line of the log window, 1..9
  int cursor = 1;     // inside the field being edited, 1-based
  bool insert_mode = false;
  int field_exit = field_exit::none;
  bool dupe_flag = false;
  bool call_sent = false;
  bool call_corrected = false;
  bool log_and_tu = false;
  bool call_changed = false;
  std::string call_before_edit;  // a logged contact's call when its editing began
};

struct LoggerState {
  LoggerState(Console& console, PopupStack& popups) : console(console), popups(popups) {}
  LoggerState(const LoggerState&) = delete;
  LoggerState& operator=(const LoggerState&) = delete;

  Console& console;
  PopupStack& popups;

  ContestFiles files;
  QsoLog log;
  StoredLog stored;  // what NAME.LOG and NAME.FRQ hold on disk
  ContactFrequencies frequencies;  // from rig control; empty without a rig
  ContestParams params;
  PrefixTable prefixes;
  PortTables ports;
  EntryState entry;

  bool contest_open = false;                // the contest's files are read; a quit saves them
  bool cw_enabled = false;                  // the hidden start-up parameter was given
  std::atomic<bool> optime_counting{true};  // cleared while the screen saver runs
  std::string port_name;                    // "COM1".."LPT2" or empty, for the header
  // The cells under the keyer's notices, from that row to the last of the
  // information area; given back at the operator's next key (0: none shown).
  int keyer_notices_row = 0;
  std::vector<std::uint8_t> under_keyer_notices;
  BottomNotice rig_notice;  // a rig fault told on row 25, taken back when the rig answers again
  std::string setup_name = "DEFAULT.SET";   // shown in the header
  int member_capacity = 5500;               // member database slots sized at start-up

  // The keyer, the rules (member database, multipliers) and the notebook add
  // their own state members below.
  Notebook notebook;
  KeyerState keyer;  // the CW keyer: engine, ticks, ports and sidetone
  RulesState rules;  // member database and multiplier lists
  ScpState scp;      // the super-check-partial list; empty without MASTER.SCP
  RigState rig;      // rig control through rigctld (ZK_RIG)
  NetState net;      // the shared log of a multi-operator station (ZK_NET, ZK_STATION)
  BottomNotice net_notice;          // the shared log's loss told on row 25, taken back when linked again
  std::uint64_t station_indexed = 0;  // the store's generation the station's view was built from
};

}  // namespace zk
