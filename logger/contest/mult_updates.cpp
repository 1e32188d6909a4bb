// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/contest/mult_updates.h"

#include <string>

#include "common/text_utils.h"
#include "logger/contest/entry_screen.h"
#include "logger/contest/info_area.h"
#include "logger/contest/statistics_panel.h"

namespace zk {

void RecountMults(const RulesContext& ctx, int c, const BandSet& resolve_again) {
  RebuildMults(ctx.rules.mults, ctx.log, ctx.prefixes, resolve_again);
  if (c == ctx.log.current_qso && c >= 1 && c < ctx.log.next_qso) {
    const QsoRecord& contact = ctx.log.Slot(c);
    PutOnEntryLine(ctx.console.screen, ctx.entry_row, log_column::mult, contact.mult.empty() ? "     " : contact.mult.str());
  }
}

void CancelContact(const RulesContext& ctx, int n) {
  CellScreen& screen = ctx.console.screen;
  QsoRecord& contact = ctx.log.Slot(n);
  contact.points = 0;
  PutOnEntryLine(screen, ctx.entry_row, log_column::points, "0");
  if (n == ctx.log.next_qso) {
    contact.qso_date = "";
    contact.time_on = "";
    contact.call = "";
    contact.nr_rcvd = "";
    contact.member_nr = "";
    PutOnEntryLine(screen, ctx.entry_row, log_column::nr_rcvd, "    ");
    PutOnEntryLine(screen, ctx.entry_row, log_column::member_nr, "    ");
    return;
  }
  contact.qso_nr = cancelled_mark;
  PutOnEntryLine(screen, ctx.entry_row, log_column::qso_nr, cancelled_mark);
  if (!contact.mult.empty()) MultCheck(ctx, n, contact.mult.view(), contact.band.view());
  RecountMults(ctx, n);
  ShowStatistics(ctx);
}

void MultCheck(const RulesContext& ctx, int n, std::string_view m, std::string_view t,
               const std::function<void(int)>& after_step) {
  CellScreen& screen = ctx.console.screen;
  QsoLog& log = ctx.log;
  // The cancelled contact's own fields may be what m and t point into.
  const std::string prefix(m);
  const std::string band(t);
  const int r = ctx.entry_row;
  ctx.popups.OpenPopup(26, r + 8, 41, r + 10, "MULT.CHECK", 11, 12);
  screen.ClearWindow();
  for (int i = 1; i < log.next_qso; ++i) {
    if (i == n) continue;
    screen.GotoCell(2, 1);
    screen.Write("<-- " + FormatReal(100.0 * i / log.next_qso, 5, 1) + " %");
    if (after_step) after_step(i);
    QsoRecord& other = log.Slot(i);
    if (other.band.view() != band || other.Cancelled()) continue;
    const PrefixResult resolved = ResolveCall(ctx.prefixes, other.call.view());
    if (resolved.main_prefix.view() == prefix) {
      other.mult = resolved.main_prefix;
      break;
    }
  }
  log.Slot(n).mult = "";
  ctx.popups.ClosePopup();
}

}  // namespace zk
