// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/scp/scp_index.h"

#include <algorithm>
#include <array>

namespace zk {
namespace {

constexpr int symbol_count = 37;  // A-Z, 0-9 and '/'
constexpr int pair_count = symbol_count * symbol_count;
// Below this length a call one edit away may share no pair with the text.
constexpr std::size_t shortest_indexed_search = 4;
// The pairs of the longest text searched by pairs; longer texts are compared call by call.
constexpr std::size_t most_pairs = 31;

int Symbol(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= '0' && c <= '9') return 26 + (c - '0');
  if (c == '/') return 36;
  return -1;
}

// The distinct pairs of neighbouring characters of a text.
struct Pairs {
  std::array<int, most_pairs> pair{};
  std::size_t count = 0;
  bool usable = false;  // every character is a call character and the text not too long
};

Pairs DistinctPairs(std::string_view text) {
  Pairs out;
  if (text.size() < 2 || text.size() > most_pairs + 1) return out;
  for (std::size_t at = 0; at + 1 < text.size(); ++at) {
    const int a = Symbol(text[at]), b = Symbol(text[at + 1]);
    if (a < 0 || b < 0) return out;
    const int p = a * symbol_count + b;
    if (std::find(out.pair.begin(), out.pair.begin() + out.count, p) == out.pair.begin() + out.count) out.pair[out.count++] = p;
  }
  out.usable = true;
  return out;
}

std::uint64_t Hash(std::string_view text) {
  std::uint64_t h = 14695981039346656037ull;  // FNV-1a
  for (char c : text) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return h;
}

}  // namespace

bool OneEditApart(std::string_view a, std::string_view b) {
  if (a.size() > b.size()) std::swap(a, b);
  if (b.size() - a.size() > 1 || a == b) return false;
  std::size_t i = 0;
  while (i < a.size() && a[i] == b[i]) ++i;
  if (a.size() == b.size()) return a.substr(i + 1) == b.substr(i + 1);
  return a.substr(i) == b.substr(i + 1);
}

ScpIndex::ScpIndex(const std::vector<std::string_view>& calls) {
  std::size_t bytes = 0;
  for (std::string_view c : calls) bytes += c.size();
  text_.reserve(bytes);
  starts_.reserve(calls.size() + 1);
  starts_.push_back(0);
  pair_starts_.assign(pair_count + 1, 0);
  // The pairs of each call kept, one after another, are counted as they come.
  std::vector<std::uint16_t> call_pairs;
  call_pairs.reserve(bytes);
  std::vector<std::uint8_t> pairs_per_call;
  pairs_per_call.reserve(calls.size());
  // Each call once. The calls kept while they rise in order (a published
  // list is sorted) can repeat none before them and are found again by
  // halving; the others go into an open-addressing table of ids + 1, at
  // most half full, made when the first one comes.
  std::size_t rising = 0;
  std::vector<std::uint32_t> seen;
  auto seen_slot = [&](std::string_view c) {
    std::size_t slot = Hash(c) & (seen.size() - 1);
    while (seen[slot] != 0 && Call(seen[slot] - 1) != c) slot = (slot + 1) & (seen.size() - 1);
    return slot;
  };
  for (std::size_t at = 0; at < calls.size(); ++at) {
    const std::string_view c = calls[at];
    // Only what the pair lists can hold: call characters, and not too long.
    const Pairs pairs = DistinctPairs(c);
    if (c.empty() || (c.size() > 1 && !pairs.usable) || (c.size() == 1 && Symbol(c[0]) < 0)) continue;
    if (rising == size() && (rising == 0 || Call(rising - 1) < c)) {
      ++rising;
    } else {
      std::size_t lo = 0, hi = rising;
      while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (Call(mid) < c) lo = mid + 1;
        else hi = mid;
      }
      if (lo < rising && Call(lo) == c) continue;
      if (seen.empty()) {
        std::size_t slots = 16;
        while (slots < 2 * (calls.size() - at)) slots *= 2;
        seen.assign(slots, 0);
      }
      const std::size_t slot = seen_slot(c);
      if (seen[slot] != 0) continue;
      seen[slot] = static_cast<std::uint32_t>(size() + 1);
    }
    text_ += c;
    starts_.push_back(static_cast<std::uint32_t>(text_.size()));
    for (std::size_t k = 0; k < pairs.count; ++k) {
      call_pairs.push_back(static_cast<std::uint16_t>(pairs.pair[k]));
      ++pair_starts_[static_cast<std::size_t>(pairs.pair[k]) + 1];
    }
    pairs_per_call.push_back(static_cast<std::uint8_t>(pairs.count));
  }
  // Each call once under each of its pairs, ids ascending in every list.
  for (std::size_t p = 0; p < pair_count; ++p) pair_starts_[p + 1] += pair_starts_[p];
  postings_.resize(pair_starts_.back());
  std::vector<std::uint32_t> fill(pair_starts_.begin(), pair_starts_.end() - 1);
  std::size_t next = 0;
  for (std::size_t id = 0; id < size(); ++id)
    for (std::size_t k = 0; k < pairs_per_call[id]; ++k) postings_[fill[call_pairs[next++]]++] = static_cast<std::uint32_t>(id);
}

std::size_t ScpIndex::MemoryBytes() const {
  return text_.capacity() + (starts_.capacity() + pair_starts_.capacity() + postings_.capacity()) * sizeof(std::uint32_t);
}

ScpIndex::Postings ScpIndex::PairList(int pair) const {
  const std::uint32_t* base = postings_.data();
  return Postings{base + pair_starts_[static_cast<std::size_t>(pair)], base + pair_starts_[static_cast<std::size_t>(pair) + 1]};
}

std::vector<std::uint32_t> ScpIndex::Containing(std::string_view text) const {
  std::vector<std::uint32_t> ids;
  if (text.empty() || empty()) return ids;
  if (text.size() == 1) {
    for (std::size_t id = 0; id < size(); ++id)
      if (Call(id).find(text) != std::string_view::npos) ids.push_back(static_cast<std::uint32_t>(id));
    return ids;
  }
  const Pairs pairs = DistinctPairs(text);
  if (!pairs.usable) return ids;
  Postings shortest = PairList(pairs.pair[0]);
  for (std::size_t k = 1; k < pairs.count; ++k)
    if (PairList(pairs.pair[k]).size() < shortest.size()) shortest = PairList(pairs.pair[k]);
  for (const std::uint32_t* id = shortest.begin; id != shortest.end; ++id)
    if (Call(*id).find(text) != std::string_view::npos) ids.push_back(*id);
  return ids;
}

std::vector<std::uint32_t> ScpIndex::OneAway(std::string_view text) const {
  std::vector<std::uint32_t> ids;
  if (empty()) return ids;
  const Pairs pairs = DistinctPairs(text);
  if (text.size() < shortest_indexed_search || !pairs.usable) {
    // Short or odd texts: every call is compared.
    for (std::size_t id = 0; id < size(); ++id)
      if (OneEditApart(text, Call(id))) ids.push_back(static_cast<std::uint32_t>(id));
    return ids;
  }
  // One edit destroys at most two of the text's pair positions, so a call one
  // edit away shares all but two of its distinct pairs, and at least one.
  const std::size_t shortest = text.size() - 1, longest = text.size() + 1;
  const std::size_t wanted = pairs.count > 3 ? pairs.count - 2 : 1;
  std::vector<std::uint8_t> shared(size(), 0);
  std::vector<std::uint32_t> touched;
  for (std::size_t k = 0; k < pairs.count; ++k) {
    const Postings list = PairList(pairs.pair[k]);
    for (const std::uint32_t* id = list.begin; id != list.end; ++id) {
      const std::size_t length = starts_[*id + 1] - starts_[*id];
      if (length < shortest || length > longest) continue;
      if (shared[*id]++ == 0) touched.push_back(*id);
    }
  }
  for (std::uint32_t id : touched)
    if (shared[id] >= wanted && OneEditApart(text, Call(id))) ids.push_back(id);
  std::sort(ids.begin(), ids.end());
  return ids;
}

}  // namespace zk
