// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/sidetone_tone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace zk {
namespace {

constexpr int rate = 48000;

std::vector<std::int16_t> Render(ToneGenerator& g, std::size_t n) {
  std::vector<std::int16_t> out(n);
  g.Render(out.data(), n);
  return out;
}

TEST(ToneGenerator, SilentUntilTheKeyGoesDownAndAfterItRampsOff) {
  ToneGenerator g(rate, 5.0, 0.5);
  g.AddEdge({1000, 600.0});
  g.AddEdge({10000, 0.0});
  const std::vector<std::int16_t> s = Render(g, 20000);
  for (std::size_t i = 0; i < 1000; ++i) ASSERT_EQ(s[i], 0) << i;
  for (std::size_t i = 10000 + 240; i < s.size(); ++i) ASSERT_EQ(s[i], 0) << i;
}

TEST(ToneGenerator, RampsTakeFiveMillisecondsWithARaisedCosine) {
  ToneGenerator g(rate, 5.0, 0.5);
  EXPECT_EQ(g.RampSamples(), 240);
  g.AddEdge({0, 1000.0});
  const std::vector<std::int16_t> s = Render(g, 2400);
  auto peak = [&](std::size_t from, std::size_t to) {
    int p = 0;
    for (std::size_t i = from; i < to; ++i) p = std::max(p, std::abs(static_cast<int>(s[i])));
    return p;
  };
  const int full = peak(1200, 2400);
  EXPECT_NEAR(full, 32767 * 0.5, 40);
  // The first 48-sample cycle (1 ms) is far below full; by 5 ms it is there.
  EXPECT_LT(peak(0, 48), full / 5);
  EXPECT_GT(peak(192, 240), full * 9 / 10);
  // Smooth start: no step at the edge.
  EXPECT_LT(std::abs(static_cast<int>(s[1])), 50);
}

TEST(ToneGenerator, FrequencyFromZeroCrossings) {
  for (double hz : {400.0, 500.0, 800.0}) {
    ToneGenerator g(rate, 5.0, 0.5);
    g.AddEdge({0, hz});
    const std::vector<std::int16_t> s = Render(g, rate);  // one second
    int rising = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
      if (s[i - 1] < 0 && s[i] >= 0) ++rising;
    EXPECT_NEAR(rising, hz, 1) << hz;
  }
}

TEST(ToneGenerator, EdgesLandOnTheirSampleWhateverTheBlockSize) {
  auto first_sound = [](std::size_t block) {
    ToneGenerator g(rate, 5.0, 0.5);
    g.AddEdge({1234, 700.0});
    std::vector<std::int16_t> all;
    while (all.size() < 4000) {
      const std::vector<std::int16_t> b = Render(g, block);
      all.insert(all.end(), b.begin(), b.end());
    }
    for (std::size_t i = 0; i < all.size(); ++i)
      if (all[i] != 0) return static_cast<long>(i);
    return -1L;
  };
  const long with_64 = first_sound(64);
  EXPECT_GE(with_64, 1234);
  EXPECT_LE(with_64, 1236);
  EXPECT_EQ(first_sound(256), with_64);
  EXPECT_EQ(first_sound(1000), with_64);
}

TEST(EdgeSample, PlacedByTimeAtAFixedLeadAndNeverInThePast) {
  // 1 ms before now, playback at sample 10000, lead 600: 10000 - 48 + 600.
  EXPECT_EQ(EdgeSample(9000000, 10000000, 10000, rate, 600, 10300), 10552);
  // Two edges 10 ms apart stay 480 samples apart.
  EXPECT_EQ(EdgeSample(20000000, 10000000, 10000, rate, 600, 10300) -
                EdgeSample(10000000, 10000000, 10000, rate, 600, 10300),
            480);
  // Very late: applied at the first sample not yet written.
  EXPECT_EQ(EdgeSample(0, 100000000, 10000, rate, 600, 10300), 10300);
}

}  // namespace
}  // namespace zk
