// SPDX-License-Identifier: GPL-3.0-or-later
#include "labels/label_printing.h"

#include "common/widgets.h"
#include "labels/contact_list.h"
#include "labels/label_layout.h"
#include "labels/label_preview.h"
#include "labels/program_end.h"
#include "platform/linux/files.h"

namespace zk {

void CheckPrinter(LabelState& state, LabelIo& io) {
  state.printer_error = io.printers.Status(state.printer_port) != printer_status_ready;
  if (state.printer_error) ShowErrorBox(io.console, io.popups, " Printer error - ");
}

void SendPrinterInit(const LabelState& state, LabelIo& io) {
  for (std::uint8_t byte : state.printer_init.view()) io.printers.PutByte(state.printer_port, byte);
}

void PrintLabel(const LabelState& state, LabelIo& io) {
  std::string label;
  WriteLabel(state, label);
  if (state.target == target_printer) {
    SendPrinterInit(state, io);
    io.printers.WriteText(state.printer_port, label);
  } else {
    AppendToFile(state.qsl_file_name.view(), state.printer_init.str() + "\r\n" + label);
    io.beep(400, 200);
  }
}

namespace {

void ShowCancelledNotice(LabelIo& io) {
  CellScreen& screen = io.Screen();
  io.popups.OpenPopup(23, 22, 57, 24, " NO LABEL ", 12, 14);
  screen.SetTextColor(15);
  screen.ClearWindow();
  screen.GotoCell(3, 1);
  screen.Write("Cancelled QSO - no label !");
  ReadKeyCode(io.Keys());
  io.popups.ClosePopup();
}

}  // namespace

void PrintPrompt(LabelState& state, LabelIo& io) {
  CellScreen& screen = io.Screen();
  if (state.current < 1 || state.current > state.contact_count) return;
  if (state.Contact(state.current).Cancelled()) {
    ShowCancelledNotice(io);
    return;
  }
  screen.SetTextBackground(7);
  screen.SetTextColor(0);
  ShowPreview(state, io, false);
  screen.SetTextBackground(2);
  screen.SetTextColor(15);
  io.popups.OpenPopup(23, 22, 57, 24, " PRINT ? ", 12, 14);
  screen.ClearWindow();
  screen.SetTextColor(15);
  screen.GotoCell(5, 1);
  screen.Write("Print this label ? (Y/N)");
  screen.GotoCell(25, 1);
  const std::uint8_t key = io.Keys().ReadKeyChar();
  io.popups.ClosePopup();
  io.popups.ClosePopup();
  screen.SetTextBackground(0);

  if (key == 0) {
    io.Keys().ReadKeyChar();  // the scan code of an extended key
    return;
  }
  if (key == key_esc) {
    FlushKeyboard(io.Keys());
    return;
  }
  if (key != key_enter && key != 'Y' && key != 'y') return;

  screen.SetTextBackground(2);
  screen.SetTextColor(15);
  state.Contact(state.current).mult = print_mark;
  WriteMark(state, screen, state.current, state.list_row);

  if (state.target == target_printer) {
    int attempt = 1;
    do {
      CheckPrinter(state, io);
      io.beep(200, 100);
      ++attempt;
    } while (state.printer_error && attempt <= printer_checks);
    if (state.printer_error) EndOnClearedScreen(screen, exit_failure, {"Program terminated - printer error !"});
  }
  PrintLabel(state, io);
}

}  // namespace zk
