// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the shared log's threads and the foreground hand each other: the
// foreground's own contacts going out, what came in, and the state of the
// link. The foreground never waits here longer than for the mutex.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "logger/net/own_outbox.h"
#include "logger/net/shared_contact.h"

namespace zk {

// What the threads last found, as the foreground reads it.
struct NetReport {
  enum class Link { connecting, linked, offline };
  Link link = Link::connecting;
  std::string problem;        // why offline, or why the last send failed; never a password
  std::string server;         // the server linked to, without credentials
  bool synced = false;        // the server's contacts have all come in once in this run
  int waiting = 0;            // this computer's contacts the server does not have yet
  std::uint64_t refused = 0;  // values that were no contact of this contest
  NetRefusal last_refusal = NetRefusal::none;
  std::uint64_t sequence = 0;  // grows with every change of the above
};

// What came in since the foreground last looked, in the order it came.
struct NetArrivals {
  std::vector<SharedContact> contacts;
  std::vector<StationPresence> presences;
  bool Empty() const { return contacts.empty() && presences.empty(); }
};

// The one place the threads and the foreground share, under one mutex.
class NetMailbox {
 public:
  explicit NetMailbox(std::string station) : outbox_(std::move(station)) {}

  // The foreground.
  NetReport Latest() const;
  std::uint64_t Sequence() const;  // Latest().sequence, without the copy
  // Contact n of the own log as it stands now (logged, corrected or cancelled).
  void SetOwn(int number, const QsoRecord& record, std::uint64_t hz);
  // The band of the entry line and the number of logged contacts, for the other computers' NET list.
  void SetPresence(int band, int contacts);
  NetArrivals TakeArrivals();
  // Before the threads start: what the companion file knew of this computer's contacts.
  void Known(const SharedContact& contact);
  // Called from a thread after every change of the report or of the arrivals.
  std::function<void()> on_change;

  // The threads.
  void Update(const std::function<void(NetReport&)>& change);
  void Arrived(NetEntry entry);
  void BeginSync();
  void EndSync();
  std::optional<SharedContact> NextToSend();
  void Sent(const SharedContact& contact, bool stored);
  // The presence to put when it changed or is due at now_ms.
  std::optional<StationPresence> PresenceDue(std::int64_t now_ms, int every_ms);
  // Waits up to ms for something to send while linked (or a stop); false once stopped.
  bool WaitForWork(int ms);
  // Waits up to ms or until Stop.
  bool Pause(int ms);
  void Stop();
  bool Stopped() const;

 private:
  // The report with the outbox's count; numbered and announced to the threads when it changed.
  bool Publish(NetReport next);
  // Unlocks, then tells the foreground of a new report or of the first arrivals.
  void Tell(std::unique_lock<std::mutex>& lock, bool report_changed, bool arrivals_were_empty);

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  NetReport report_;
  NetArrivals arrivals_;
  OwnOutbox outbox_;
  StationPresence presence_;
  bool presence_changed_ = false;
  std::int64_t presence_sent_ms_ = 0;
  bool stopped_ = false;
};

}  // namespace zk
