// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/contest/setup_picker.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/popups.h"
#include "common/widgets.h"
#include "logger/contest/commands.h"
#include "logger/contest/entry_screen.h"
#include "logger/contest/keyer_session.h"
#include "logger/contest/logger_state.h"
#include "logger/contest/startup.h"
#include "logger/keyer/setup_files.h"
#include "platform/core/file_names.h"
#include "platform/linux/files.h"

namespace zk {

namespace {

// Saves and loads keyer setups as .SET files in answer to the operator's keys. Loading goes
// through ReadSetup, whether the file is the default one or one picked from a list, and saving
// writes the current keyer settings under the default name or a typed one. The functions run over
// the entry screen, so those that draw there have to give the log's window or cursor back.
constexpr std::size_t max_listed_setups = 20;

// A line typed at the cursor as a DOS program reads one: characters echo,
// Backspace takes the last one back, Enter ends it. The first keep
// characters are the result; the echo stops at the window's edge.
std::string ReadPlainLine(Console& console, std::size_t keep) {
  CellScreen& screen = console.screen;
  const int x0 = screen.WhereX(), y = screen.WhereY();
  // Leaves the last column for the cursor: behind the 12-character prompt x0 is 13, and in a
  // window 26 wide that gives 13 characters. The lower limit of 0 matters because a negative
  // number would become a huge size.
  const std::size_t room = static_cast<std::size_t>(std::max(screen.WindowWidth() - x0, 0));
  std::string line;
  for (;;) {
    const KeyCode key = ReadKeyCode(console.keyboard);
    if (key == key_enter) break;
    if (key == key_backspace) {
      if (!line.empty()) line.pop_back();
    } else if (key >= 32 && key < 256 && line.size() < room) {
      line += static_cast<char>(key);
    } else {
      continue;
    }
    screen.PutRun(x0, y, static_cast<int>(room), ' ', screen.TextAttr());
    screen.PutText(x0, y, line, screen.TextAttr());
    screen.GotoCell(x0 + static_cast<int>(line.size()), y);
  }
  // The line may be longer than the result: 13 characters can be typed for an operator name, but
  // only the first 8 count.
  return line.substr(0, std::min(keep, line.size()));
}

void ReadSetup(LoggerState& state, const std::string& file_name) {
  ReadSetupFile(state.keyer, file_name);
  // Drops keys pressed while the file was being read, so they do not act on the entry line.
  FlushKeyboard(state.console.keyboard);
}

}  // namespace

void LoadDefaultSetup(LoggerState& state) {
  if (const std::optional<std::string> found = FindFile(default_setup_name)) ReadSetup(state, *found);
}

void SaveDefaultSetup(LoggerState& state) {
  CellScreen& screen = state.console.screen;
  const int x = screen.WhereX(), y = screen.WhereY();
  WriteSetupFile(state.keyer.keyer, std::string(default_setup_name));
  ShowNotice(screen, 20, " Start setup saved -> DEFAULT.SET ");
  screen.GotoCell(x, y);
}

void SaveSetup(LoggerState& state) {
  CellScreen& screen = state.console.screen;
  state.popups.OpenPopup(45, 3, 72, 5, " SAVE SETUP ", 11, 11);
  screen.ClearWindow();
  screen.Write(" OPERATOR : ");
  const std::string name = ReadPlainLine(state.console, 8);
  // Closed before the name is checked, so a refused name leaves no window behind.
  state.popups.ClosePopup();
  if (!PassesNameRule(name)) return;
  WriteSetupFile(state.keyer.keyer, name + ".SET");
}

void LoadSetup(LoggerState& state) {
  CellScreen& screen = state.console.screen;
  const int x = screen.WhereX(), y = screen.WhereY();
  std::vector<std::string> names;
  // Twelve characters are a name of eight, the dot and SET; longer names are left out of the list.
  for (const std::string& name : ListFiles("*.SET"))
    if (name.size() <= 12 && names.size() < max_listed_setups) names.push_back(name);
  // Leaves before the background or any window is touched, so there is nothing to put back.
  if (names.empty()) return;
  const int n = static_cast<int>(names.size());
  screen.SetTextBackground(0);
  // The frame takes two rows, so the list has exactly n inside: three setups give rows 2..6 with
  // three lines free.
  state.popups.OpenPopup(57, 2, 78, n + 3, " LOAD SETUP ", 14, 12);
  screen.ClearWindow();
  std::string hotkeys;
  for (int i = 0; i < n; ++i) {
    const char letter = static_cast<char>('A' + i);
    // The letters are added in the order of names, so the place of a letter is also the index of
    // its file; 20 setups use A..T.
    hotkeys += letter;
    const std::string& name = names[static_cast<std::size_t>(i)];
    screen.GotoCell(6, i + 1);
    screen.Write(std::string(1, letter) + ".  " + name.substr(0, name.find('.')));
  }
  const std::uint8_t chosen = PickFromList(state.console, 4, 1, 25, n, 0, 0x40, hotkeys);
  state.popups.ClosePopup();
  // 255 stands for no choice; any other value must be a valid index before names is read with it.
  if (chosen != 255 && chosen < n) {
    const std::string& file = names[chosen];
    ReadSetup(state, file);
    state.setup_name = UpperName(file);
    RedrawKeyerHeader(state);
  }
  screen.SetTextBackground(2);
  // The saved cursor cell counts from the log window's corner, so that window must be current
  // again before GotoCell.
  screen.SetWindow(log_left, log_top, log_right, log_bottom);
  screen.GotoCell(x, y);
}

}  // namespace zk
