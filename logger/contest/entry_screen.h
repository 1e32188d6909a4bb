// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The entry screen: the clock band, the status header, the log frame and the
// log window with one contact per line, and the help line.
#include <cstdint>
#include <string>
#include <string_view>

#include "logger/log/contest_files.h"
#include "logger/log/qso_record.h"
#include "platform/core/cell_screen.h"

namespace zk {

struct LoggerState;

constexpr std::uint8_t log_window_attr = 0x2F;  // white on green
// The log window's corners on the screen; contact current_qso stands on its line entry_row.
constexpr int log_left = 2, log_top = 10, log_right = 60, log_bottom = 18;
constexpr std::uint8_t header_attr = 0x4F;      // white on red
constexpr int log_lines = 9;

// Columns of the log-line fields inside the log window.
namespace log_column {
constexpr int qso_nr = 4;
constexpr int time_on = 9;
constexpr int call = 14;
constexpr int band = 29;
constexpr int rst_sent = 33;
constexpr int rst_rcvd = 37;
constexpr int nr_rcvd = 41;
constexpr int member_nr = 45;
constexpr int points = 50;
constexpr int mult = 52;
constexpr int part = 58;
}  // namespace log_column

// The values the status header shows besides the contest's own.
struct HeaderValues {
  std::string contest_name;
  std::string own_call;
  bool cw_enabled = false;
  std::string port_name;
  std::string setup_name;
  int acceleration = 0;
  bool sidetone_on = true;
  int sidetone_hz = 500;
  int speed = 22;
  bool abbreviations_on = true;
  bool loop_on = false;
  int loop_period_ticks = 0;
};

// The log window (columns 2-60, rows 10-18) as the current window, white on green.
void SelectLogWindow(CellScreen& screen);
// The header area (columns 2-60, rows 1-8) as the current window, white on red.
void SelectHeaderArea(CellScreen& screen);

// Clock band, log frame with its column header, empty log window, help line.
void DrawEntryFixedParts(CellScreen& screen);
void DrawStatusHeader(CellScreen& screen, const HeaderValues& values);
// What the header shows for this state.
HeaderValues HeaderValuesOf(const LoggerState& state);

// One field of a log line: its width plus one column blanked, then the text.
void DrawField(CellScreen& screen, int row, int column, int width, std::string_view text);
void DrawNumberField(CellScreen& screen, int row, int column, int value);
// A whole contact on a line of the log window (the log window is current).
void DrawLogLine(CellScreen& screen, int row, const QsoRecord& record);
// A line feed at the bottom of the log window: the lines move up by one.
void ScrollLogWindow(CellScreen& screen);

// The end of a reopened log: the last contacts and the empty next one; the
// entry line ends on the next contact's line and current_qso = next_qso.
void ShowLogEnd(LoggerState& state);

}  // namespace zk
