// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/contest/print_dialog.h"

#include <gtest/gtest.h>

#include "logger/rules/report_text.h"
#include "platform/fake/fixed_clock.h"
#include "platform/fake/scripted_keyboard.h"
#include "platform/linux/files.h"
#include "tests/logger/rules/report_test_support.h"

namespace zk {
namespace {

using test::Contact;

// Checks the print dialog and the file printed from its answers. The dialog is driven by scripted
// keys and looked at while it still waits for its last Enter; the printout is compared with
// LogPrintout called on the same log, answers and date. This fixed date stands in the clock, so
// both texts agree whatever the day of the run.
const DateTime today{2026, 3, 7, 10, 0, 0, 0, 6};
const MultLists no_mults;

PrintoutSource SourceFor(const QsoLog& log) {
  return PrintoutSource{log, StationData{"YU7ZZ", "0042", "PETAR", "NOVI SAD", "FRUSKA GORA", "SOSB"}, no_mults};
}

// Takes the row before the column, both counted from 1.
std::string Cells(const CellScreen& screen, int row, int from, int count) {
  std::string s;
  for (int col = from; col < from + count; ++col) s += static_cast<char>(screen.At(col, row).ch);
  return s;
}

TEST(PrintDialog, AsksUntilTheLinesPerPageFitAndRestoresTheScreen) {
  CellScreen screen;
  // Letters in a cycle of 26 on rows of 80 shift by two from row to row, so text put back in the
  // wrong place shows.
  for (int i = 0; i < screen_cells; ++i) screen.At(i) = Cell{static_cast<std::uint8_t>('a' + i % 26), 0x2F};
  const auto before = screen.Cells();
  ScriptedKeyboard keys;
  keys.Type("IC-7066");
  keys.Add({key_backspace, key_enter});
  // 29 and 71 lie just outside the range and abc is no number, so the dialog asks again. 30 comes
  // without Enter, which keeps the window open for the capture.
  keys.Type("DIPOLE\r29\r71\rabc\r30");
  CellScreen* seen = &screen;
  std::string shown_rows;
  keys.on_empty = [&] {
    // Absolute places: the dialog's inside starts at column 16, row 8.
    shown_rows = std::to_string(seen->RowText(7).find(" C O N T E S T   L O G   P R I N T ") != std::string::npos) +
                 "|" + Cells(*seen, 9, 20, 15) + "|" + Cells(*seen, 10, 20, 16) + "|" +
                 Cells(*seen, 11, 20, 16) + "|" + Cells(*seen, 13, 16, 46) + "|" + Cells(*seen, 18, 20, 38);
    // Accepts the 30 and lets AskRigDescription return.
    keys.Add(key_enter);
    keys.on_empty = nullptr;
  };
  FixedClock clock;
  Console console{screen, keys, clock};
  PopupStack popups(screen);
  const RigDescription typed = AskRigDescription(console, popups);
  EXPECT_EQ(typed.tx_rx, "IC-706");
  EXPECT_EQ(typed.antenna, "DIPOLE");
  EXPECT_EQ(typed.lines_per_page, 30);
  EXPECT_EQ(shown_rows,
            "1|RIG DESCRIPTION|TX/RX :   IC-706|A N T :   DIPOLE|"
            " This is to certify that in the contest I have|Lines / page   :  30   (range 30 - 70)");
  EXPECT_TRUE(popups.Empty());
  EXPECT_TRUE(screen.Cells() == before);
}

TEST(PrintLog, WritesTheFilNamedAfterTheContest) {
  test::ScratchFolder folder;
  CellScreen screen;
  ScriptedKeyboard keys;
  // 70 is the highest number of lines the dialog takes.
  keys.Type("FT-1000\rYAGI\r70\r");
  FixedClock clock(today);
  Console console{screen, keys, clock};
  PopupStack popups(screen);
  const QsoLog log = test::LogOf(3);
  PrintLog(console, popups, SourceFor(log), "ZKV26");
  EXPECT_EQ(ReadWholeFile("ZKV26.FIL", 1 << 20), LogPrintout(SourceFor(log), {"FT-1000", "YAGI", 70}, today));
}}  // namespace
}  // namespace zk
