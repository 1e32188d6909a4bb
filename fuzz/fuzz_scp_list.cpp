// SPDX-License-Identifier: GPL-3.0-or-later
// MASTER.SCP through the call-list reader and its index: every call kept is
// one the call field can hold, and the index finds for texts taken from the
// input exactly what a comparison with every call finds.
#include <algorithm>

#include "fuzz/fuzz_support.h"
#include "logger/scp/scp_index.h"
#include "logger/scp/scp_list.h"
#include "logger/scp/scp_matches.h"

namespace {

bool IsCallText(std::string_view call) {
  return !call.empty() && call.size() <= zk::scp_max_call_length &&
         std::all_of(call.begin(), call.end(),
                     [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/'; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zk;
  const ScpList list = ParseScpList(fuzz::Bytes(data, size));
  const std::vector<std::string_view> calls = list.Calls();
  for (std::string_view call : calls) fuzz::Require(IsCallText(call), "only call texts are kept");
  const ScpIndex index(calls);
  fuzz::Require(index.size() <= calls.size(), "the index holds no more calls than were read");

  // Texts: pieces of the calls read, and each with its last character changed.
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < std::min<std::size_t>(calls.size(), 8); ++i) {
    const std::string_view call = calls[i];
    texts.emplace_back(call.substr(call.size() / 2));
    texts.emplace_back(call);
    texts.back().back() = texts.back().back() == 'Q' ? 'Z' : 'Q';
  }
  for (const std::string& text : texts) {
    std::vector<std::uint32_t> containing, one_away;
    for (std::uint32_t id = 0; id < index.size(); ++id) {
      if (index.Call(id).find(text) != std::string_view::npos) containing.push_back(id);
      if (OneEditApart(text, index.Call(id))) one_away.push_back(id);
    }
    fuzz::Require(index.Containing(text) == containing, "the pair lists find every call containing the text");
    fuzz::Require(index.OneAway(text) == one_away, "the pair counts find every call one edit away");
    const ScpPlaces places = ScpMatchesFor(index, text, {}, 24);
    fuzz::Require(places.calls.size() + (places.more > 0 ? 1 : 0) <= 24, "never more than the places");
  }
  return 0;
}
