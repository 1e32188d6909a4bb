// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/contest/country_lookup.h"

#include "common/text_utils.h"
#include "common/widgets.h"
#include "logger/contest/entry_screen.h"
#include "logger/contest/logger_state.h"
#include "platform/linux/files.h"

namespace zk {

// Fills state.prefixes from the country file and looks up the calls of logged contacts in it.
// LoadCountryFile must run before ResolvePrefix, which reads that table and the log slot and gives
// a failed look-up a notice and a beep if asked to.
void LoadCountryFile(LoggerState& state) {
  state.prefixes = ParseCountryFile(ReadWholeFile(country_file_name, country_file_max_bytes));
  CellScreen& screen = state.console.screen;
  screen.Write(std::string(country_file_name) + " -> " + std::to_string(state.prefixes.prefix_count()) +
               " prefixes installed.           ...any key...");
  ReadKeyCode(state.console.keyboard);
  FlushKeyboard(state.console.keyboard);
}

void UnknownPrefixBeep(LoggerState& state) {
  Clock& clock = state.console.clock;
  // The clock's milliseconds become nanoseconds: 250 ms gives 250000000.
  state.keyer.keyer.speaker.Beep(300, 500, clock, clock.MonotonicMs() * 1000000);
}

void ResolvePrefix(LoggerState& state, int n, bool show_message, ShortText<6>& main_prefix, std::uint8_t& points) {
  const PrefixResult r = ResolveCall(state.prefixes, state.log.Slot(n).call.view());
  // Both results are set before the early return, so the caller gets them with or without a
  // notice.
  main_prefix = r.main_prefix.view();
  points = r.points;
  if (r.found || !show_message) return;
  CellScreen& screen = state.console.screen;
  const std::string text = UnknownPrefixText(state.log.Slot(n).call.view());
  const int x = screen.WhereX(), y = screen.WhereY();
  const int length = static_cast<int>(text.size());
  // Four cells wider than the text: 10 characters take columns 21 to 34.
  screen.SetWindow(21, 20, length + 24, 20);
  screen.SetTextBackground(5);
  screen.SetTextColor(15);
  screen.ClearWindow();
  screen.Write(text);
  UnknownPrefixBeep(state);
  screen.SetTextBackground(2);
  SelectLogWindow(screen);
  screen.GotoCell(x, y);
}

}  // namespace zk
