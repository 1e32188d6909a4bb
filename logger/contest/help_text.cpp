// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/contest/help_text.h"

#include <algorithm>

#include "common/widgets.h"

namespace zk {

const HelpText help_lines = {
    "  C O M M A N D S               PAGE 1          ESC,PgUp,PgDn,\x18,\x19",
    " =================",
    "*SOUNDnnn,/SOUND  -  CW sidetone ON/OFF (nnn = freq.)",
    "*COM1..4,LPT1..2  -  redirect CW out to COM1..4,LPT1..2)",
    "*ABBREV           -  CW abbreviation ON/OFF",
    "*RTS              -  toggle RTS HIGH / LOW (for opto-interface)",
    "*QRQnn            -  CW acceleration (nn = WPM))",
    "*CQCQnn           -  F1 (CQ) loop ON/OFF(nn = delay;default = 3sec)",
    "MEM               -  memory available",
    "MULT              -  multipliers WKD list",
    "ADIF              -  LOG to ADIF convertion",
    "PRINTLOG          -  log-print procedure",
    "QSO/H             -  statistic",
    "LOG/RES           -  convertion to format .RES",
    "CABRILLO          -  LOG to Cabrillo 3.0 format .CBR",
    "HELP (Alt-H)      -  help",
    "TIME (Alt-T)      -  set sys. time / date",
    "QUIT (Alt-X)      -  save log and quit",
    "",
    "(*)Due to rules of the contest, all CW functions are DISABLED, however",
    "they can be ENABLED by secret parameter typed on the start of program.",
    "(in case of the rules change in the future).",
    "Command QRQnn sets CW-acceleriation speed for \"+\" marked parts",
    "of the CW buffers. Command CQCQnn enable/disable F1 loop with nn ",
    "delay, until char key is pressed. F1 activates lopp again after",
    "temporary stop. PRINTLOG procedure creates file with the same name",
    "but with .FIL ext.(i.e  ZKV2001.FIL)",
    "",
    "  K E Y S                        PAGE 2          ESC,PgUp,PgDn,\x18,\x19",
    " =========",
    "PgUp,PgDn           -  page  UP / DOWN",
    "*F1..F12,INS        -  send CW buffer F1..F12,INS",
    "*Ctr-PgUp,Ctr-PgDn  -  CW speed UP / DOWN by 10 LPM",
    "*Ctr-ArR,Ctr_ArL    -  CW speed UP / DOWN by 2 LPM",
    "Alt-F1, Alt-F2      -  band UP/DOWN",
    "Alt-1,Alt-2         -  select part of the ctest",
    "Sft-F1..Sft-F12     -  set CW buffers",
    "Alt-I               -  write mode (INSERT/OVERWRITE)",
    "*Alt-K              -  CW from KEYBOARD ON / OFF",
    "Alt-F / Alt-T       -  DATE and TIME edit / set sys TIME /DATE",
    "Alt-F8,Alt-W        -  wipe QSO",
    "Ctr-Home,Ctr-End    -  cursor scroll to BEGINING / END of the log",
    "Home,End            -  cursor jump to BEGINING / END of the field",
    "SPACE               -  cursor jump from CALL <-> NRR and back again",
    "Alt-P               -  partial call check",
    "Alt-B,Alt-E         -  jump to BEGINING / END of the log",
    "Alt-3               -  jump to #QSO",
    "*Ctr-F1..Ctr-F4     -  set CW dot/dash/space ratio",
    "Tab                 -  back to the previous field",
    "Alt-S               -  search CALL field in the log",
    "Ctr-P               -  change points for QSO (use \x18,\x19,ESC)",
    "Ctr-D               -  save default setup (start setup)",
    "Ctr-S               -  save operator related setup",
    "Ctr-L               -  load operator related setup",
    "Alt-N               -  notebook, (Ctr-Ent = copy record to log)",
    "Ctr-N               -  save notebook to file",
    "Alt-M               -  scren save",
    "+ (at line end)     -  write QSO + send F3",
    "",
    "",
};

namespace {

constexpr int last_top = help_line_count - help_rows;  // 37: line 60 on the last row
constexpr std::string_view scp_help_line = "SCP               -  MASTER.SCP partial calls ON/OFF";

void DrawHelpPage(CellScreen& screen, const HelpText& lines, int top) {
  screen.ClearWindow();
  for (int i = 1; i <= help_rows; ++i) {
    const std::string_view line = lines[static_cast<std::size_t>(top + i - 1)];
    screen.SetTextColor(!line.empty() && line[0] == ' ' ? 11 : 14);
    screen.GotoCell(6, i);
    screen.Write(line);
  }
}

}  // namespace

HelpText HelpLines(bool with_scp) {
  HelpText lines = help_lines;
  if (!with_scp) return lines;
  // Under the last command word; the lines below it move down into the empty
  // line above the keys' page, so that page starts where it always does.
  const auto quit = std::find_if(lines.begin(), lines.end(), [](std::string_view l) { return l.starts_with("QUIT"); });
  const auto keys = std::find_if(lines.begin(), lines.end(), [](std::string_view l) { return l.starts_with("  K E Y S"); });
  if (quit == lines.end() || keys == lines.end() || keys - quit < 2 || !(keys - 1)->empty()) return lines;
  std::copy_backward(quit + 1, keys - 1, keys);
  *(quit + 1) = scp_help_line;
  return lines;
}

int HelpTopAfterKey(int top, KeyCode key) {
  switch (key) {
    case key_up: return top > 0 ? top - 1 : top;
    case key_down: return top + help_rows < help_line_count ? top + 1 : top;
    case key_pgdn: return std::min(top + help_rows, last_top);
    case key_pgup: return std::max(top - help_rows, 0);
    default: return top;
  }
}

void ShowHelpText(Console& console, PopupStack& popups, const HelpText& lines) {
  CellScreen& screen = console.screen;
  CursorOff(screen);
  screen.SetTextBackground(1);
  popups.OpenPopup(1, 1, 80, 25, " H E L P ", 11, 12);
  int top = 0;
  for (;;) {
    DrawHelpPage(screen, lines, top);
    const KeyCode key = ReadKeyCode(console.keyboard);
    if (key == key_esc) break;
    top = HelpTopAfterKey(top, key);
  }
  popups.ClosePopup();
}

}  // namespace zk
