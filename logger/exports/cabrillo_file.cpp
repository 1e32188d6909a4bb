// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/exports/cabrillo_file.h"

#include <algorithm>
#include <array>
#include <set>

#include "common/text_utils.h"
#include "logger/exports/adif_file.h"
#include "logger/exports/export_fields.h"
#include "logger/log/band_ranges.h"
#include "logger/rules/report_text.h"
#include "platform/core/version.h"
#include "platform/linux/files.h"

namespace zk {
namespace {

// The form asks for no power: only a QRP category states one.
constexpr std::array<CabrilloCategory, 6> cabrillo_categories = {{
    {"SOSB", "SINGLE-OP", "ONE", "", true},
    {"SOMB SINGLE-TX", "SINGLE-OP", "ONE", "", false},
    {"SOMB MULTI-TX", "SINGLE-OP", "UNLIMITED", "", false},
    {"SOMB QRP", "SINGLE-OP", "ONE", "QRP", false},
    {"MOMB SINGLE-TX", "MULTI-OP", "ONE", "", false},
    {"MOMB MULTI-TX", "MULTI-OP", "UNLIMITED", "", false},
}};

// Widths of the QSO line's columns after "QSO: ": frequency (right-aligned),
// mode, date, time, then call, report, serial number and member number sent
// and the same received.
constexpr std::size_t freq_width = 5, call_width = 13, rst_width = 3, exchange_width = 6;

bool Printable(char c) { return c >= ' ' && c <= '~'; }

// A header text with every character that is no printable ASCII replaced.
std::string HeaderText(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (!Printable(c)) c = replacement_char;
  return s;
}

// One field of a QSO line: no blank and nothing but printable ASCII, so that
// the line keeps its columns; an empty field gets the placeholder.
class QsoFields {
 public:
  std::string Field(std::string_view text, std::string_view placeholder) {
    if (text.empty()) return std::string(placeholder);
    std::string s(text);
    for (char& c : s) {
      if (c == ' ' || !Printable(c)) {
        c = replacement_char;
        replaced_ = true;
      }
    }
    return s;
  }
  // A call cannot be missing: an empty one is shown as replaced.
  std::string Call(std::string_view call) {
    if (call.empty()) replaced_ = true;
    return Field(call, missing_call);
  }
  bool Replaced() const { return replaced_; }

 private:
  bool replaced_ = false;
};

// "YYYY-MM-DD" from a stored "DDMMYY", with the ADIF export's century rule.
std::string CabrilloDate(std::string_view ddmmyy) {
  const std::string d = AdifDate(ddmmyy);
  if (d.size() != 8) return d;
  return d.substr(0, 4) + '-' + d.substr(4, 2) + '-' + d.substr(6, 2);
}

std::uint64_t FrequencyKhz(const StationContact& contact) {
  if (const std::uint64_t hz = ContactFrequencyHz(contact)) return hz / 1000;
  return BandLowEdge(BandIndex(contact.record->band.view())) / 1000;
}

void Tag(std::string& out, std::string_view tag, std::string_view value) {
  out += tag;
  out += ": ";
  out += value;
  out += crlf;
}

// "ALL", or the one band the counted contacts were made on.
std::string CategoryBand(const std::vector<StationContact>& contacts, bool single_band) {
  std::set<int> bands;
  for (const StationContact& c : contacts)
    if (!c.record->Cancelled()) bands.insert(BandIndex(c.record->band.view()));
  if (!single_band || bands.size() != 1 || *bands.begin() == 0) return "ALL";
  return RemoveChar(band_texts[static_cast<std::size_t>(*bands.begin())], ' ') + "M";
}

}  // namespace

const CabrilloCategory& CabrilloCategoryOf(std::string_view category) {
  while (!category.empty() && category.back() == ' ') category.remove_suffix(1);
  for (const CabrilloCategory& c : cabrillo_categories)
    if (c.category == category) return c;
  return cabrillo_categories[1];
}

namespace {

// The file for these contacts in this order; with transmitter ids, each
// computer's at the end of its lines.
CabrilloExport CabrilloFor(const std::vector<StationContact>& contacts, const ContestParams& params,
                           std::int64_t claimed_score, bool with_transmitters) {
  const CabrilloCategory& category = CabrilloCategoryOf(params.category.view());
  const auto ids = with_transmitters ? TransmitterIds(contacts) : std::vector<std::pair<std::string_view, char>>{};
  CabrilloExport result;
  std::string& out = result.bytes;
  Tag(out, "START-OF-LOG", "3.0");
  Tag(out, "CREATED-BY", std::string(program_id) + " " + program_version);
  Tag(out, "CONTEST", cabrillo_contest_id);
  const std::string own_call = QsoFields().Call(params.own_call.view());
  Tag(out, "CALLSIGN", own_call);
  Tag(out, "CATEGORY-OPERATOR", category.operators);
  Tag(out, "CATEGORY-BAND", CategoryBand(contacts, category.single_band));
  Tag(out, "CATEGORY-TRANSMITTER", category.transmitter);
  if (!category.power.empty()) Tag(out, "CATEGORY-POWER", category.power);
  Tag(out, "CATEGORY-MODE", "CW");
  Tag(out, "CLAIMED-SCORE", std::to_string(claimed_score));
  // OPERATORS lists call signs: the station's own; the operator's name is NAME.
  if (!params.own_call.empty()) Tag(out, "OPERATORS", own_call);
  if (!params.operator_name.empty()) Tag(out, "NAME", HeaderText(params.operator_name.view()));
  if (!params.home_address.empty()) Tag(out, "ADDRESS", HeaderText(params.home_address.view()));
  if (!params.own_member_nr.empty()) Tag(out, "SOAPBOX", "ZKV MEMBER NR " + HeaderText(params.own_member_nr.view()));

  for (const StationContact& c : contacts) {
    const QsoRecord& r = *c.record;
    if (r.Cancelled()) continue;
    QsoFields f;
    std::string line = "QSO: ";
    line += PadLeft(std::to_string(FrequencyKhz(c)), freq_width) + " CW ";
    line += f.Field(CabrilloDate(r.qso_date.view()), missing_number) + ' ';
    line += f.Field(r.time_on.view(), missing_number) + ' ';
    line += PadRight(f.Call(params.own_call.view()), call_width) + ' ';
    line += PadRight(f.Field(r.rst_sent.view(), missing_number), rst_width) + ' ';
    line += PadRight(PadSerial(std::to_string(c.number)), exchange_width) + ' ';
    line += PadRight(f.Field(params.own_member_nr.view(), missing_member_nr), exchange_width) + ' ';
    line += PadRight(f.Call(r.call.view()), call_width) + ' ';
    line += PadRight(f.Field(r.rst_rcvd.view(), missing_number), rst_width) + ' ';
    line += PadRight(f.Field(r.nr_rcvd.view(), missing_number), exchange_width) + ' ';
    if (with_transmitters) {
      line += PadRight(f.Field(r.member_nr.view(), missing_member_nr), exchange_width) + ' ';
      const auto id = std::find_if(ids.begin(), ids.end(), [&](const auto& e) { return e.first == c.station; });
      line += id == ids.end() ? replacement_char : id->second;
    } else {
      line += f.Field(r.member_nr.view(), missing_member_nr);
    }
    out += line;
    out += crlf;
    if (f.Replaced()) ++result.contacts_replaced;
  }
  out += "END-OF-LOG:";
  out += crlf;
  return result;
}

}  // namespace

CabrilloExport CabrilloText(const QsoLog& log, const ContactFrequencies& frequencies, const ContestParams& params,
                            std::int64_t claimed_score) {
  return CabrilloFor(OwnStationContacts(log, frequencies, ""), params, claimed_score, false);
}

CabrilloExport CabrilloStationText(const std::vector<StationContact>& contacts, const ContestParams& params,
                                   std::int64_t claimed_score) {
  const std::string_view category = params.category.view();
  const bool multi_tx = category.find("MULTI-TX") != std::string_view::npos;
  return CabrilloFor(contacts, params, claimed_score, multi_tx);
}

std::vector<std::pair<std::string_view, char>> TransmitterIds(const std::vector<StationContact>& contacts) {
  static constexpr std::string_view id_chars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::vector<const StationContact*> firsts;
  for (const StationContact& c : contacts) {
    const auto known = std::find_if(firsts.begin(), firsts.end(), [&](const StationContact* f) { return f->station == c.station; });
    if (known == firsts.end()) {
      firsts.push_back(&c);
    } else if (EarlierInStation(c, **known)) {
      *known = &c;
    }
  }
  std::sort(firsts.begin(), firsts.end(), [](const StationContact* a, const StationContact* b) { return EarlierInStation(*a, *b); });
  std::vector<std::pair<std::string_view, char>> ids;
  for (std::size_t k = 0; k < firsts.size(); ++k)
    ids.emplace_back(firsts[k]->station, k < id_chars.size() ? id_chars[k] : replacement_char);
  return ids;
}

namespace {

int Replace(const CabrilloExport& cabrillo, std::string_view contest_name) {
  ReplaceFile(std::string(contest_name) + ".CBR", cabrillo.bytes);
  return cabrillo.contacts_replaced;
}

}  // namespace

int WriteCabrillo(const QsoLog& log, const ContactFrequencies& frequencies, const ContestParams& params,
                  std::int64_t claimed_score, std::string_view contest_name) {
  return Replace(CabrilloText(log, frequencies, params, claimed_score), contest_name);
}

int WriteStationCabrillo(const std::vector<StationContact>& contacts, const ContestParams& params,
                         std::int64_t claimed_score, std::string_view contest_name) {
  return Replace(CabrilloStationText(contacts, params, claimed_score), contest_name);
}

}  // namespace zk
