// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/rules/report_print.h"

#include <algorithm>

#include "common/text_utils.h"
#include "logger/log/contest_files.h"
#include "logger/rules/report_text.h"

namespace zk {
namespace {

// "ZKV" in block letters, nine columns a letter; the fifth line names the contest.
constexpr std::array<std::string_view, 8> banner = {
    "######### ##     ## ##     ##",
    "      ##  ##    ##  ##     ##",
    "     ##   ##   ##   ##     ##",
    "    ##    #####      ##   ##",
    "   ##     ##  ##     ##   ##  Contest",
    "  ##      ##   ##     ## ##",
    " ##       ##    ##    ## ##",
    "######### ##     ##    ###",
};

constexpr std::string_view column_header =
    "   Nr    DATE    UTC     CALL        BAND Rs  Rr  NRr   MEMB  P MUL    PER";

class Printout {
 public:
  void Line(std::string_view text = {}) {
    out_ += text;
    out_ += crlf;
  }
  void EmptyLines(int count) {
    for (int i = 0; i < count; ++i) Line();
  }
  void Text(std::string_view text) { out_ += text; }
  void FormFeed() {
    out_ += '\f';
    out_ += crlf;
  }
  void Rule() { Line(" " + std::string(74, '\xC4')); }
  void PageHeader(int page, int pages) {
    Line("                            PAGE  : " + std::to_string(page) + " of " + std::to_string(pages));
    EmptyLines(2);
    Rule();
    Line(column_header);
    Rule();
  }
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
};

std::string DashDate(std::string_view ddmmyy) {
  return std::string(Piece(ddmmyy, 0, 2)) + '-' + std::string(Piece(ddmmyy, 2, 2)) + '-' +
         std::string(Piece(ddmmyy, 4, 2));
}

std::string LogLine(const QsoRecord& r) {
  std::string s = " ";
  s += r.qso_nr.view();
  s += "  " + DashDate(r.qso_date.view());
  s += "  ";
  s += r.time_on.view();
  s += "  " + PadToWidth(r.call.view(), 14);
  s += ' ';
  s += r.band.view();
  s += ' ';
  s += r.rst_sent.view();
  s += ' ';
  s += r.rst_rcvd.view();
  s += ' ' + PadToWidth(r.nr_rcvd.view(), 4);
  s += ' ' + PadToWidth(r.member_nr.view(), 4);
  s += ' ' + std::to_string(r.points);
  s += ' ' + PadToWidth(r.mult.view(), 5);
  s += " (" + std::to_string(r.part) + ")";
  if (r.Cancelled()) s += "CANCELLED!";
  return s;
}

void SummarySheet(Printout& p, const StationData& st, const RigDescription& rig, const DateTime& today) {
  p.EmptyLines(2);
  for (std::string_view line : banner) p.Line("            " + std::string(line));
  p.EmptyLines(5);
  p.Line("          ***** ZEKAVONIKA CW CONTEST " + std::to_string(today.year) + " *****");
  p.EmptyLines(3);
  p.Line("              C  A  L  L       :  " + st.own_call);
  p.Line("              ZKV MEMBER NR    :  " + st.own_member_nr);
  p.Line("              OPERATOR         :  " + st.operator_name);
  p.Line("              HOME ADRESS      :  " + st.home_address);
  p.Line("              PORTABLE ADRESS  :  " + st.portable_address);
  p.Line("              CATEGORY         :  " + st.category);
  p.EmptyLines(1);
  p.Line("              RIG DESCRIPTION");
  p.Line("             =================");
  p.Line("              TX/RX    : " + rig.tx_rx);
  p.Line("              A N T    : " + rig.antenna);
  p.Line("              SOFTWARE :  Zekavonikas " + std::string(version_text));
  p.EmptyLines(2);
  p.Line("         This is to certify that in the contest I have operated");
  p.Line("         my station in accordance to the license resolution, contest");
  p.Line("         rules and ham-spirit principle`s.");
  p.EmptyLines(8);
  p.Line("      Date  " + std::to_string(today.day) + "-" + std::to_string(today.month) + "-" +
         std::to_string(today.year) + "                     Signature................");
  p.FormFeed();
}

void MultiplierCheckList(Printout& p, const PrintoutSource& src, int pages) {
  const QsoLog& log = src.log;
  std::array<bool, band_count + 1> used{};
  for (int q = 1; q < log.next_qso; ++q)
    if (!log.Slot(q).Cancelled()) used[BandIndex(log.Slot(q).band.view())] = true;
  if (log.current_band >= 1 && log.current_band <= band_count) used[log.current_band] = true;

  p.Line("                            PAGE  : 2 of " + std::to_string(pages));
  p.EmptyLines(1);
  p.Line("              *****  MULTIPLIER CHECK LIST *****");
  p.EmptyLines(2);
  for (int b = 1; b <= band_count; ++b) {
    if (!used[b]) continue;
    const std::string band = RemoveChar(band_texts[b], ' ');
    p.Line(std::string(69, b == 1 ? '=' : '-'));
    p.Line(" BAND  " + band + " m :");
    int written = 0;
    for (const ShortText<6>& entry : src.mults.band_mults[static_cast<std::size_t>(b)]) {
      if (entry.empty()) break;
      if (written > 0 && written % 10 == 0) p.Line();
      std::string item(1, ' ');  // built step by step: GCC 12 warns falsely on " " + text + " "
      item += entry.view();
      item += ' ';
      p.Text(item);
      ++written;
    }
    p.Line();
    p.Line(" TOTAL(" + band + " m):  " + std::to_string(written));
  }
  p.Line(std::string(69, '='));
  p.EmptyLines(2);
  const std::int64_t score = std::int64_t{src.mults.total_mults} * src.mults.total_points;
  p.Line("       NR OF QSO        :  " + std::to_string(CountedContacts(log)));
  p.Line("       NR OF POINTS     :  " + std::to_string(src.mults.total_points));
  p.Line("       NR OF MULTIPL.   :  " + std::to_string(src.mults.total_mults));
  p.Line("       CLAIMED SCORE    :  " + std::to_string(score));
  p.FormFeed();
  p.EmptyLines(1);
}

void LogPages(Printout& p, const QsoLog& log, int lines_per_page, int pages) {
  int page = 3;
  p.PageHeader(page, pages);
  for (int q = 1; q < log.next_qso; ++q) {
    p.Line(LogLine(log.Slot(q)));
    if (q % lines_per_page == 0) {
      p.Rule();
      p.FormFeed();
      p.EmptyLines(1);
      p.PageHeader(++page, pages);
    }
  }
  p.Rule();
  p.Line("                                            Zekavonik ver " + std::string(version_text));
}

}  // namespace

int PrintoutPageCount(int next_qso, int lines_per_page) {
  return 2 + next_qso / lines_per_page + (next_qso % lines_per_page > 0 ? 1 : 0);
}

std::string LogPrintout(const PrintoutSource& source, const RigDescription& rig, const DateTime& today) {
  const int lines_per_page = std::clamp(rig.lines_per_page, min_lines_per_page, max_lines_per_page);
  const int pages = PrintoutPageCount(source.log.next_qso, lines_per_page);
  Printout p;
  SummarySheet(p, source.station, rig, today);
  MultiplierCheckList(p, source, pages);
  LogPages(p, source.log, lines_per_page, pages);
  return p.Take();
}

int ParseLinesPerPage(std::string_view typed) {
  while (!typed.empty() && typed.front() == ' ') typed.remove_prefix(1);
  while (!typed.empty() && typed.back() == ' ') typed.remove_suffix(1);
  if (typed.empty() || typed.size() > 3) return 0;
  int n = 0;
  for (char c : typed) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n >= min_lines_per_page && n <= max_lines_per_page ? n : 0;
}

}  // namespace zk
