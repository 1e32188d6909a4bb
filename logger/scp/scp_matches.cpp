// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/scp/scp_matches.h"

#include <algorithm>

namespace zk {
namespace {

bool IsListed(const std::vector<std::string_view>& listed, std::string_view call) {
  return std::find(listed.begin(), listed.end(), call) != listed.end();
}

void Place(ScpPlaces& out, std::vector<std::string_view> calls, std::size_t places) {
  if (calls.size() > places) {
    out.more = calls.size() - (places - 1);
    calls.resize(places - 1);
  }
  out.calls = std::move(calls);
}

}  // namespace

ScpPlaces ScpMatchesFor(const ScpIndex& index, std::string_view text, const std::vector<std::string_view>& listed,
                        std::size_t places) {
  ScpPlaces out;
  if (text.size() < scp_shortest_text || places == 0) return out;
  std::vector<std::string_view> calls;
  const std::vector<std::uint32_t> containing = index.Containing(text);
  if (!containing.empty()) {
    out.kind = ScpPlaces::Kind::partial;
    std::vector<std::string_view> inside;
    for (std::uint32_t id : containing) {
      const std::string_view call = index.Call(id);
      if (IsListed(listed, call)) continue;
      (call.starts_with(text) ? calls : inside).push_back(call);
    }
    calls.insert(calls.end(), inside.begin(), inside.end());
  } else if (text.size() >= scp_shortest_busted_text) {
    out.kind = ScpPlaces::Kind::busted;
    for (std::uint32_t id : index.OneAway(text))
      if (!IsListed(listed, index.Call(id))) calls.push_back(index.Call(id));
  }
  Place(out, std::move(calls), places);
  return out;
}

}  // namespace zk
