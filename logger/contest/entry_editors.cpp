// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/contest/entry_editors.h"

#include <string>

#include "common/text_utils.h"
#include "common/widgets.h"
#include "logger/contest/commands.h"
#include "logger/contest/entry_screen.h"
#include "logger/contest/keyer_session.h"
#include "logger/contest/log_browsing.h"
#include "logger/contest/log_corrections.h"
#include "logger/contest/logger_state.h"
#include "logger/contest/member_search.h"
#include "logger/contest/message_keys.h"
#include "logger/contest/mult_updates.h"
#include "logger/contest/net_screen.h"
#include "logger/contest/points_edit.h"
#include "logger/contest/rig_screen.h"
#include "logger/contest/rules_context.h"
#include "logger/contest/setup_picker.h"
#include "logger/contest/statistics_panel.h"
#include "logger/contest/time_part.h"
#include "logger/contest/worked_before.h"
#include "logger/keyer/timing_keys.h"
#include "logger/rig/rig_session.h"
#include "logger/rules/dupe_check.h"
#include "logger/rules/member_db.h"

namespace zk {
namespace {

constexpr int call_width = 14;

bool IsCallChar(KeyCode key) {
  return (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9') || key == '/' || key == '-';
}

KeyCode UpperKey(KeyCode key) { return key >= 'a' && key <= 'z' ? static_cast<KeyCode>(key - 'a' + 'A') : key; }

bool IsTimingKey(KeyCode key) {
  return key == CtrlFKey(1) || key == CtrlFKey(2) || key == CtrlFKey(3) || key == CtrlFKey(4) ||
         key == key_ctrl_left || key == key_ctrl_right || key == key_ctrl_pgup || key == key_ctrl_pgdn;
}

int MessageKeyIndex(KeyCode key) {
  for (int n = 1; n <= 12; ++n)
    if (key == FKey(n)) return n;
  return 0;
}

int ShiftMessageKeyIndex(KeyCode key) {
  for (int n = 1; n <= 12; ++n)
    if (key == ShiftFKey(n)) return n;
  return 0;
}

// A key for the entry line. With rig control the wait also takes in the
// rig's reports; in the call field a band the rig moved to ends it with
// key_event. With a Winkeyer its failure is told while the wait goes on.
KeyCode ReadEntryKey(LoggerState& state, bool call_field) {
  Keyboard& keyboard = state.console.keyboard;
  if (!state.rig.on && !state.net.on && !KeyerNoticesMayCome(state)) return ReadKeyCode(keyboard);
  struct CheckOff {
    Keyboard& keyboard;
    ~CheckOff() { keyboard.wait_check = nullptr; }
  } check_off{keyboard};
  keyboard.wait_check = [&state, call_field] {
    ShowDueKeyerNotices(state);
    CheckNet(state);
    return CheckRig(state, call_field);
  };
  return ReadKeyCode(keyboard);
}

void DrawCall(CellScreen& screen, int row, const std::string& call) {
  std::string shown = call;
  shown.resize(call_width, ' ');
  screen.PutText(log_column::call, row, shown, screen.TextAttr());
}

// The browsing keys both editors know: true when the key moved (or may move)
// the entry line. Back keys only above contact 1, forward keys only below the new contact.
bool BrowseKey(LoggerState& state, KeyCode key) {
  const QsoLog& log = state.log;
  const bool can_back = log.current_qso > 1;
  const bool can_on = log.current_qso < log.next_qso;
  switch (key) {
    case key_up:
      if (!can_back) return false;
      StepBack(state);
      return true;
    case key_down:
      if (!can_on) return false;
      StepOn(state);
      return true;
    case key_pgup:
      if (!can_back) return false;
      PageBack(state);
      return true;
    case key_pgdn:
      if (!can_on) return false;
      PageOn(state);
      return true;
    case key_ctrl_home:
      if (!can_back) return false;
      ScrollToFirst(state);
      return true;
    case key_ctrl_end:
      if (!can_on) return false;
      ScrollToNew(state);
      return true;
    default:
      return false;
  }
}

template <std::size_t N>
int EditNumber(LoggerState& state, int column, int width, ShortText<N>& field, bool with_plus) {
  CellScreen& screen = state.console.screen;
  EntryState& entry = state.entry;
  const int row = entry.entry_row;
  std::string text = field.str();
  auto draw = [&] {
    std::string shown = text;
    shown.resize(static_cast<std::size_t>(width), ' ');
    screen.PutText(column, row, shown, screen.TextAttr());
  };
  int pos = 1;
  int code = field_exit::none;
  draw();
  while (code == field_exit::none) {
    screen.GotoCell(column + pos - 1, row);
    const KeyCode key = ReadEntryKey(state, false);
    const int len = static_cast<int>(text.size());
    if (key >= '0' && key <= '9') {
      if (pos > width) continue;
      const std::size_t at = static_cast<std::size_t>(std::min(pos - 1, len));
      if (!entry.insert_mode && at < text.size()) text.erase(at, 1);
      text.insert(at, 1, static_cast<char>(key));
      if (static_cast<int>(text.size()) > width) text.resize(static_cast<std::size_t>(width));
      ++pos;
      draw();
      continue;
    }
    if (BrowseKey(state, key)) {
      code = field_exit::moved;
      continue;
    }
    if (MessageKeyIndex(key) != 0 || key == key_ins) {
      field = text;  // the macros read the field as it stands
      SendMessageKey(state, key);  // Ins runs no duplicate check here
      code = field_exit::message_queued;
      continue;
    }
    if (IsTimingKey(key)) {
      TimingKey(state.keyer, state.console, static_cast<std::uint8_t>(key >> 8), true);
      code = field_exit::keyboard_sending;
      continue;
    }
    switch (key) {
      case key_backspace:
        if (!text.empty()) text.pop_back();
        draw();
        break;
      case key_del:
        if (pos <= len) text.erase(static_cast<std::size_t>(pos - 1), 1);
        draw();
        break;
      case key_left:
        if (pos > 1) --pos;
        break;
      case key_right:
        if (pos < width) ++pos;
        break;
      case key_end:
        pos = std::max(len, 1);
        break;
      case key_home: code = field_exit::moved; break;
      case key_enter: code = field_exit::enter; break;
      case key_tab: code = field_exit::tab; break;
      case ' ': code = field_exit::space; break;
      case '+':
        if (with_plus) {
          entry.log_and_tu = true;
          code = field_exit::enter;
        }
        break;
      case key_esc:
        StopKeying(state);
        break;
      default:
        if (key == AltKey('I')) {
          ToggleInsertMode(state);
        } else if (key == AltKey('K')) {
          KeyboardSending(state);
          code = field_exit::keyboard_sending;
        } else if (key == AltKey('X')) {
          code = field_exit::quit;
        } else if ((key == AltKey('W') || key == AltFKey(8)) && state.log.IsNewContact()) {
          field = text;
          entry.call_sent = false;
          CancelContact(RulesFor(state), state.log.current_qso);
          text = field.str();  // the serial and member numbers are emptied
          code = field_exit::cancelled;
        }
        break;
    }
  }
  field = text;
  UpdateEntryContact(state);
  return code;
}

}  // namespace

void ShowInsertModeCursor(LoggerState& state) {
  if (state.entry.insert_mode) {
    state.console.screen.SetCursorShape(0, 31);
  } else {
    state.console.screen.SetCursorShape(30, 31);
  }
}

void ToggleInsertMode(LoggerState& state) {
  state.entry.insert_mode = !state.entry.insert_mode;
  ShowInsertModeCursor(state);
}

void SetNewContactBand(LoggerState& state, int band) {
  state.log.current_band = band;
  ShowStatistics(RulesFor(state));
}

void ChangeBand(LoggerState& state, int step) {
  QsoLog& log = state.log;
  if (log.IsNewContact()) {
    SetNewContactBand(state, (log.current_band - 1 + step + band_count) % band_count + 1);
    TuneRigToBand(state, log.current_band);
  } else {
    QsoRecord& r = log.Current();
    const int band = BandIndex(r.band.view());
    const int from = band == 0 ? log.current_band : band;
    r.band = band_texts[static_cast<std::size_t>((from - 1 + step + band_count) % band_count + 1)];
  }
}

int NumberEditor(LoggerState& state, int column, int width, ShortText<4>& text, bool with_plus) {
  return EditNumber(state, column, width, text, with_plus);
}

int NumberEditor(LoggerState& state, int column, int width, ShortText<3>& text, bool with_plus) {
  return EditNumber(state, column, width, text, with_plus);
}

int CallEditor(LoggerState& state) {
  CellScreen& screen = state.console.screen;
  EntryState& entry = state.entry;
  QsoLog& log = state.log;
  const int row = entry.entry_row;
  // Browsing moves current_qso away; what was typed stays with this contact.
  QsoRecord& editing = log.Current();
  std::string call = editing.call.str();
  entry.call_before_edit = call;
  int pos = static_cast<int>(call.size()) + 1;
  entry.dupe_flag = false;
  int code = field_exit::none;
  DrawCall(screen, row, call);

  auto store = [&] { editing.call = call; };
  while (code == field_exit::none || code == field_exit::message_queued) {
    code = field_exit::none;
    screen.GotoCell(log_column::call + pos - 1, row);
    const KeyCode key = UpperKey(ReadEntryKey(state, true));
    HideKeyerNotices(state);
    const int len = static_cast<int>(call.size());
    const bool logged = !log.IsNewContact();
    if (IsCallChar(key) || (key == '.' && RigTakesPoint(state.rig, call))) {
      if (len < call_width) {
        const char ch = key == '-' ? '/' : static_cast<char>(key);
        if (!entry.insert_mode && pos <= len) call.erase(static_cast<std::size_t>(pos - 1), 1);
        call.insert(static_cast<std::size_t>(std::min(pos - 1, static_cast<int>(call.size()))), 1, ch);
        ++pos;
        entry.call_changed = true;
        if (entry.call_sent) entry.call_corrected = true;
        DrawCall(screen, row, call);
      }
    } else if (key == key_backspace) {
      if (!call.empty()) call.pop_back();
      pos = static_cast<int>(call.size()) + 1;
      entry.call_changed = true;
      if (entry.call_sent) entry.call_corrected = true;
      DrawCall(screen, row, call);
    } else if (key == key_del) {
      if (pos <= len) call.erase(static_cast<std::size_t>(pos - 1), 1);
      entry.call_changed = true;
      DrawCall(screen, row, call);
    } else if (key == key_left) {
      if (pos > 1) --pos;
    } else if (key == key_right) {
      if (pos <= len) ++pos;
    } else if (key == key_end) {
      pos = len + 1;
    } else if (key == key_home) {
      pos = 1;
      code = field_exit::moved;
    } else if (key == key_enter) {
      code = field_exit::enter;
    } else if (key == key_tab) {
      code = field_exit::tab;
    } else if (key == ' ') {
      code = field_exit::space;
    } else if (key == key_esc) {
      StopKeying(state);
    } else if (key == 4) {
      SaveDefaultSetup(state);
    } else if (key == 19) {
      SaveSetup(state);
    } else if (key == 12) {
      LoadSetup(state);
    } else if (key == 14) {
      SaveNotebook(state);
    } else if (key == 16) {
      if (logged) {
        EditPoints(RulesFor(state), log.current_qso);
        WriteCorrections(state);
      }
    } else if (MessageKeyIndex(key) != 0) {
      store();
      SendMessageKey(state, key);
      code = field_exit::message_queued;
    } else if (key == key_ins) {
      store();
      entry.dupe_flag = CheckDupe(RulesFor(state), editing.call.view(), editing.band.view(), editing.part);
      SendMessageKey(state, key_ins);
      code = field_exit::message_queued;
    } else if (ShiftMessageKeyIndex(key) != 0) {
      EditMessage(state, key);
      code = field_exit::moved;
    } else if (IsTimingKey(key)) {
      TimingKey(state.keyer, state.console, static_cast<std::uint8_t>(key >> 8), true);
    } else if (key == AltKey('K')) {
      KeyboardSending(state);
      code = field_exit::keyboard_sending;
    } else if (key == AltKey('H')) {
      ShowHelp(state);
      SelectLogWindow(screen);
      code = field_exit::tab;
    } else if (key == AltKey('M')) {
      state.optime_counting = false;
      const WindowState before = screen.SaveWindowState();
      ScreenSaver(state.console, "ZEKA ver " + std::string(version_text) + "  op." + state.params.own_call.str(),
                  screen.TextAttr());
      screen.RestoreWindowState(before);
      SelectLogWindow(screen);
      state.optime_counting = true;
    } else if (key == AltKey('I')) {
      ToggleInsertMode(state);
    } else if (key == AltKey('X')) {
      code = field_exit::quit;
    } else if (key == AltKey('W') || key == AltFKey(8)) {
      store();
      entry.call_sent = false;
      CancelContact(RulesFor(state), log.current_qso);
      WriteCorrections(state);
      call = editing.call.str();  // a new contact's call is emptied
      code = field_exit::cancelled;
    } else if (key == AltKey('P')) {
      code = field_exit::partial_search;
    } else if (key == AltKey('1') || key == AltKey('2')) {
      SetPart(state, key == AltKey('1') ? 1 : 2);
      WriteCorrections(state);
      code = field_exit::partial_search;
    } else if (key == AltFKey(1) || key == AltFKey(2)) {
      ChangeBand(state, key == AltFKey(1) ? 1 : -1);
      WriteCorrections(state);
      code = field_exit::redraw;
    } else if (key == key_event) {
      // The rig moved to another band: as a band key would change it.
      if (const int band = RigBandDue(state)) {
        SetNewContactBand(state, band);
        code = field_exit::redraw;
      }
    } else if (key == AltKey('T')) {
      store();
      TimeDatePartWindow(state);
      code = field_exit::moved;
    } else if (key == AltKey('F')) {
      if (logged) {
        EditContactTime(state, log.current_qso);
        WriteCorrections(state);
        SelectLogWindow(screen);
        code = field_exit::moved;
      }
    } else if (key == AltKey('N')) {
      store();
      NotebookWindow(state);
      call = log.Current().call.str();  // Ctrl+Enter may have filled the new contact's call
      code = field_exit::moved;
    } else if (key == AltKey('D')) {
      if (state.rules.members.dbase_on) SearchMemberDb(state.console, state.popups, state.rules.members);
    } else if (key == AltKey('B') || key == AltKey('E')) {
      if (key == AltKey('B'))
        FirstPage(state);
      else
        LastPage(state);
      code = field_exit::moved;
    } else if (key == AltKey('3')) {
      JumpToContact(state);
      code = field_exit::moved;
    } else if (key == AltKey('S')) {
      FindContact(state);
      code = field_exit::moved;
    } else if (key == key_pgup || key == key_pgdn) {
      if (BrowseKey(state, key)) code = field_exit::redraw;
    } else if (BrowseKey(state, key)) {
      code = field_exit::moved;
    }
    store();
    UpdateEntryContact(state);
    // With the super-check-partial list, or other computers' contacts, the
    // area follows the call from the first contact on.
    if (entry.call_changed && (log.next_qso > 1 || state.scp.Active() || !state.rules.station.others.empty())) {
      ShowCallCompletions(RulesFor(state), call);
    }
    entry.call_changed = false;
  }
  return code;
}

}  // namespace zk
