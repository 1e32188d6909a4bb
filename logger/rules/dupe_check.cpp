// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/rules/dupe_check.h"

#include <algorithm>
#include <array>

#include "logger/rules/rules_screen.h"
#include "logger/scp/scp_matches.h"

namespace zk {

namespace {

constexpr std::uint8_t needed_mark = 0x01;  // CP437 smiley: the prefix is still needed on this band
constexpr std::uint8_t full_block = 0xDB;
constexpr std::uint8_t worked_attr = 0x1F;
constexpr std::uint8_t dupe_attr = 0x1C;
constexpr int worked_line_column = 6;
constexpr int dupe_mark_column = 14;
constexpr std::size_t dupe_mark_width = 11;  // call and blocks end at column 25
constexpr int completion_first_column = 3;
constexpr int completion_column_step = 14;
constexpr int completion_rows = info_bottom - info_top + 1;
constexpr std::size_t completion_places = 4 * completion_rows;
// The super-check-partial calls after the logged ones: light cyan on blue,
// likely busted calls yellow on blue.
constexpr std::uint8_t scp_partial_attr = 0x1B;
constexpr std::uint8_t scp_busted_attr = 0x1E;

// DDMMYY as DD.MM.YY.
std::string DottedDate(std::string_view date) {
  auto part = [&](std::size_t from, std::size_t count) {
    return from < date.size() ? std::string(date.substr(from, count)) : std::string();
  };
  return part(0, 2) + "." + part(2, 2) + "." + part(4, 2);
}

std::string WorkedLine(const QsoRecord& q) {
  return PadLeft(q.qso_nr.view(), 4) + "  " + DottedDate(q.qso_date.view()) + " " + q.time_on.str() + " " +
         q.call.str() + " " + q.rst_sent.str() + " " + q.rst_rcvd.str() + q.nr_rcvd.str() + " " + q.member_nr.str() +
         " " + NumberText(q.points) + " " + q.mult.str() + " (" + NumberText(q.part) + ")";
}

// What a station signs behind its call when not at home, besides a call area digit.
constexpr std::array<std::string_view, 3> portable_suffixes = {"P", "M", "QRP"};

bool IsPortableSuffix(std::string_view text) {
  if (text.size() == 1 && text[0] >= '0' && text[0] <= '9') return true;
  return std::find(portable_suffixes.begin(), portable_suffixes.end(), text) != portable_suffixes.end();
}

// Place k (from 0) of the four columns of six, filled column by column.
void PutInPlace(CellScreen& screen, std::size_t k, std::string_view text, std::uint8_t attr) {
  const int column = static_cast<int>(k) / completion_rows, row = static_cast<int>(k) % completion_rows;
  screen.PutText(completion_first_column + column * completion_column_step, row + 1, text, attr);
}

}  // namespace

std::string NormalizeCall(std::string_view call) {
  std::string text(call.substr(0, std::min<std::size_t>(call.size(), 14)));
  // A portable suffix goes whatever the length of the call before it; a short
  // call's "/" would otherwise be taken for the end of a prefix (K1A/P as K1AP).
  for (std::size_t slash = text.rfind('/'); slash != std::string::npos && slash > 0;) {
    if (!IsPortableSuffix(std::string_view(text).substr(slash + 1))) break;
    text.erase(slash);
    slash = text.rfind('/');
  }
  // Walking down from the end, a deletion never moves a position still to be visited.
  for (std::size_t p = text.size(); p >= 2; --p) {
    if (text[p - 1] != '/') continue;
    if (p <= 4)
      text.erase(p - 1, 1);
    else
      text.erase(p - 1);
  }
  return text;
}

bool CheckDupe(const RulesContext& ctx, std::string_view call, std::string_view band, int part) {
  CellScreen& screen = ctx.console.screen;
  const WindowState before = screen.SaveWindowState();
  bool dupe = false;
  EnterInfoArea(screen);
  for (int b = 1; b <= band_count; ++b) {
    screen.PutText(2, b, band_texts[static_cast<std::size_t>(b)], info_attr);
    if (ctx.rules.mults.new_mult_on_band[static_cast<std::size_t>(b)])
      screen.PutRun(5, b, 1, needed_mark, info_attr);
  }
  const std::string wanted = NormalizeCall(call);
  for (int i = 1; !wanted.empty() && i < ctx.log.current_qso; ++i) {
    const QsoRecord& earlier = ctx.log.Slot(i);
    if (NormalizeCall(earlier.call.view()) != wanted) continue;
    const bool same = earlier.band.view() == band && earlier.part == part;
    if (same) {
      if (ctx.duplicate_warning) ctx.duplicate_warning();
      dupe = true;
    }
    // A band text that names no band has no line of its own in the panel.
    const int row = BandIndex(earlier.band.view());
    if (row == 0) continue;
    // A later match writes over an earlier one's line, blanked first so that
    // no tail of a longer earlier line stays behind.
    screen.SetTextAttr(same ? dupe_attr : worked_attr);
    screen.PutRun(worked_line_column, row, screen.WindowWidth() - worked_line_column + 1, ' ', worked_attr);
    WriteClipped(screen, worked_line_column, row, WorkedLine(earlier));
  }
  BackToLogWindow(screen, before);
  if (dupe) {
    std::string mark = std::string(call) + " ";
    if (call.size() <= dupe_mark_width - 1) mark.append(dupe_mark_width - call.size(), static_cast<char>(full_block));
    PutOnEntryLine(screen, ctx.entry_row, dupe_mark_column, mark, log_alert_attr);
  }
  return dupe;
}

void ShowCallCompletions(const RulesContext& ctx, std::string_view text) {
  CellScreen& screen = ctx.console.screen;
  const WindowState before = screen.SaveWindowState();
  EnterInfoArea(screen);
  std::vector<std::string_view> listed;
  for (int i = 1; !text.empty() && i < ctx.log.next_qso && listed.size() < completion_places; ++i) {
    if (i == ctx.log.current_qso) continue;
    const std::string_view logged = ctx.log.Slot(i).call.view();
    if (!logged.starts_with(text)) continue;
    PutInPlace(screen, listed.size(), logged, info_attr);
    listed.push_back(logged);
  }
  if (ctx.scp) {
    const ScpPlaces found = ScpMatchesFor(*ctx.scp, text, listed, completion_places - listed.size());
    const std::uint8_t attr = found.kind == ScpPlaces::Kind::busted ? scp_busted_attr : scp_partial_attr;
    std::size_t k = listed.size();
    for (std::string_view call : found.calls) PutInPlace(screen, k++, call, attr);
    if (found.more > 0) PutInPlace(screen, k, "+" + std::to_string(found.more), attr);
  }
  BackToLogWindow(screen, before);
}

}  // namespace zk
