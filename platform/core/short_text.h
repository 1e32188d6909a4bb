// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A length byte followed by room for N CP437 characters, exactly as the
// records store text. Bytes past the length are kept untouched, so a record
// read and written back is byte-identical.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zk {

template <std::size_t N>
struct ShortText {
  static_assert(N >= 1 && N <= 255);
  static constexpr std::size_t capacity = N;
  static constexpr std::size_t stored_size = N + 1;

  std::uint8_t length = 0;
  std::array<std::uint8_t, N> chars{};

  ShortText() = default;
  ShortText(std::string_view text) { Assign(text); }  // NOLINT: implicit on purpose

  // Sets the text, cut to N characters; bytes past the new length stay as they were.
  void Assign(std::string_view text) {
    length = static_cast<std::uint8_t>(std::min(text.size(), N));
    std::copy_n(text.begin(), length, chars.begin());
  }
  ShortText& operator=(std::string_view text) {
    Assign(text);
    return *this;
  }

  // The stored length can exceed N in a damaged record; never read past the room.
  std::size_t size() const { return std::min<std::size_t>(length, N); }
  bool empty() const { return size() == 0; }
  std::string str() const { return std::string(reinterpret_cast<const char*>(chars.data()), size()); }
  std::string_view view() const { return {reinterpret_cast<const char*>(chars.data()), size()}; }
  std::uint8_t operator[](std::size_t i) const { return chars[i]; }  // 0-based

  // Byte image: the length byte, then the N character bytes.
  void Encode(std::uint8_t* out) const {
    out[0] = length;
    std::copy(chars.begin(), chars.end(), out + 1);
  }
  static ShortText Decode(const std::uint8_t* in) {
    ShortText t;
    t.length = in[0];
    std::copy_n(in + 1, N, t.chars.begin());
    return t;
  }

  // Equality compares the text only, not the bytes past the length.
  friend bool operator==(const ShortText& a, const ShortText& b) { return a.view() == b.view(); }
  friend bool operator==(const ShortText& a, std::string_view b) { return a.view() == b; }
};

}  // namespace zk
