// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/contest/print_dialog.h"

#include <string>

#include "common/widgets.h"
#include "platform/linux/files.h"

namespace zk {

namespace {

// Echoes typed characters from the cursor on until Enter; Backspace takes the
// last one back. Nothing is drawn past max_length characters.
std::string ReadTypedLine(Console& console, std::size_t max_length) {
  CellScreen& s = console.screen;
  // The start cell is kept because the column of the next character is worked out from it and the
  // text's length, not read back from the screen.
  const int x0 = s.WhereX(), y0 = s.WhereY();
  std::string text;
  for (;;) {
    const KeyCode key = ReadKeyCode(console.keyboard);
    if (key == key_enter) return text;
    // The cell just after the text. With a start at column 15 and three characters typed it is 18,
    // so Backspace blanks cell 17 and puts the cursor there.
    const int x = x0 + static_cast<int>(text.size());
    if (key == key_backspace) {
      if (text.empty()) continue;
      text.pop_back();
      s.PutText(x - 1, y0, " ", s.TextAttr());
      s.GotoCell(x - 1, y0);
    } else if (key >= 32 && key < 256 && text.size() < max_length) {
      text += static_cast<char>(key);
      s.PutText(x, y0, text.substr(text.size() - 1), s.TextAttr());
      s.GotoCell(x + 1, y0);
    }
  }
}

}  // namespace

RigDescription AskRigDescription(Console& console, PopupStack& popups) {
  CellScreen& s = console.screen;
  popups.OpenPopup(15, 7, 65, 20, " C O N T E S T   L O G   P R I N T ", 10, 11);
  s.ClearWindow();
  s.SetTextColor(15);
  s.GotoCell(5, 2);
  s.Write("RIG DESCRIPTION");
  s.NewLine();
  s.GotoCell(5, 3);
  s.Write("TX/RX :");
  s.GotoCell(5, 4);
  s.Write("A N T :");
  s.GotoCell(1, 6);
  s.SetTextColor(1);
  for (std::string_view line : {" This is to certify that in the contest I have",
                                " have operated my station in accordance to the",
                                " license resolution, contest rules and", " ham-spirit principle`s."}) {
    s.Write(line);
    s.NewLine();
  }
  RigDescription rig;
  s.GotoCell(15, 3);
  // The window is 49 cells wide inside its frame, so 35 characters from column 15 end exactly in
  // its last column.
  rig.tx_rx = ReadTypedLine(console, 35);
  s.GotoCell(15, 4);
  rig.antenna = ReadTypedLine(console, 35);
  s.SetTextColor(15);
  s.GotoCell(5, 11);
  s.Write("Lines / page   :       (range 30 - 70)");
  do {
    s.GotoCell(23, 11);
    s.Write("   ");
    // Writing the blanks moved the cursor on, and ReadTypedLine starts wherever the cursor is, so
    // it must be set again.
    s.GotoCell(23, 11);
    // A result of 0 means the number was refused; the loop then blanks the three cells and asks
    // again.
    rig.lines_per_page = ParseLinesPerPage(ReadTypedLine(console, 3));
  } while (rig.lines_per_page == 0);
  popups.ClosePopup();
  return rig;
}

void PrintLog(Console& console, PopupStack& popups, const PrintoutSource& source, std::string_view contest_name) {
  // The answers are part of the print-out, so the dialog runs to its end and closes before the
  // file is written.
  const RigDescription rig = AskRigDescription(console, popups);
  ReplaceFile(std::string(contest_name) + ".FIL", LogPrintout(source, rig, console.clock.Now()));
}

}  // namespace zk
