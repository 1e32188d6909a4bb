// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/cp437.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <set>
#include <string>

namespace zk {
namespace {

TEST(Cp437, GlyphsOfKnownBytes) {
  const struct {
    std::uint8_t byte;
    char32_t glyph;
  } cases[] = {
      {0x00, U' '},      {0x01, U'\u263A'}, {0x11, U'\u25C4'}, {0x18, U'\u2191'}, {0x19, U'\u2193'},
      {0x1B, U'\u2190'}, {0x41, U'A'},      {0x7F, U'\u2302'}, {0x82, U'\u00E9'}, {0xB3, U'\u2502'},
      {0xBA, U'\u2551'}, {0xC4, U'\u2500'}, {0xCD, U'\u2550'}, {0xC9, U'\u2554'}, {0xDA, U'\u250C'},
      {0xDB, U'\u2588'}, {0xDC, U'\u2584'}, {0xDF, U'\u2580'}, {0xE1, U'\u00DF'}, {0xFE, U'\u25A0'},
      {0xFF, U'\u00A0'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Cp437ToUnicode(c.byte), c.glyph) << "byte " << int(c.byte);
  }
}

TEST(Cp437, NoByteShowsAsAControlCodeAndGlyphsAreDistinct) {
  std::set<char32_t> seen;
  for (int b = 0; b < 256; ++b) {
    char32_t g = Cp437ToUnicode(static_cast<std::uint8_t>(b));
    EXPECT_FALSE(g < 0x20 || (g >= 0x7F && g < 0xA0)) << "byte " << b;
    if (b != 0x00) {
      EXPECT_TRUE(seen.insert(g).second) << "byte " << b << " repeats a glyph";
    }
  }
}

TEST(Cp437, EveryGlyphTakesOneColumn) {
  const std::string old_locale = std::setlocale(LC_CTYPE, nullptr);
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  for (int b = 0; b < 256; ++b) {
    EXPECT_EQ(wcwidth(static_cast<wchar_t>(Cp437ToUnicode(static_cast<std::uint8_t>(b)))), 1) << "byte " << b;
  }
  std::setlocale(LC_CTYPE, old_locale.c_str());
}

TEST(Cp437, TypedTextMapsBackToBytes) {
  for (int b = 0x20; b < 0x7F; ++b) EXPECT_EQ(UnicodeToCp437(static_cast<char32_t>(b)), b);
  for (int b = 0x80; b < 0x100; ++b) {
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<std::uint8_t>(b))), b) << "byte " << b;
  }
  EXPECT_EQ(UnicodeToCp437(U'\u00E9'), 0x82);
  EXPECT_EQ(UnicodeToCp437(U'\u03B2'), 0xE1);  // beta typed for the sharp s
}

TEST(Cp437, CharactersWithoutAByteAndControlGlyphsDoNotMapBack) {
  // The arrow glyph of 0x1B must not become an Esc key, nor the smiley a Ctrl-A.
  for (char32_t c : {U'\u2190', U'\u263A', U'\u2302', U'\u20AC', U'\u0080', U'\x1b', U'\x7f', U'\U0001F600'}) {
    EXPECT_EQ(UnicodeToCp437(c), -1) << "U+" << std::hex << static_cast<unsigned>(c);
  }
}

}  // namespace
}  // namespace zk
