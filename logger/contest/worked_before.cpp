// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/contest/worked_before.h"

#include <string>

#include "logger/contest/info_area.h"
#include "logger/rules/dupe_check.h"
#include "logger/rules/station_rules.h"
#include "logger/scp/scp_matches.h"

namespace zk {

namespace {

// Fills the information area while a call is worked on. CheckDupe shows one line per band with the
// last earlier contact and returns whether the call is a duplicate; ShowCallCompletions fills a
// grid with calls matching the typed text. Both draw inside EnterInfoArea and leave through
// BackToLogWindow. Sources are taken in a fixed order: this log first, then the other computers'
// contacts if the shared log is on, and for completions the super-check-partial list last.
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

// Place k (from 0) of the four columns of six, filled column by column.
void PutInPlace(CellScreen& screen, std::size_t k, std::string_view text, std::uint8_t attr) {
  // Place 7, for example, is column 7 / 6 = 1 and row 7 % 6 = 1, which puts the text at screen
  // column 17, row 2.
  const int column = static_cast<int>(k) / completion_rows, row = static_cast<int>(k) % completion_rows;
  screen.PutText(completion_first_column + column * completion_column_step, row + 1, text, attr);
}

}  // namespace

// The part and band only decide what counts as a duplicate; contacts on other bands are still
// drawn. The return value is the same flag that triggers the warning and the mark on the entry
// line.
bool CheckDupe(const RulesContext& ctx, std::string_view call, std::string_view band, int part) {
  CellScreen& screen = ctx.console.screen;
  const WindowState before = screen.SaveWindowState();
  EnterInfoArea(screen);
  for (int b = 1; b <= band_count; ++b) {
    screen.PutText(2, b, band_texts[static_cast<std::size_t>(b)], info_attr);
    // The flags are read as they stand and not worked out here, so they must already fit the call
    // being shown.
    if (ctx.rules.mults.new_mult_on_band[static_cast<std::size_t>(b)])
      screen.PutRun(5, b, 1, needed_mark, info_attr);
  }
  // With the shared log the other computers' contacts count too; a line of
  // theirs names its computer.
  const StationView& station = ctx.rules.station;
  // Without the shared log only the found member is filled. The computer names then stay empty,
  // which makes the drawing loop below choose the plain WorkedLine.
  StationWorkedBefore over_station;
  if (station.on) {
    over_station = FindStationWorkedBefore(ctx.log, station, call, band, part, ctx.log.current_qso);
  } else {
    over_station.found = FindWorkedBefore(ctx.log, call, band, part, ctx.log.current_qso);
  }
  const WorkedBefore& worked = over_station.found;
  if (worked.dupe && ctx.duplicate_warning) ctx.duplicate_warning();
  for (int row = 1; row <= band_count; ++row) {
    const QsoRecord* earlier = worked.last[static_cast<std::size_t>(row)];
    // No earlier contact on this band: the row keeps just its band name and, where set, the mark.
    if (earlier == nullptr) continue;
    const std::string_view computer = over_station.station[static_cast<std::size_t>(row)];
    screen.SetTextAttr(worked.same[static_cast<std::size_t>(row)] ? dupe_attr : worked_attr);
    WriteClipped(screen, worked_line_column, row, computer.empty() ? WorkedLine(*earlier) : OtherWorkedLine(computer, *earlier));
  }
  BackToLogWindow(screen, before);
  // The mark belongs to the entry line, outside the information area, so it is drawn after that
  // window has been left.
  if (worked.dupe) {
    std::string mark = std::string(call) + " ";
    // Call, blank and blocks fill 12 columns: W1AW takes 4 + 1 and gets 11 - 4 = 7 blocks, columns
    // 14 to 25. The test keeps the unsigned subtraction from wrapping round for a longer call,
    // which gets no blocks.
    if (call.size() <= dupe_mark_width - 1) mark.append(dupe_mark_width - call.size(), static_cast<char>(full_block));
    PutOnEntryLine(screen, ctx.entry_row, dupe_mark_column, mark, log_alert_attr);
  }
  return worked.dupe;
}

void ShowCallCompletions(const RulesContext& ctx, std::string_view text) {
  CellScreen& screen = ctx.console.screen;
  const WindowState before = screen.SaveWindowState();
  EnterInfoArea(screen);
  // The count must not exceed completion_places, because the unsigned subtractions below work out
  // the places left from it.
  std::vector<std::string_view> listed = CallCompletions(ctx.log, text, ctx.log.current_qso, completion_places);
  // The other computers' calls follow this log's own.
  if (ctx.rules.station.on) {
    const std::vector<std::string_view> others =
        OtherCallCompletions(ctx.rules.station, text, listed, completion_places - listed.size());
    listed.insert(listed.end(), others.begin(), others.end());
  }
  for (std::size_t k = 0; k < listed.size(); ++k) PutInPlace(screen, k, listed[k], info_attr);
  // Runs last, so list calls get only the places that logged calls left over, in a colour of their
  // own.
  if (ctx.scp) {
    const ScpPlaces found = ScpMatchesFor(*ctx.scp, text, listed, completion_places - listed.size());
    const std::uint8_t attr = found.kind == ScpPlaces::Kind::busted ? scp_busted_attr : scp_partial_attr;
    std::size_t k = listed.size();
    for (std::string_view call : found.calls) PutInPlace(screen, k++, call, attr);
    // After the loop k is the next free place. With 20 logged calls and 3 from the list, the count
    // of those left out lands in place 23, the last of the grid.
    if (found.more > 0) PutInPlace(screen, k, "+" + std::to_string(found.more), attr);
  }
  BackToLogWindow(screen, before);
}

}  // namespace zk
