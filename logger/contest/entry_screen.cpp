// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/contest/entry_screen.h"

#include <algorithm>
#include <cmath>

#include "common/popups.h"
#include "logger/contest/keyer_session.h"
#include "logger/contest/logger_state.h"
#include "platform/core/file_names.h"

namespace zk {
namespace {

constexpr std::uint8_t clock_band_attr = 0x30;  // black on cyan
constexpr std::uint8_t frame_attr = 0x07;
constexpr std::uint8_t header_letter_attr = 0x0B;
constexpr std::uint8_t double_line = 0xCD;

// The column header of the log frame: words and runs of double-line characters.
struct HeaderPiece {
  std::string_view word;
  int line_after;
};
constexpr HeaderPiece column_header[] = {{"NR", 2},   {"UTC", 4}, {"CALL", 8}, {"BAND", 1}, {"RS", 2},  {"RR", 2},
                                         {"NRR", 1},  {"MEMB", 1}, {"P", 1},   {"MULT", 1}, {"PA", 0}};

void DrawColumnHeader(CellScreen& screen) {
  int col = 6;
  for (const HeaderPiece& piece : column_header) {
    screen.PutText(col, 9, piece.word, header_letter_attr);
    col += static_cast<int>(piece.word.size());
    screen.PutRun(col, 9, piece.line_after, double_line, frame_attr);
    col += piece.line_after;
  }
}

}  // namespace

void SelectLogWindow(CellScreen& screen) {
  screen.SetWindow(log_left, log_top, log_right, log_bottom);
  screen.SetTextAttr(log_window_attr);
}

void SelectHeaderArea(CellScreen& screen) {
  screen.SetWindow(2, 1, 60, 8);
  screen.SetTextAttr(header_attr);
}

void DrawEntryFixedParts(CellScreen& screen) {
  screen.SetWindow(1, 1, screen_cols, screen_rows);
  screen.SetTextAttr(frame_attr);
  screen.PutRun(62, 1, 19, ' ', clock_band_attr);
  screen.PutText(62, 1, " TIME -", clock_band_attr);
  DrawBox(screen, 1, 9, 61, 19, frame_attr);
  DrawColumnHeader(screen);
  screen.PutRun(62, 24, 19, ' ', clock_band_attr);
  screen.PutRun(62, 25, 19, ' ', clock_band_attr);
  screen.PutText(62, 24, "    Alt-H   HELP", clock_band_attr);
  SelectLogWindow(screen);
  screen.ClearWindow();
}

void DrawStatusHeader(CellScreen& screen, const HeaderValues& v) {
  SelectHeaderArea(screen);
  screen.ClearWindow();
  DrawBox(screen, 5, 1, 54, 3, 15);
  screen.SetTextAttr(header_attr);
  auto put = [&](int x, int y, const std::string& text) { screen.PutText(x, y, text, header_attr); };
  put(16, 2, "ZEKAVONIKA CW CONTEST ver " + std::string(version_text));
  put(5, 4, "F I L E   :   " + v.contest_name);
  put(5, 5, "C A L L   :   " + v.own_call);
  put(5, 6, "ACCELER.  :   " + std::to_string(v.acceleration) + " WPM");
  put(5, 7, "PORT CW   :   " + (v.cw_enabled ? v.port_name + "    " : std::string("DISABLED")));
  put(5, 8, "S E T U P :   " + v.setup_name + "    ");
  put(33, 4, "RTS STAT. :  0 V");
  put(33, 5, "CW TONE   :  " + (v.sidetone_on ? std::to_string(v.sidetone_hz) + " Hz" : std::string("OFF    ")));
  put(33, 6, "CW SPEED  :  " + std::to_string(v.speed) + " WPM ");
  put(33, 7, std::string("CW ABBREV.:  ") + (v.abbreviations_on ? "ON " : "OFF"));
  const long seconds = std::lround(v.loop_period_ticks / 18.0);
  put(33, 8, "F1 LOOP   :  " + (v.loop_on ? "ON " + std::to_string(seconds) + " sec." : std::string("OFF")));
}

HeaderValues HeaderValuesOf(const LoggerState& state) {
  HeaderValues v;
  v.contest_name = UpperName(state.files.contest_name.view());
  v.own_call = state.params.own_call.str();
  v.cw_enabled = state.cw_enabled;
  v.port_name = state.port_name;
  v.setup_name = state.setup_name;
  FillKeyerHeaderValues(state, v);
  return v;
}

void DrawField(CellScreen& screen, int row, int column, int width, std::string_view text) {
  const std::uint8_t attr = screen.TextAttr();
  screen.PutRun(column, row, width + 1, ' ', attr);
  screen.PutText(column, row, text, attr);
}

void DrawNumberField(CellScreen& screen, int row, int column, int value) {
  const std::string text = std::to_string(value);
  DrawField(screen, row, column, static_cast<int>(text.size()), text);
}

void DrawLogLine(CellScreen& screen, int row, const QsoRecord& r) {
  using namespace log_column;
  DrawField(screen, row, qso_nr, 4, r.qso_nr.view());
  DrawField(screen, row, time_on, 4, r.time_on.view());
  DrawField(screen, row, call, 14, r.call.view());
  DrawField(screen, row, band, 3, r.band.view());
  DrawField(screen, row, rst_sent, 3, r.rst_sent.view());
  DrawField(screen, row, rst_rcvd, 3, r.rst_rcvd.view());
  DrawField(screen, row, nr_rcvd, 4, r.nr_rcvd.view());
  DrawField(screen, row, member_nr, 4, r.member_nr.view());
  DrawNumberField(screen, row, points, r.points);
  DrawField(screen, row, mult, 6, r.mult.view());
  DrawNumberField(screen, row, part, r.part);
}

void ScrollLogWindow(CellScreen& screen) {
  screen.GotoCell(1, log_lines);
  screen.NewLine();
}

void ShowLogEnd(LoggerState& state) {
  CellScreen& screen = state.console.screen;
  QsoLog& log = state.log;
  SelectLogWindow(screen);
  const int n = log.LoggedCount();
  int row = 1;
  for (int k = std::max(1, n - 8); k <= n + 1; ++k) {
    DrawLogLine(screen, row, log.Slot(k));
    if (row < log_lines) {
      ++row;
    } else {
      ScrollLogWindow(screen);
    }
  }
  state.entry.entry_row = std::max(row - 1, 1);
  log.current_qso = log.next_qso;
}

}  // namespace zk
