// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/log/qso_record.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

TEST(QsoRecord, EncodesEveryFieldAtItsOffset) {
  QsoRecord r;
  r.qso_nr = QsoNumberText(5);
  r.qso_date = "050398";
  r.time_on = "1234";
  r.band = band_texts[6];
  r.call = "DL1ABC/P";
  r.rst_sent = "599";
  r.rst_rcvd = "579";
  r.nr_rcvd = PadSerial("7");
  r.member_nr = "123";
  r.mult = "DL";
  r.points = 3;
  r.part = 2;
  const QsoBytes b = r.Encode();
  auto text_at = [&](int offset) { return std::string(reinterpret_cast<const char*>(&b[offset + 1]), b[offset]); };
  EXPECT_EQ(text_at(0), "   5");
  EXPECT_EQ(text_at(5), "050398");
  EXPECT_EQ(text_at(12), "1234");
  EXPECT_EQ(text_at(17), "10 ");
  EXPECT_EQ(text_at(21), "DL1ABC/P");
  EXPECT_EQ(text_at(36), "599");
  EXPECT_EQ(text_at(40), "579");
  EXPECT_EQ(text_at(44), "007");
  EXPECT_EQ(text_at(49), "123");
  EXPECT_EQ(text_at(54), "DL");
  EXPECT_EQ(b[61], 3);
  EXPECT_EQ(b[62], 2);
  EXPECT_EQ(QsoRecord::Decode(b.data()).Encode(), b);
}

TEST(QsoRecord, FreshRecordIsZeroButPartAndLeftoversSurvive) {
  QsoBytes fresh{};
  fresh[62] = 1;
  EXPECT_EQ(QsoRecord{}.Encode(), fresh);
  QsoBytes dirty = fresh;
  dirty[21] = 2;
  for (int i = 22; i < 36; ++i) dirty[i] = static_cast<std::uint8_t>('A' + i);
  EXPECT_EQ(QsoRecord::Decode(dirty.data()).Encode(), dirty);
}

TEST(QsoRecord, NumbersSerialsAndBands) {
  EXPECT_EQ(QsoNumberText(1234), "1234");
  EXPECT_EQ(PadSerial("42"), "042");
  EXPECT_EQ(PadSerial("123"), "123");
  EXPECT_EQ(PadSerial("1234"), "1234");
  EXPECT_EQ(PadSerial(""), "");
  EXPECT_EQ(BandIndex("10 "), 6);
  EXPECT_EQ(BandIndex("10"), 0);
  EXPECT_EQ(BandIndex("160"), 1);
  QsoRecord c;
  c.qso_nr = cancelled_mark;
  EXPECT_TRUE(c.Cancelled());
  EXPECT_EQ(c.Encode()[0], 4);
  EXPECT_EQ(c.Encode()[1], 0xFE);
}

}  // namespace
}  // namespace zk
