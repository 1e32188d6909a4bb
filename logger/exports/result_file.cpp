// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/exports/result_file.h"

#include "logger/rules/report_text.h"
#include "platform/linux/files.h"

namespace zk {
namespace {

std::string ResultDate(std::string_view ddmmyy) {
  std::string s(Piece(ddmmyy, 2, 2));
  s += '/';
  s += Piece(ddmmyy, 0, 2);
  s += '/';
  s += Piece(ddmmyy, 4, 2);
  return s;
}

}  // namespace

std::string ResultFileText(const QsoLog& log) {
  std::string out;
  for (int q = 1; q < log.next_qso; ++q) {
    const QsoRecord& r = log.Slot(q);
    if (r.Cancelled()) continue;
    out += ResultDate(r.qso_date.view());
    out += ' ';
    out += r.time_on.view();
    out += ' ';
    out += QsoNumberText(q);
    out += ' ';
    out += r.band.view();
    out += " CW   ";
    out += PadToWidth(r.call.view(), 14);
    out += ' ';
    out += r.rst_rcvd.view();
    out += crlf;
  }
  return out;
}

void WriteResultFile(const QsoLog& log, std::string_view contest_name) {
  ReplaceFile(std::string(contest_name) + ".RES", ResultFileText(log));
}

}  // namespace zk
