// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/net/shared_contact.h"

#include <algorithm>

#include "logger/log/qso_log.h"
#include "logger/net/net_settings.h"

namespace zk {
namespace {

constexpr std::string_view contact_magic = "ZKC1";
constexpr std::string_view presence_magic = "ZKP1";

void PutUint(std::string& out, std::uint64_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::uint64_t GetUint(std::string_view in, std::size_t at, int bytes) {
  std::uint64_t value = 0;
  for (int i = 0; i < bytes; ++i) value = (value << 8) | static_cast<unsigned char>(in[at + static_cast<std::size_t>(i)]);
  return value;
}

template <std::size_t N>
ShortText<N> Canonical(const ShortText<N>& t) {
  ShortText<N> c;
  c.Assign(t.view());
  return c;
}

template <std::size_t N>
void PutText(std::string& out, std::string_view text) {
  const ShortText<N> t(text);
  std::uint8_t bytes[N + 1] = {};
  Canonical(t).Encode(bytes);
  out.append(reinterpret_cast<const char*>(bytes), N + 1);
}

// A stored text with nothing past its length: its text, else nullopt.
template <std::size_t N>
std::optional<std::string_view> GetText(std::string_view in, std::size_t at) {
  const auto length = static_cast<unsigned char>(in[at]);
  if (length > N) return std::nullopt;
  const std::string_view room = in.substr(at + 1, N);
  if (std::any_of(room.begin() + length, room.end(), [](char c) { return c != '\0'; })) return std::nullopt;
  return room.substr(0, length);
}

template <std::size_t N>
bool IsCanonical(const ShortText<N>& t) {
  return t.length <= N && std::all_of(t.chars.begin() + t.length, t.chars.end(), [](std::uint8_t b) { return b == 0; });
}

bool AllDigits(std::string_view s, std::size_t size) {
  return s.size() == size && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool SoundRecord(const QsoRecord& r, int number) {
  return IsCanonical(r.qso_nr) && IsCanonical(r.qso_date) && IsCanonical(r.time_on) && IsCanonical(r.band) &&
         IsCanonical(r.call) && IsCanonical(r.rst_sent) && IsCanonical(r.rst_rcvd) && IsCanonical(r.nr_rcvd) &&
         IsCanonical(r.member_nr) && IsCanonical(r.mult) &&
         (r.qso_nr == QsoNumberText(number) || r.Cancelled()) && AllDigits(r.qso_date.view(), 6) &&
         AllDigits(r.time_on.view(), 4) && BandIndex(r.band.view()) != 0 && (r.part == 1 || r.part == 2) &&
         r.points <= 9;
}

NetEntry Refused(NetRefusal why) {
  NetEntry e;
  e.refusal = why;
  return e;
}

// The fields both kinds of value begin with: the magic, the contest, the station.
std::string Head(std::string_view magic, std::string_view contest, std::string_view station) {
  std::string out(magic);
  PutText<8>(out, contest);
  PutText<8>(out, station);
  return out;
}

NetRefusal CheckHead(std::string_view value, std::string_view magic, std::string_view contest, std::string& station) {
  if (value.substr(0, magic.size()) != magic) return NetRefusal::kind;
  const auto name = GetText<8>(value, 4);
  if (!name || *name != contest) return NetRefusal::contest;
  const auto who = GetText<8>(value, 13);
  if (!who || StationName(*who) != std::optional<std::string>(*who)) return NetRefusal::station;
  station = std::string(*who);
  return NetRefusal::none;
}

// STATION.WORD: the station and the word, or false.
bool SplitKey(std::string_view key, std::string& station, std::string_view& word) {
  const std::size_t dot = key.find('.');
  if (dot == std::string_view::npos) return false;
  const auto name = StationName(key.substr(0, dot));
  if (!name || *name != key.substr(0, dot)) return false;
  station = *name;
  word = key.substr(dot + 1);
  return true;
}

// A contact number as a key writes it: decimal, no leading zero, 1..2000; else 0.
int KeyNumber(std::string_view word) {
  if (word.empty() || word.size() > 4 || word[0] == '0') return 0;
  int n = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n <= max_log_capacity ? n : 0;
}

}  // namespace

std::string_view RefusalText(NetRefusal refusal) {
  switch (refusal) {
    case NetRefusal::none: return "taken";
    case NetRefusal::key: return "a key that is no contact's";
    case NetRefusal::size: return "a value of the wrong size";
    case NetRefusal::kind: return "a value of an unknown kind";
    case NetRefusal::contest: return "a value of another contest";
    case NetRefusal::station: return "a value of a wrong station";
    case NetRefusal::number: return "a value of a wrong number";
    case NetRefusal::version: return "a value without a version";
    case NetRefusal::frequency: return "a value with a wrong frequency";
    case NetRefusal::record: return "a damaged record";
  }
  return "refused";
}

std::string ContactKey(std::string_view station, int number) {
  return std::string(station) + "." + std::to_string(number);
}

std::string PresenceKey(std::string_view station) { return std::string(station) + "." + std::string(presence_key_word); }

QsoRecord CanonicalRecord(const QsoRecord& r) {
  QsoRecord c;
  c.qso_nr = Canonical(r.qso_nr);
  c.qso_date = Canonical(r.qso_date);
  c.time_on = Canonical(r.time_on);
  c.band = Canonical(r.band);
  c.call = Canonical(r.call);
  c.rst_sent = Canonical(r.rst_sent);
  c.rst_rcvd = Canonical(r.rst_rcvd);
  c.nr_rcvd = Canonical(r.nr_rcvd);
  c.member_nr = Canonical(r.member_nr);
  c.mult = Canonical(r.mult);
  c.points = r.points;
  c.part = r.part;
  return c;
}

std::string EncodeContact(const SharedContact& contact, std::string_view contest) {
  std::string out = Head(contact_magic, contest, contact.station);
  PutUint(out, static_cast<std::uint64_t>(contact.number), 2);
  PutUint(out, contact.version, 4);
  PutUint(out, contact.hz, 8);
  const QsoBytes record = CanonicalRecord(contact.record).Encode();
  out.append(reinterpret_cast<const char*>(record.data()), record.size());
  return out;
}

std::string EncodePresence(const StationPresence& presence, std::string_view contest) {
  std::string out = Head(presence_magic, contest, presence.station);
  PutUint(out, static_cast<std::uint64_t>(presence.band), 1);
  PutUint(out, static_cast<std::uint64_t>(std::clamp(presence.contacts, 0, 0xFFFF)), 2);
  PutUint(out, presence.beat, 4);
  return out;
}

NetEntry DecodeContact(std::string_view value, std::string_view contest) {
  if (value.size() != contact_value_size) return Refused(NetRefusal::size);
  SharedContact c;
  if (const NetRefusal head = CheckHead(value, contact_magic, contest, c.station); head != NetRefusal::none)
    return Refused(head);
  c.number = static_cast<int>(GetUint(value, 22, 2));
  if (c.number < 1 || c.number > max_log_capacity) return Refused(NetRefusal::number);
  c.version = static_cast<std::uint32_t>(GetUint(value, 24, 4));
  if (c.version == 0) return Refused(NetRefusal::version);
  c.hz = GetUint(value, 28, 8);
  if (c.hz > max_contact_hz) return Refused(NetRefusal::frequency);
  c.record = QsoRecord::Decode(reinterpret_cast<const std::uint8_t*>(value.data()) + 36);
  if (!SoundRecord(c.record, c.number)) return Refused(NetRefusal::record);
  NetEntry e;
  e.contact = std::move(c);
  return e;
}

NetEntry DecodeEntry(std::string_view key, std::string_view value, std::string_view contest) {
  std::string station;
  std::string_view word;
  if (!SplitKey(key, station, word)) return Refused(NetRefusal::key);
  if (word == presence_key_word) {
    if (value.size() != presence_value_size) return Refused(NetRefusal::size);
    StationPresence p;
    if (const NetRefusal head = CheckHead(value, presence_magic, contest, p.station); head != NetRefusal::none)
      return Refused(head);
    if (p.station != station) return Refused(NetRefusal::station);
    p.band = static_cast<int>(GetUint(value, 22, 1));
    if (p.band < 1 || p.band > band_count) return Refused(NetRefusal::record);
    p.contacts = static_cast<int>(GetUint(value, 23, 2));
    p.beat = static_cast<std::uint32_t>(GetUint(value, 25, 4));
    NetEntry e;
    e.presence = std::move(p);
    return e;
  }
  const int number = KeyNumber(word);
  if (number == 0) return Refused(NetRefusal::key);
  NetEntry e = DecodeContact(value, contest);
  if (e.contact && e.contact->station != station) return Refused(NetRefusal::station);
  if (e.contact && e.contact->number != number) return Refused(NetRefusal::number);
  return e;
}

}  // namespace zk
