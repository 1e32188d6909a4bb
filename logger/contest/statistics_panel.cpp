// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/contest/statistics_panel.h"

#include <string>

#include "common/text_utils.h"
#include "common/widgets.h"
#include "logger/contest/info_area.h"
#include "logger/rules/score.h"
#include "logger/rules/station_rules.h"

namespace zk {

namespace {

// Draws the statistics panel and the paged list of earlier contacts that match a partial call.
// Both functions save the window state, draw in a window of their own and finish through
// BackToLogWindow, so the operator returns to the log window. ShowStatistics does more than draw:
// the totals it computes are written back into the shared multiplier state. With the shared log
// on, both also take in the other computers' contacts.
constexpr int panel_left = 62, panel_top = 2, panel_right = 80, panel_bottom = 23;
constexpr std::uint8_t panel_attr = 0x3F;
constexpr std::uint8_t current_band_mask = 0x50;
// The window is 80 - 62 + 1 = 19 columns wide. Text starts at column 2, so 17 characters end at
// column 18 and one blank column stays on each side.
constexpr int panel_line_width = 17;
// Band b goes on row 5 + b. The fixed texts put a rule on row 12, so rows 6 to 11 are free for
// bands.
constexpr int first_band_row = 6;
constexpr int partial_lines_per_page = 6;

struct PanelText {
  int row, column;
  std::string text;
};

const std::string double_line(panel_line_width, '\xCD');
const std::string single_line(panel_line_width, '-');

// Positions count from 1 inside the panel window. Here the row comes first and the column second,
// while PutPanel takes the column first.
const PanelText panel_texts[] = {
    {1, 2, double_line},    {2, 6, "STATISTICS"}, {3, 2, double_line},  {4, 2, "BAN QSO MULT  POI"},
    {5, 2, single_line},    {12, 2, single_line}, {13, 2, "TOTAL"},     {14, 2, double_line},
    {15, 2, "DBASE SIZE"},  {16, 2, "#QSO/hour"}, {17, 2, double_line}, {18, 2, "SCORE"},
    {19, 2, double_line},   {20, 3, "EFECT. WKD  TIME"}, {22, 2, double_line},
};

void PutPanel(CellScreen& screen, int column, int row, std::string_view text) {
  screen.GotoCell(column, row);
  screen.Write(text);
}

// The contact number must fill exactly the first four characters: ShowPartialCallList cuts them
// off and puts the computer's name there for contacts of other computers.
std::string PartialLine(const QsoRecord& q) {
  std::string line = PadLeft(q.qso_nr.view(), 4) + " " + q.time_on.str() + " " + PadRight(q.call.view(), 14) + " " +
                     q.band.str() + " " + q.member_nr.str() + " " + q.rst_rcvd.str() + " " + q.nr_rcvd.str();
  if (!q.mult.empty()) line += "   MULT";
  return line;
}

}  // namespace

void ShowStatistics(const RulesContext& ctx) {
  CellScreen& screen = ctx.console.screen;
  // The figures are counted afresh from the log at each redraw, so a corrected or added contact
  // shows up without any running totals to adjust.
  const ScoreFigures figures = ctx.rules.station.on ? StationScoreOf(ctx.log, ctx.rules.mults, ctx.rules.station)
                                                    : ScoreOf(ctx.log, ctx.rules.mults);
  const WindowState before = screen.SaveWindowState();
  screen.SetWindow(panel_left, panel_top, panel_right, panel_bottom);
  screen.SetTextAttr(panel_attr);
  screen.ClearWindow();
  for (const PanelText& t : panel_texts) PutPanel(screen, t.column, t.row, t.text);
  // Whole hours first, then the minutes of what remains; ticks short of a full minute are dropped.
  const std::uint32_t ticks = ctx.operating_ticks;
  PutPanel(screen, 3, 21,
           NumberText(ticks / ticks_per_hour, 2) + " HOUR " + NumberText((ticks % ticks_per_hour) / ticks_per_minute, 2) +
               " MIN");
  for (int b = 1; b <= band_count; ++b) {
    const BandScore& s = figures.bands[static_cast<std::size_t>(b)];
    const int row = first_band_row + b - 1;
    PutPanel(screen, 2, row, band_texts[static_cast<std::size_t>(b)]);
    PutPanel(screen, 6, row, NumberText(s.contacts, 3));
    PutPanel(screen, 10, row, NumberText(s.mults, 3));
    PutPanel(screen, 14, row, NumberText(s.points, 5));
    // The bar goes over a finished row. Drawn before the figures, it would be overwritten by text
    // in the plain panel colour.
    if (b == ctx.log.current_band) ToggleBar(screen, 2, row, panel_line_width, current_band_mask);
  }
  PutPanel(screen, 13, 16, RateText(figures.counted_contacts, ticks));
  PutPanel(screen, 10, 13, NumberText(figures.total_mults, 3) + " " + NumberText(figures.total_points, 5));
  PutPanel(screen, 11, 18, NumberText(figures.Score(), 7));
  PutPanel(screen, 14, 15, NumberText(ctx.rules.members.member_count(), 4));
  // The context is const, but the rules state behind it is not. Code that reads these totals gets
  // what the panel last showed, including the other computers' share when the shared log is on.
  ctx.rules.mults.total_mults = static_cast<std::int32_t>(figures.total_mults);
  ctx.rules.mults.total_points = static_cast<std::int32_t>(figures.total_points);
  BackToLogWindow(screen, before);
}

void ShowPartialCallList(const RulesContext& ctx, std::string_view text) {
  CellScreen& screen = ctx.console.screen;
  const WindowState before = screen.SaveWindowState();
  EnterInfoArea(screen);
  // This log's earlier contacts, then with the shared log the other computers', each naming its computer.
  std::vector<std::string> lines;
  // An empty text would be found in every call, so it lists nothing from this log. The match may
  // start anywhere: "1AB" finds W1ABC. The contact being entered, current_qso, is left out.
  for (int i = 1; !text.empty() && i < ctx.log.current_qso; ++i) {
    const QsoRecord& q = ctx.log.Slot(i);
    if (q.call.view().find(text) != std::string_view::npos) lines.push_back(PartialLine(q));
  }
  if (ctx.rules.station.on)
    for (const StationContact* c : OthersContaining(ctx.rules.station, text))
      lines.push_back(PadRight(c->station, 4) + PartialLine(*c->record).substr(4));
  int listed = 0;
  for (const std::string& line : lines) {
    // Six lines fill the area; the page waits before the seventh so none scrolls away.
    if (listed > 0 && listed % partial_lines_per_page == 0) {
      if (ReadKeyCode(ctx.console.keyboard) == key_esc) break;
      screen.ClearWindow();
    }
    WriteClipped(screen, 1, listed % partial_lines_per_page + 1, line);
    ++listed;
  }
  BackToLogWindow(screen, before);
}

}  // namespace zk
