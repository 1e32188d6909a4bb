// SPDX-License-Identifier: GPL-3.0-or-later
#include "labels/main_menu.h"

#include "common/popups.h"
#include "common/text_utils.h"
#include "common/widgets.h"
#include "labels/contact_list.h"
#include "labels/contact_search.h"
#include "labels/label_preview.h"
#include "labels/label_printing.h"
#include "labels/label_settings.h"
#include "labels/log_choice.h"
#include "labels/main_screen.h"
#include "labels/operator_file.h"
#include "labels/program_end.h"

namespace zk {

void StartLabels(LabelState& state, LabelIo& io) {
  CellScreen& screen = io.Screen();
  io.popups.InitPopups();
  state = LabelState{};
  screen.SetWindow(1, 1, screen_cols, screen_rows);
  screen.SetTextAttr(start_attr);
  screen.ClearWindow();

  ScanNames(state.operator_files, "USR");
  ChooseOperator(state, io);
  ScanNames(state.log_files, "LOG");

  state.port_count = io.printers.PortCount();
  state.printer_device = "LPT1";
  state.printer_port = 0;
  io.printers.OpenDevice(state.printer_port);

  DrawMainScreen(state, screen);
  ChooseLog(state, io);
  DrawSelectedBox(state, screen);
  DrawContactList(state, screen);
}

MenuResult MenuKeyLoop(LabelState& state, LabelIo& io) {
  CellScreen& screen = io.Screen();
  const bool has_contacts = state.contact_count > 0;
  screen.GotoCell(27, state.list_row);
  for (;;) {
    switch (ReadKeyCode(io.Keys())) {
      case key_esc:
        return MenuResult::exit_question;
      case key_enter:
        if (has_contacts) return MenuResult::print;
        break;
      case FKey(1):
        FreeLog(state);
        ChooseLog(state, io);
        DrawContactList(state, screen);
        return MenuResult::redraw_selected;
      case FKey(2):
        return MenuResult::label_size;
      case FKey(3):
        return MenuResult::device;
      case FKey(4):
        return MenuResult::search;
      case FKey(5):
        return MenuResult::repeat_search;
      case FKey(6):
        if (!has_contacts) break;
        CursorOff(screen);
        screen.SetTextBackground(7);
        screen.SetTextColor(0);
        ShowPreview(state, io, true);
        screen.SetTextColor(15);
        screen.SetTextBackground(2);
        CursorNormal(screen);
        return MenuResult::none;
      case FKey(7):
        return MenuResult::operators;
      case key_home:
        if (state.current <= 1) break;
        ToFirst(state, io);
        return MenuResult::none;
      case key_up:
        if (state.current <= 1) break;
        StepUp(state, screen);
        return MenuResult::none;
      case key_pgup:
        if (state.current <= 1) break;
        PageUp(state, screen);
        return MenuResult::redraw_selected;
      case key_end:
        if (state.current >= state.contact_count) break;
        ToLast(state, io);
        return MenuResult::none;
      case key_down:
        if (state.current >= state.contact_count) break;
        StepDown(state, screen);
        return MenuResult::none;
      case key_pgdn:
        if (state.current >= state.contact_count) break;
        PageDown(state, screen);
        return MenuResult::redraw_selected;
      case AltKey('M'):
        ScreenSaver(io.console, "ZEKQLBL ver 1.0  op." + state.operator_info.call.str(), start_attr);
        screen.SetTextBackground(0);
        screen.SetTextColor(15);
        break;
      default:
        break;
    }
  }
}

void ConfirmExit(LabelIo& io) {
  CellScreen& screen = io.Screen();
  CursorLow(screen);
  io.popups.OpenPopup(23, 15, 64, 17, " EXIT ", 12, 14);
  screen.ClearWindow();
  screen.GotoCell(2, 1);
  screen.Write("  Do you really want to quit ?  (Y/N) ");
  screen.GotoCell(35, 1);
  const KeyCode key = ReadKeyCode(io.Keys());
  io.popups.ClosePopup();
  if (key == 'Y' || key == 'y' || key == key_enter)
    EndOnClearedScreen(screen, exit_orderly, {" ZEK-QLBL ver " + std::string(labels_version)});
}

void RunLabels(LabelState& state, LabelIo& io) {
  StartLabels(state, io);
  CellScreen& screen = io.Screen();
  for (;;) {
    CursorFull(screen);
    screen.SetWindow(2, 2, 78, 10);
    screen.SetTextColor(15);
    screen.SetTextBackground(2);
    switch (MenuKeyLoop(state, io)) {
      case MenuResult::none:
        break;
      case MenuResult::exit_question:
        ConfirmExit(io);
        break;
      case MenuResult::print:
        PrintPrompt(state, io);
        break;
      case MenuResult::redraw_selected:
        DrawSelectedBox(state, screen);
        break;
      case MenuResult::label_size:
        ChooseLabelSize(state, io);
        DrawSelectedBox(state, screen);
        break;
      case MenuResult::device:
        ChooseDevice(state, io);
        DrawSelectedBox(state, screen);
        break;
      case MenuResult::search:
        SearchBack(state, io, true);
        break;
      case MenuResult::repeat_search:
        SearchBack(state, io, false);
        break;
      case MenuResult::operators:
        ScanNames(state.operator_files, "USR");
        ChooseOperator(state, io);
        break;
    }
  }
}

}  // namespace zk
