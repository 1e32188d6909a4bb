// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/short_text.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

TEST(ShortText, KeepsBytesPastTheLengthThroughDecodeAndEncode) {
  const std::uint8_t image[6] = {2, 'O', 'K', 'x', 0xFF, 0x00};
  auto t = ShortText<5>::Decode(image);
  EXPECT_EQ(t.str(), "OK");
  std::uint8_t out[6] = {};
  t.Encode(out);
  EXPECT_EQ(0, memcmp(image, out, 6));
  t = "A";
  t.Encode(out);
  const std::uint8_t expect[6] = {1, 'A', 'K', 'x', 0xFF, 0x00};
  EXPECT_EQ(0, memcmp(expect, out, 6));
}

TEST(ShortText, CutsToItsRoomAndSurvivesADamagedLength) {
  ShortText<3> t("ABCDEF");
  EXPECT_EQ(t.str(), "ABC");
  const std::uint8_t bad[4] = {200, 'X', 'Y', 'Z'};
  auto d = ShortText<3>::Decode(bad);
  EXPECT_EQ(d.size(), 3u);
  EXPECT_EQ(d.str(), "XYZ");
  std::uint8_t out[4];
  d.Encode(out);
  EXPECT_EQ(out[0], 200);  // kept as stored
}

}  // namespace
}  // namespace zk
