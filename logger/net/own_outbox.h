// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// This computer's contacts against what the server holds of them: a contact
// waits while the server lacks it or holds another state of it, and each
// send carries a version above every version seen or sent for its key, so a
// correction always wins and a send repeated after a lost answer counts once.
// Nothing is sent before the server's contacts have all come in once in this
// run: only then is it known what the server lacks.
#include <cstdint>
#include <map>
#include <optional>
#include <set>

#include "logger/net/shared_contact.h"

namespace zk {

class OwnOutbox {
 public:
  explicit OwnOutbox(std::string station) : station_(std::move(station)) {}

  // The foreground: contact n as the own log holds it now.
  void SetOwn(int number, const QsoRecord& record, std::uint64_t hz);
  // Start-up: a value of this computer the companion file knew the server held.
  void Known(const SharedContact& contact);

  // The watcher: all keys are delivered afresh from here...
  void BeginSync();
  // ...each value of this computer's keys the server holds...
  void ServerHas(const SharedContact& contact);
  // ...and all have come: what the server did not deliver, it lacks.
  void EndSync();
  bool Synced() const { return synced_; }

  // The contact to send next (the lowest number waiting), with its version.
  std::optional<SharedContact> Next() const;
  // The answer to a send: stored, or not (or not known).
  void Sent(const SharedContact& contact, bool stored);
  int Waiting() const { return static_cast<int>(waiting_.size()); }

 private:
  struct State {
    QsoRecord record;
    std::uint64_t hz = 0;
    bool operator==(const State&) const = default;
  };
  struct Held {
    std::uint32_t version = 0;
    State state;
    std::uint64_t sync = 0;  // the sync that saw it; 0: only the companion file
  };
  void Recheck(int number);
  void Raise(int number, std::uint32_t version);

  std::string station_;
  std::map<int, State> own_;
  std::map<int, Held> server_;
  std::map<int, std::uint32_t> versions_;  // the highest version seen or sent
  std::set<int> waiting_;
  std::uint64_t sync_ = 0;
  bool synced_ = false;
};

}  // namespace zk
