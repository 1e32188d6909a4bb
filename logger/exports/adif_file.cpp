#include "logger/exports/adif_file.h"

#include <cstdio>

#include "common/text_utils.h"
#include "logger/contest/entry_screen.h"
#include "logger/rules/report_text.h"
#include "platform/linux/files.h"

namespace zk {
namespace {

// An ADIF field: "<name:length>value " (with ":d" after the length for a date).
std::string AdifField(std::string_view name, std::string_view value, bool is_date = false) {
  std::string s = "<";
  s += name;
  s += ':';
  s += std::to_string(value.size());
  if (is_date) s += ":d";
  s += '>';
  s += value;
  s += ' ';
  return s;
}

std::string DdMmYy(const DateTime& t) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d%02d%02d", t.day % 100, t.month % 100, t.year % 100);
  return text;
}

}  // namespace

std::string AdifDate(std::string_view ddmmyy) {
  const std::string_view year = Piece(ddmmyy, 4, 2);
  int y = 0;
  bool digits = !year.empty();
  for (char c : year) {
    if (c < '0' || c > '9') digits = false;
    else y = y * 10 + (c - '0');
  }
  std::string s = digits && y > 90 ? "19" : "20";
  s += year;
  s += Piece(ddmmyy, 2, 2);
  s += Piece(ddmmyy, 0, 2);
  return s;
}

std::string AdifBand(std::string_view band) {
  if (band == "160") return "160m";
  return std::string(Piece(band, 0, 2)) + 'm';
}

std::string AdifText(const QsoLog& log, std::string_view own_call, const DateTime& today) {
  std::string out = "Export from Zekavonikas ver " + std::string(version_text) + " *** ";
  out += own_call;
  out += " *** ";
  out += DdMmYy(today);
  out += " <eoh>";
  out += crlf;
  for (int q = 1; q < log.next_qso; ++q) {
    const QsoRecord& r = log.Slot(q);
    if (r.Cancelled()) continue;
    out += AdifField("call", RemoveChar(Piece(r.call.view(), 0, 12), ' '));
    out += AdifField("qso_date", AdifDate(r.qso_date.view()), true);
    out += AdifField("time_on", r.time_on.view());
    out += AdifField("band", AdifBand(r.band.view()));
    out += crlf;
    out += AdifField("rst_sent", RemoveChar(r.rst_sent.view(), ' '));
    out += AdifField("rst_rcvd", RemoveChar(r.rst_rcvd.view(), ' '));
    // Most logging programs need the mode of a contact; every contact here is CW.
    out += AdifField("mode", "CW");
    out += "<eor>";
    out += crlf;
  }
  return out;
}

void ExportAdif(const QsoLog& log, std::string_view own_call, std::string_view contest_name,
                const DateTime& today) {
  ReplaceFile(std::string(contest_name) + ".ADI", AdifText(log, own_call, today));
}

}  // namespace zk
