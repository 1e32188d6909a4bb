// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/contest/contest_form.h"

#include <string>

#include "common/popups.h"
#include "common/widgets.h"
#include "logger/contest/entry_screen.h"
#include "logger/contest/form_field.h"
#include "logger/contest/logger_state.h"

namespace zk {
namespace {

constexpr int field_column = 26;
constexpr std::uint8_t list_bar = 0x20;

enum Field { call_field, member_field, operator_field, home_field, portable_field, fields_done };

struct FormField {
  int row;
  int max_length;
  // Next field by exit code: Enter/Down, Up, Tab.
  Field on_enter, on_up, on_tab;
};
constexpr FormField form_fields[] = {
    {5, 14, member_field, member_field, member_field},
    {7, 4, operator_field, call_field, operator_field},
    {9, 35, home_field, member_field, operator_field},
    {11, 35, portable_field, operator_field, home_field},
    {13, 35, fields_done, home_field, fields_done},
};

void DrawFormFrame(LoggerState& state) {
  CellScreen& screen = state.console.screen;
  screen.SetWindow(1, 1, screen_cols, screen_rows);
  screen.SetTextAttr(0x07);
  screen.ClearWindow();
  DrawBox(screen, 1, 1, 79, 21, 1);
  const std::uint8_t frame = screen.TextAttr();
  screen.PutRun(1, 3, 1, 0xCC, frame);
  screen.PutRun(2, 3, 77, 0xCD, frame);
  screen.PutRun(79, 3, 1, 0xB9, frame);
  screen.PutText(12, 2, "VESTERKAVLIA  ACTIVITY CONTEST  ver. " + std::string(version_text), 0x0B);
  constexpr const char* labels[] = {"C  A  L  L      :", "ZKV MEMB Nr     :", "OPERATOR        :",
                                    "HOME ADRESS     :", "PORTABLE ADRESS :", "CATEGORY        :"};
  for (int i = 0; i < 6; ++i) screen.PutText(5, 5 + 2 * i, labels[i], 0x0F);
  screen.PutText(5, 18, "FILE NAME  :  " + state.files.log_name + "  &  " + state.files.par_name, 0x0C);
  screen.SetTextColor(7);
}

// The five text fields; false when Esc ended the form.
bool EditTextFields(LoggerState& state) {
  ContestParams& p = state.params;
  ShortText<35>* long_fields[] = {&p.operator_name, &p.home_address, &p.portable_address};
  bool changed = false;
  Field field = call_field;
  while (field != fields_done) {
    const FormField& f = form_fields[field];
    std::string text = field == call_field     ? p.own_call.str().substr(0, 14)
                       : field == member_field ? p.own_member_nr.str()
                                               : long_fields[field - operator_field]->str();
    const int code = EditFormField(state.console, field_column, f.row, f.max_length, text, changed);
    if (field == call_field) {
      p.own_call = text;
    } else if (field == member_field) {
      p.own_member_nr = text;
    } else {
      *long_fields[field - operator_field] = text;
    }
    switch (code) {
      case form_exit::esc: return false;
      case form_exit::up: field = f.on_up; break;
      case form_exit::tab: field = f.on_tab; break;
      default: field = f.on_enter; break;
    }
  }
  return true;
}

void PickCategory(LoggerState& state) {
  CellScreen& screen = state.console.screen;
  state.popups.OpenPopup(50, 5, 73, 12, " CATEGORY ", 14, 15);
  screen.SetTextBackground(0);
  screen.ClearWindow();
  for (std::size_t i = 0; i < categories.size(); ++i)
    screen.PutText(3, static_cast<int>(i) + 1, categories[i].list_text, screen.TextAttr());
  const std::uint8_t row = PickFromList(state.console, 2, 1, 22, 6, 0, list_bar, "123456");
  // Esc in the list keeps the category the form already holds.
  if (row < categories.size()) state.params.category = categories[row].stored;
  state.popups.ClosePopup();
  screen.PutText(field_column, 15, state.params.category.str() + "        ", screen.TextAttr());
}

void PickPort(LoggerState& state) {
  const PortTables& ports = state.ports;
  const int count = ports.com_count + ports.lpt_count;
  // A machine without any port has nothing to pick; the start address stays.
  if (count == 0) return;
  CellScreen& screen = state.console.screen;
  state.popups.OpenPopup(57, 10, 73, 11 + count, " CW PORT ", 14, 15);
  screen.ClearWindow();
  std::string hotkeys;
  for (int k = 1; k <= count; ++k) {
    const bool com = k <= ports.com_count;
    const int n = com ? k : k - ports.com_count;
    screen.PutText(4, k, std::to_string(k) + (com ? ". COM" : ". LPT") + std::to_string(n), screen.TextAttr());
    if (hotkeys.size() < 4) hotkeys += static_cast<char>('0' + k);
  }
  // The bar starts on the second entry, or on the only one.
  const int start = count >= 2 ? 1 : 0;
  const std::uint8_t row = PickFromList(state.console, 2, 1, 21, count, start, list_bar, hotkeys);
  if (row < count) {
    const int k = row + 1;
    state.params.cw_port_address =
        k <= ports.com_count
            ? static_cast<std::uint16_t>(ports.com_base[static_cast<std::size_t>(k)] + com_register_offset)
            : static_cast<std::uint16_t>(ports.lpt_base[static_cast<std::size_t>(k - ports.com_count)] +
                                         lpt_register_offset);
  }
  state.popups.ClosePopup();
}

}  // namespace

FormResult RunNewContestForm(LoggerState& state) {
  CellScreen& screen = state.console.screen;
  DrawFormFrame(state);
  for (;;) {
    if (!EditTextFields(state)) {
      screen.SetWindow(1, 1, screen_cols, screen_rows);
      screen.SetTextAttr(0x07);
      screen.ClearWindow();
      return FormResult::escaped;
    }
    PickCategory(state);
    PickPort(state);
    screen.NewLine();
    screen.PutText(10, 20, "          Ctrl/Enter to accept above...", screen.TextAttr());
    screen.GotoCell(49, 20);
    if (ReadKeyCode(state.console.keyboard) == key_ctrl_enter) break;
  }
  SetDefaultMessages(state.params);
  WriteParamFile(state.params, state.files.par_name);
  return FormResult::accepted;
}

}  // namespace zk
