// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/net/own_outbox.h"

#include <algorithm>

namespace zk {

void OwnOutbox::SetOwn(int number, const QsoRecord& record, std::uint64_t hz) {
  own_[number] = State{CanonicalRecord(record), hz};
  Recheck(number);
}

void OwnOutbox::Known(const SharedContact& c) {
  if (c.station != station_) return;
  server_[c.number] = Held{c.version, State{CanonicalRecord(c.record), c.hz}, 0};
  Raise(c.number, c.version);
  Recheck(c.number);
}

void OwnOutbox::BeginSync() { ++sync_; }

void OwnOutbox::ServerHas(const SharedContact& c) {
  if (c.station != station_) return;
  server_[c.number] = Held{c.version, State{CanonicalRecord(c.record), c.hz}, sync_};
  Raise(c.number, c.version);
  Recheck(c.number);
}

void OwnOutbox::EndSync() {
  for (auto it = server_.begin(); it != server_.end();) {
    const int number = it->first;
    it = it->second.sync == sync_ ? std::next(it) : server_.erase(it);
    Recheck(number);
  }
  synced_ = true;
}

std::optional<SharedContact> OwnOutbox::Next() const {
  if (!synced_ || waiting_.empty()) return std::nullopt;
  const int number = *waiting_.begin();
  const State& s = own_.at(number);
  const auto v = versions_.find(number);
  return SharedContact{station_, number, (v == versions_.end() ? 0 : v->second) + 1, s.hz, s.record};
}

void OwnOutbox::Sent(const SharedContact& c, bool stored) {
  Raise(c.number, c.version);
  if (stored) server_[c.number] = Held{c.version, State{CanonicalRecord(c.record), c.hz}, sync_};
  Recheck(c.number);
}

void OwnOutbox::Recheck(int number) {
  const auto own = own_.find(number);
  const auto held = server_.find(number);
  const bool waits = own != own_.end() && (held == server_.end() || !(held->second.state == own->second));
  if (waits) {
    waiting_.insert(number);
  } else {
    waiting_.erase(number);
  }
}

void OwnOutbox::Raise(int number, std::uint32_t version) {
  std::uint32_t& v = versions_[number];
  v = std::max(v, version);
}

}  // namespace zk
