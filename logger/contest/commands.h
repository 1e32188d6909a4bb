// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Command words typed into the call field: reports, help, quit and time, the
// free log memory, the multiplier list, the member look-up and the keyer's
// port, sidetone, acceleration and F1-loop settings.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logger/keyer/keyer_state.h"
#include "platform/core/console.h"

namespace zk {

struct LoggerState;

enum class CommandMatch {
  exact,        // the whole text is the word
  prefix,       // the text begins with the word; the rest is a parameter
  first_three,  // the first three characters (of at least three) are the word
};
bool MatchesCommand(std::string_view text, std::string_view word, CommandMatch match);

// The number in positions from .. from + count - 1 (1-based) of the text;
// nullopt when that part is empty or holds anything but digits.
std::optional<int> NumberAt(std::string_view text, int from, int count);

// F1 loop interval in user ticks from "CQCQnn": nn x 18, or 60 without a usable nn.
std::int32_t LoopIntervalFor(std::string_view text);
// The header's F1 loop value: "ON ", the seconds rounded, " sec.", or "OFF       ".
std::string LoopHeaderText(bool on, std::int32_t interval_ticks);
// The header's sidetone value: the frequency and " Hz  ", or "OFF      ".
std::string SidetoneHeaderText(bool on, int frequency);
// The acceleration after "QRQnn" at the given speed: nn when it is a number,
// else the old value; speed + acceleration stays at most 60.
std::uint8_t AccelerationAfter(std::string_view text, std::uint8_t acceleration, std::uint8_t speed);
// "  Memory available for ", the free slots, " QSO`s".
std::string MemoryText(int log_capacity, int next_qso);
// The multipliers of a band in the order MULT shows them: by their first two
// characters, digits before letters, list order kept among equals.
std::vector<std::string> MultListOrder(const std::vector<std::string>& entries);

// Rows 20-25: the sorted multipliers, pausing for a key after every 52, then
// " (" n ")". No keystroke is left waiting.
void ShowMultList(Console& console, const std::vector<std::string>& entries);
// A one-line message on row 25 from column 3 to last_column, white on brown.
void ShowBottomMessage(CellScreen& screen, int last_column, std::string_view text);
// The one-line notice from column 14 of a row: a blank and the text in
// capitals, cut to 35 characters, white on magenta.
void ShowNotice(CellScreen& screen, int row, std::string_view text);

// The keyer's commands; each rewrites its value in the status header.
// "CQCQnn": the F1 loop on or off with nn seconds between calls.
void LoopCommand(KeyerState& keyer, CellScreen& screen, std::string_view text);
// "COMd" / "LPTd": releases the current port, then selects port d when the
// machine has it (the port in use stays as it is); otherwise says so on row
// 25 and leaves the current port and its lines alone. Returns what the header
// now shows as the port (empty when refused).
std::string PortCommand(KeyerState& keyer, CellScreen& screen, std::string_view text, bool com);
void RtsCommand(KeyerState& keyer, CellScreen& screen);
void AbbreviationCommand(KeyerState& keyer, CellScreen& screen);
// "SOUND" toggles the sidetone; "SOUNDnnn" sets nnn Hz and switches it on.
void SoundCommand(KeyerState& keyer, CellScreen& screen, std::string_view text);
// "QRQnn": the acceleration of the '+' marked parts.
void AccelerationCommand(KeyerState& keyer, CellScreen& screen, std::string_view text);

// Runs every command the text matches; false when it is no command (a call).
bool RunCommand(LoggerState& state, std::string_view text);
// True when the text matches a command word of the table (RunCommand takes
// SCP only while a super-check-partial list is loaded).
bool IsCommandWord(std::string_view text);

// The help viewer as the entry line uses it: afterwards the entry line's cursor.
void ShowHelp(LoggerState& state);

}  // namespace zk
