// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/log/qso_record.h"

namespace zk {

// Packs a contact into its fixed 63 bytes and back, and makes the short texts a contact stores.
// Encode and Decode share one layout: each text takes one byte more than its longest content, so
// the 4-character number fills 0 to 4 and the date starts at 5. Changing a field's length moves
// all that follow.
QsoBytes QsoRecord::Encode() const {
  QsoBytes b{};
  std::uint8_t* p = b.data();
  qso_nr.Encode(p + 0);
  qso_date.Encode(p + 5);
  time_on.Encode(p + 12);
  band.Encode(p + 17);
  call.Encode(p + 21);
  rst_sent.Encode(p + 36);
  rst_rcvd.Encode(p + 40);
  nr_rcvd.Encode(p + 44);
  member_nr.Encode(p + 49);
  mult.Encode(p + 54);
  p[61] = points;
  p[62] = part;
  return b;
}

QsoRecord QsoRecord::Decode(const std::uint8_t* p) {
  QsoRecord r;
  r.qso_nr = ShortText<4>::Decode(p + 0);
  r.qso_date = ShortText<6>::Decode(p + 5);
  r.time_on = ShortText<4>::Decode(p + 12);
  r.band = ShortText<3>::Decode(p + 17);
  r.call = ShortText<14>::Decode(p + 21);
  r.rst_sent = ShortText<3>::Decode(p + 36);
  r.rst_rcvd = ShortText<3>::Decode(p + 40);
  r.nr_rcvd = ShortText<4>::Decode(p + 44);
  r.member_nr = ShortText<4>::Decode(p + 49);
  r.mult = ShortText<6>::Decode(p + 54);
  r.points = p[61];
  r.part = p[62];
  return r;
}

int BandIndex(std::string_view band_text) {
  int found = 0;
  // Starting at 1 keeps an empty text from matching the unused entry 0.
  for (int i = 1; i <= band_count; ++i)
    if (band_text == band_texts[i]) found = i;
  return found;
}

std::string QsoNumberText(int number) {
  std::string s = std::to_string(number);
  if (s.size() < 4) s.insert(0, 4 - s.size(), ' ');
  return s;
}

std::string PadSerial(std::string_view typed) {
  std::string s(typed);
  // "7" becomes "007" and "1234" stays as it is; an empty text stays empty instead of turning into
  // "000".
  if (!s.empty() && s.size() < 3) s.insert(0, 3 - s.size(), '0');
  return s;
}

}  // namespace zk
