// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the computers of a station put into the contest's bucket, as bytes.
//
// A contact lives under the key STATION.NUMBER (its computer's name and its
// own number there, "RUN1.12"); each correction rewrites it with a higher
// version, so a value seen twice changes nothing and the newest always wins.
// Its value, 99 bytes, integers big-endian:
//   0  4  "ZKC1"
//   4  9  the contest name, a length byte and 8 characters
//  13  9  the station name, the same
//  22  2  the number, 1..2000
//  24  4  the version, from 1
//  28  8  the frequency in Hz, 0 when none is known
//  36 63  the 63-byte log record
// Each computer also keeps STATION.HERE up to date, 29 bytes:
//   0  4  "ZKP1"
//   4  9  the contest name
//  13  9  the station name
//  22  1  the band of its entry line, 1..6
//  23  2  its logged contacts
//  25  4  a beat that grows with every put
// Texts hold nothing past their length (zero bytes), so one contact has one
// value. The decoder takes nothing else: not another contest's, not a key
// that differs from the value, not a record out of shape.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "logger/log/qso_record.h"

namespace zk {

constexpr std::size_t contact_value_size = 99;
constexpr std::size_t presence_value_size = 29;
constexpr std::uint64_t max_contact_hz = 99'999'999'999;
inline constexpr std::string_view presence_key_word = "HERE";

struct SharedContact {
  std::string station;
  int number = 0;
  std::uint32_t version = 0;
  std::uint64_t hz = 0;  // 0: not known
  QsoRecord record;
  bool operator==(const SharedContact&) const = default;
};

struct StationPresence {
  std::string station;
  int band = 0;
  int contacts = 0;
  std::uint32_t beat = 0;
  bool operator==(const StationPresence&) const = default;
};

// Why an entry was refused; none for one that was taken.
enum class NetRefusal { none, key, size, kind, contest, station, number, version, frequency, record };
std::string_view RefusalText(NetRefusal refusal);

struct NetEntry {
  NetRefusal refusal = NetRefusal::none;
  std::optional<SharedContact> contact;
  std::optional<StationPresence> presence;
};

std::string ContactKey(std::string_view station, int number);
std::string PresenceKey(std::string_view station);

// The record as the value holds it: every text cut to its room, nothing past its length.
QsoRecord CanonicalRecord(const QsoRecord& record);
std::string EncodeContact(const SharedContact& contact, std::string_view contest);
std::string EncodePresence(const StationPresence& presence, std::string_view contest);

// A contact value alone (as the companion file keeps it).
NetEntry DecodeContact(std::string_view value, std::string_view contest);
// An entry of the bucket: its key and value.
NetEntry DecodeEntry(std::string_view key, std::string_view value, std::string_view contest);

}  // namespace zk
