// SPDX-License-Identifier: GPL-3.0-or-later
#include "labels/label_settings.h"

#include "common/widgets.h"
#include "labels/label_layout.h"
#include "platform/linux/files.h"

namespace zk {

namespace {

constexpr std::string_view size_texts[] = {
    "LABEL : 1 \" x 3.5 \"", "LABEL : 1.5\" x 3.5\"", "LABEL : 1 \" x 4 \"", "LABEL : 1.5 \" x 4 \"",
    "LABEL : 2 \" x 4 \"",
};

void PutHotkeyRows(CellScreen& screen, int x, std::initializer_list<std::string_view> rows) {
  int y = 1;
  for (std::string_view row : rows) PutHotkeyItem(screen, x, y++, row, 15, 11);
}

}  // namespace

void ChooseLabelSize(LabelState& state, LabelIo& io) {
  CellScreen& screen = io.Screen();
  screen.SetWindow(2, 13, 25, 18);
  state.label_size = PickFromListKeep(io.console, 2, 1, 23, 6, state.label_size, 0x40, "ABCDEF");
  if (state.label_size == size_f) {
    screen.SetTextBackground(0);
    io.popups.OpenPopup(4, 3, 15, 20, " ROW`s ", 11, 15);
    screen.ClearWindow();
    for (int rows = min_user_rows; rows <= max_user_rows; ++rows) {
      const int y = rows - min_user_rows + 1;
      const std::string text = std::string(1, static_cast<char>('A' + y - 1)) + ".  " + std::to_string(rows);
      PutHotkeyItem(screen, 3, y, text, 15, 11);
    }
    state.user_rows = PickFromListKeep(io.console, 2, 1, 10, 16, state.user_rows - min_user_rows, 0x40,
                                       "ABCDEFGHIJKLMNOP") +
                      min_user_rows;
    io.popups.OpenPopup(14, 5, 32, 8, " FONT ", 11, 15);
    screen.ClearWindow();
    PutHotkeyRows(screen, 3, {"A. STANDARD", "B. CONDENSED"});
    state.font = PickFromList(io.console, 2, 1, 17, 2, state.font, 0x40, "AB");
    io.popups.ClosePopup();
    io.popups.ClosePopup();
  } else {
    io.popups.ClosePopup();
  }
  FlushKeyboard(io.Keys());
  screen.SetTextBackground(1);
}

void ChooseDevice(LabelState& state, LabelIo& io) {
  CellScreen& screen = io.Screen();
  screen.SetWindow(61, 13, 78, 14);
  state.target = PickFromListKeep(io.console, 3, 1, 18, 2, state.target, 0x40, "AB");
  if (state.target == target_file) AppendToFile(state.qsl_file_name.view(), "");
  if (state.target == target_printer && state.port_count > 1) {
    screen.SetTextBackground(0);
    io.popups.OpenPopup(59, 15, 76, 18, " PORT ", 11, 15);
    screen.ClearWindow();
    PutHotkeyRows(screen, 5, {"A.   LPT1", "B.   LPT2"});
    const std::uint8_t choice = PickFromListKeep(io.console, 3, 1, 18, 2, state.last_port_choice, 0x40, "AB");
    state.last_port_choice = choice;
    if (choice == 0) {
      state.printer_device = "LPT1";
      state.printer_port = 0;
    } else if (choice == 1) {
      state.printer_device = "LPT2";
      state.printer_port = 1;
    }
    io.popups.ClosePopup();
    io.printers.OpenDevice(state.printer_port);
  }
  screen.SetTextBackground(1);
}

void DrawSelectedBox(LabelState& state, CellScreen& screen) {
  screen.SetTextBackground(0);
  screen.SetWindow(2, 21, 25, 24);
  screen.ClearWindow();
  screen.SetTextColor(12);
  screen.GotoCell(2, 2);
  if (state.target == target_printer) {
    screen.Write("TARGET: PRINTER (" + state.printer_device.str() + ")");
  } else {
    screen.Write("TARGET: " + state.qsl_file_name.str());
  }
  screen.GotoCell(2, 3);
  if (state.label_size < size_f) {
    screen.Write(size_texts[state.label_size]);
  } else {
    screen.Write("LABEL : " + std::to_string(state.user_rows) + " ROW`s");
    screen.NewLine();
    screen.Write(std::string(" FONT  : ") + (state.font == font_condensed ? "CONDENSED" : "STANDARD"));
  }
  state.printer_init = PrinterInitFor(state.label_size, state.font);
}

}  // namespace zk
