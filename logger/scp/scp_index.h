// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The calls of the super-check-partial list indexed once for the searches of
// each keystroke: the calls that contain a typed text, and, when none does,
// the calls one character away from it (likely busted calls).
//
// Every call is listed under each pair of neighbouring characters it holds.
// A search walks the shortest list among the pairs of the text; the busted
// search counts, per call of a fitting length, how many pairs of the text it
// shares, which a call one edit away always does for all but two of them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

class ScpIndex {
 public:
  ScpIndex() = default;
  // A call listed more than once is kept at its first place; texts that hold
  // anything but A-Z, 0-9 and '/', or more than 32 characters, are left out.
  explicit ScpIndex(const std::vector<std::string_view>& calls);

  std::size_t size() const { return starts_.empty() ? 0 : starts_.size() - 1; }
  bool empty() const { return size() == 0; }
  std::string_view Call(std::size_t id) const {
    return std::string_view(text_).substr(starts_[id], starts_[id + 1] - starts_[id]);
  }
  // Bytes the index holds.
  std::size_t MemoryBytes() const;

  // Ids in file order of the calls that contain the text.
  std::vector<std::uint32_t> Containing(std::string_view text) const;
  // Ids in file order of the calls one letter changed, added or dropped away
  // from the text (at least two characters).
  std::vector<std::uint32_t> OneAway(std::string_view text) const;

 private:
  // The list of calls holding the pair of characters at text[at].
  struct Postings {
    const std::uint32_t* begin = nullptr;
    const std::uint32_t* end = nullptr;
    std::size_t size() const { return static_cast<std::size_t>(end - begin); }
  };
  Postings PairList(int pair) const;

  std::string text_;                    // the calls one after another
  std::vector<std::uint32_t> starts_;   // call i is text_[starts_[i], starts_[i + 1])
  std::vector<std::uint32_t> pair_starts_;  // postings of pair p: [pair_starts_[p], pair_starts_[p + 1])
  std::vector<std::uint32_t> postings_;     // call ids, ascending per pair
};

// True when b is a one letter changed, added or dropped from a.
bool OneEditApart(std::string_view a, std::string_view b);

}  // namespace zk
