// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/exports/adif_file.h"

#include <cstdio>

#include "common/text_utils.h"
#include "logger/exports/export_fields.h"
#include "logger/log/contest_files.h"
#include "logger/rules/report_text.h"
#include "platform/core/version.h"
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

// A received serial number as a number: the zeros it is stored with dropped
// ("007" gives "7"); a text that is not all digits stays as it is.
std::string SerialValue(std::string_view stored) {
  if (stored.find_first_not_of("0123456789") != std::string_view::npos) return std::string(stored);
  const std::size_t first = stored.find_first_not_of('0');
  return first == std::string_view::npos ? "0" : std::string(stored.substr(first));
}

// Free text of the header: a '<' there would start a tag, and the header
// could end before its own tags (a call typed as "<EOH>").
std::string HeaderText(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c == '<') c = '?';
  return s;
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

std::string AdifMegahertz(std::uint64_t hz) {
  std::string decimals = std::to_string(hz % 1000000);
  decimals.insert(0, 6 - decimals.size(), '0');
  while (decimals.size() > 3 && decimals.back() == '0') decimals.pop_back();
  return std::to_string(hz / 1000000) + '.' + decimals;
}

namespace {

// The file for these contacts in this order; naming the computers, each
// contact also tells the one that logged it.
std::string AdifFor(const std::vector<StationContact>& contacts, const ContestParams& params, const DateTime& today,
                    bool name_computers) {
  std::string out = "Export from Zekavonikas ver " + std::string(version_text) + " *** ";
  out += HeaderText(params.own_call.view());
  out += " *** ";
  out += DdMmYy(today);
  out += ' ';
  out += AdifField("adif_ver", "3.1.4");
  out += AdifField("programid", program_id);
  out += AdifField("programversion", program_version);
  out += "<eoh>";
  out += crlf;
  for (const StationContact& c : contacts) {
    const QsoRecord& r = *c.record;
    if (r.Cancelled()) continue;
    // The call whole, as in the log; blanks (from a note) are no part of a call.
    out += AdifField("call", RemoveChar(r.call.view(), ' '));
    out += AdifField("qso_date", AdifDate(r.qso_date.view()), true);
    out += AdifField("time_on", r.time_on.view());
    out += AdifField("band", AdifBand(r.band.view()));
    if (const std::uint64_t hz = ContactFrequencyHz(c)) out += AdifField("freq", AdifMegahertz(hz));
    out += crlf;
    out += AdifField("rst_sent", RemoveChar(r.rst_sent.view(), ' '));
    out += AdifField("rst_rcvd", RemoveChar(r.rst_rcvd.view(), ' '));
    // Most logging programs need the mode of a contact; every contact here is CW.
    out += AdifField("mode", "CW");
    // The exchange: the contact number is the serial number sent.
    out += AdifField("stx", std::to_string(c.number));
    if (!r.nr_rcvd.empty()) out += AdifField("srx", SerialValue(r.nr_rcvd.view()));
    if (!r.member_nr.empty()) out += AdifField("srx_string", r.member_nr.view());
    if (!params.own_member_nr.empty()) out += AdifField("stx_string", params.own_member_nr.view());
    if (name_computers) out += AdifField(computer_field, c.station);
    out += "<eor>";
    out += crlf;
  }
  return out;
}

}  // namespace

std::string AdifText(const QsoLog& log, const ContactFrequencies& frequencies, const ContestParams& params,
                     const DateTime& today) {
  return AdifFor(OwnStationContacts(log, frequencies, ""), params, today, false);
}

std::string AdifStationText(const std::vector<StationContact>& contacts, const ContestParams& params,
                            const DateTime& today) {
  return AdifFor(contacts, params, today, true);
}

void ExportAdif(const QsoLog& log, const ContactFrequencies& frequencies, const ContestParams& params,
                std::string_view contest_name, const DateTime& today) {
  ReplaceFile(std::string(contest_name) + ".ADI", AdifText(log, frequencies, params, today));
}

void ExportStationAdif(const std::vector<StationContact>& contacts, const ContestParams& params,
                       std::string_view contest_name, const DateTime& today) {
  ReplaceFile(std::string(contest_name) + ".ADI", AdifStationText(contacts, params, today));
}

}  // namespace zk
