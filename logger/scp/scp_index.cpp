#include "logger/scp/scp_index.h"

#include <algorithm>
#include <unordered_set>

namespace zk {
namespace {

constexpr int symbol_count = 37;  // A-Z, 0-9 and '/'
constexpr int pair_count = symbol_count * symbol_count;
// Below this length a call one edit away may share no pair with the text.
constexpr std::size_t shortest_indexed_search = 4;

int Symbol(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= '0' && c <= '9') return 26 + (c - '0');
  if (c == '/') return 36;
  return -1;
}

// The pair of characters at text[at] and text[at + 1]; -1 when either is no call character.
int PairAt(std::string_view text, std::size_t at) {
  const int a = Symbol(text[at]), b = Symbol(text[at + 1]);
  return a < 0 || b < 0 ? -1 : a * symbol_count + b;
}

// The distinct pairs of the text; empty when it holds a character no call has.
std::vector<int> DistinctPairs(std::string_view text) {
  std::vector<int> pairs;
  for (std::size_t at = 0; at + 1 < text.size(); ++at) {
    const int p = PairAt(text, at);
    if (p < 0) return {};
    if (std::find(pairs.begin(), pairs.end(), p) == pairs.end()) pairs.push_back(p);
  }
  return pairs;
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

ScpIndex::ScpIndex(const std::vector<std::string>& calls) {
  std::unordered_set<std::string_view> seen;
  seen.reserve(calls.size());
  std::size_t bytes = 0;
  for (const std::string& c : calls) bytes += c.size();
  text_.reserve(bytes);
  starts_.reserve(calls.size() + 1);
  starts_.push_back(0);
  for (const std::string& c : calls) {
    if (!seen.insert(c).second) continue;
    text_ += c;
    starts_.push_back(static_cast<std::uint32_t>(text_.size()));
  }

  // Each call once under each of its pairs: count, place the lists, fill them.
  std::vector<std::uint32_t> counts(pair_count + 1, 0);
  std::vector<int> pairs;
  for (std::size_t id = 0; id < size(); ++id) {
    pairs = DistinctPairs(Call(id));
    for (int p : pairs) ++counts[static_cast<std::size_t>(p) + 1];
  }
  pair_starts_.assign(pair_count + 1, 0);
  for (int p = 0; p < pair_count; ++p)
    pair_starts_[static_cast<std::size_t>(p) + 1] = pair_starts_[static_cast<std::size_t>(p)] + counts[static_cast<std::size_t>(p) + 1];
  postings_.resize(pair_starts_.back());
  std::vector<std::uint32_t> fill(pair_starts_.begin(), pair_starts_.end() - 1);
  for (std::size_t id = 0; id < size(); ++id) {
    pairs = DistinctPairs(Call(id));
    for (int p : pairs) postings_[fill[static_cast<std::size_t>(p)]++] = static_cast<std::uint32_t>(id);
  }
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
  const std::vector<int> pairs = DistinctPairs(text);
  if (pairs.empty()) return ids;
  Postings shortest = PairList(pairs.front());
  for (int p : pairs)
    if (PairList(p).size() < shortest.size()) shortest = PairList(p);
  for (const std::uint32_t* id = shortest.begin; id != shortest.end; ++id)
    if (Call(*id).find(text) != std::string_view::npos) ids.push_back(*id);
  return ids;
}

std::vector<std::uint32_t> ScpIndex::OneAway(std::string_view text) const {
  std::vector<std::uint32_t> ids;
  if (empty()) return ids;
  const std::vector<int> pairs = DistinctPairs(text);
  if (text.size() < shortest_indexed_search || pairs.empty()) {
    // Short or odd texts: every call is compared.
    for (std::size_t id = 0; id < size(); ++id)
      if (OneEditApart(text, Call(id))) ids.push_back(static_cast<std::uint32_t>(id));
    return ids;
  }
  // One edit destroys at most two of the text's pair positions, so a call one
  // edit away shares all but two of its distinct pairs, and at least one.
  const std::size_t shortest = text.size() - 1, longest = text.size() + 1;
  const std::size_t wanted = pairs.size() > 3 ? pairs.size() - 2 : 1;
  std::vector<std::uint8_t> shared(size(), 0);
  std::vector<std::uint32_t> touched;
  for (int p : pairs) {
    const Postings list = PairList(p);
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
