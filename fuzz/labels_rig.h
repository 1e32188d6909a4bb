// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The label printer's state on a cell screen, for the targets that feed it
// files: every label size laid out and previewed for the current contact.
#include <string>

#include "common/popups.h"
#include "labels/label_layout.h"
#include "labels/label_preview.h"
#include "labels/label_state.h"
#include "platform/fake/fixed_clock.h"
#include "platform/fake/scripted_keyboard.h"

namespace zk::fuzz {

// The preview and the label text never print; no port is installed.
class NoPrinters : public PrinterPorts {
 public:
  int PortCount() override { return 0; }
  void OpenDevice(int) override {}
  std::uint8_t Status(int) override { return printer_status_ready; }
  std::uint8_t PutByte(int, std::uint8_t) override { return printer_status_ready; }
  void WriteText(int, std::string_view) override {}
};

struct LabelsRig {
  CellScreen screen;
  ScriptedKeyboard keys;
  FixedClock clock;
  PopupStack popups{screen};
  NoPrinters printers;
  LabelIo io{Console{screen, keys, clock}, popups, printers, [](int, int) {}};
  LabelState state;

  // The current contact's label in every size, as text and as the preview.
  void LayOutEverySize() {
    for (std::uint8_t size = size_a; size <= size_f; ++size) {
      state.label_size = size;
      for (int rows : {min_user_rows, 8, 11, max_user_rows}) {
        state.user_rows = rows;
        std::string out;
        WriteLabel(state, out);
        ShowPreview(state, io, false);
        popups.ClosePopup();
        if (size != size_f) break;  // rows count for the user-defined size only
      }
    }
  }
};

}  // namespace zk::fuzz
