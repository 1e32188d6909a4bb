// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One contact as the log file stores it: a packed record of exactly 63 bytes.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/short_text.h"

namespace zk {

constexpr std::size_t qso_record_size = 63;
using QsoBytes = std::array<std::uint8_t, qso_record_size>;

// The contact number of a cancelled contact: four CP437 0xFE characters.
inline const std::string cancelled_mark = "\xFE\xFE\xFE\xFE";

// Band texts by index 1..6; index 0 is unused.
inline constexpr std::array<std::string_view, 7> band_texts = {"", "160", "80 ", "40 ", "20 ", "15 ", "10 "};
constexpr int band_count = 6;

struct QsoRecord {
  ShortText<4> qso_nr;
  ShortText<6> qso_date;  // DDMMYY
  ShortText<4> time_on;   // HHMM
  ShortText<3> band;
  ShortText<14> call;
  ShortText<3> rst_sent;
  ShortText<3> rst_rcvd;
  ShortText<4> nr_rcvd;
  ShortText<4> member_nr;
  ShortText<6> mult;
  std::uint8_t points = 0;
  std::uint8_t part = 1;

  QsoBytes Encode() const;
  static QsoRecord Decode(const std::uint8_t* bytes);
  bool Cancelled() const { return qso_nr == cancelled_mark; }
  // The same contact: every text and number equal (bytes past a text's length do not count).
  bool operator==(const QsoRecord&) const = default;
};

// The band index of a band text (exact three characters, last match wins), 0 when none.
int BandIndex(std::string_view band_text);
// The contact number right-aligned in four characters.
std::string QsoNumberText(int number);
// A received serial number as stored: one or two digits padded to three with zeros.
std::string PadSerial(std::string_view typed);

}  // namespace zk
