// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/net/net_mailbox.h"

#include <chrono>

namespace zk {
namespace {

// Leaves sequence out, as Publish derives it from this very comparison. A field added to NetReport
// has to be compared here too, or a change in it alone is neither numbered nor announced.
bool SameReport(const NetReport& a, const NetReport& b) {
  return a.link == b.link && a.problem == b.problem && a.server == b.server && a.synced == b.synced &&
         a.waiting == b.waiting && a.refused == b.refused && a.last_refusal == b.last_refusal;
}

}  // namespace

NetReport NetMailbox::Latest() const {
  std::lock_guard lock(mutex_);
  return report_;
}

std::uint64_t NetMailbox::Sequence() const {
  std::lock_guard lock(mutex_);
  return report_.sequence;
}

// The caller holds mutex_. The outbox's count overwrites whatever the caller left in waiting, so
// passing report_ unchanged is enough to bring the count up to date.
bool NetMailbox::Publish(NetReport next) {
  next.waiting = outbox_.Waiting();
  if (SameReport(next, report_)) return false;
  next.sequence = report_.sequence + 1;
  report_ = std::move(next);
  wake_.notify_all();
  return true;
}

// Takes the lock held and gives it up before on_change runs, so the callback may call the mailbox
// again; mutex_ is not recursive. Arrivals that join others not yet taken cause no call of their
// own.
void NetMailbox::Tell(std::unique_lock<std::mutex>& lock, bool report_changed, bool arrivals_were_empty) {
  // Once stopped, the foreground that would be told may be ending.
  const bool tell = !stopped_ && (report_changed || (arrivals_were_empty && !arrivals_.Empty()));
  lock.unlock();
  if (tell && on_change) on_change();
}

// The foreground made these changes itself: it is not woken for them.
void NetMailbox::SetOwn(int number, const QsoRecord& record, std::uint64_t hz) {
  std::lock_guard lock(mutex_);
  outbox_.SetOwn(number, record, hz);
  Publish(report_);
  // Publish wakes the threads only if the report changed; a change that leaves the count as it was
  // must still reach the send thread.
  wake_.notify_all();
}

void NetMailbox::Known(const SharedContact& contact) {
  std::lock_guard lock(mutex_);
  outbox_.Known(contact);
  Publish(report_);
}

void NetMailbox::SetPresence(int band, int contacts) {
  std::lock_guard lock(mutex_);
  if (presence_.band == band && presence_.contacts == contacts) return;
  presence_.band = band;
  presence_.contacts = contacts;
  presence_changed_ = true;
  wake_.notify_all();
}

NetArrivals NetMailbox::TakeArrivals() {
  std::lock_guard lock(mutex_);
  NetArrivals taken;
  // The swap leaves arrivals_ empty, which makes the next arrival tell the foreground again.
  std::swap(taken, arrivals_);
  return taken;
}

void NetMailbox::Update(const std::function<void(NetReport&)>& change) {
  std::unique_lock lock(mutex_);
  NetReport next = report_;
  // Runs under mutex_: a change that called a method of the mailbox would deadlock.
  change(next);
  Tell(lock, Publish(std::move(next)), false);
}

void NetMailbox::Arrived(NetEntry entry) {
  std::unique_lock lock(mutex_);
  const bool were_empty = arrivals_.Empty();
  NetReport next = report_;
  if (entry.contact) {
    outbox_.ServerHas(*entry.contact);
    arrivals_.contacts.push_back(std::move(*entry.contact));
  } else if (entry.presence) {
    arrivals_.presences.push_back(std::move(*entry.presence));
  } else {
    // A refused value adds no arrival; the foreground learns of it by the changed report.
    ++next.refused;
    next.last_refusal = entry.refusal;
  }
  Tell(lock, Publish(std::move(next)), were_empty);
}

void NetMailbox::BeginSync() {
  std::lock_guard lock(mutex_);
  outbox_.BeginSync();
}

void NetMailbox::EndSync() {
  std::unique_lock lock(mutex_);
  outbox_.EndSync();
  NetReport next = report_;
  next.synced = true;
  const bool changed = Publish(std::move(next));
  // On a later sync synced is already true, so Publish may find no change and wake nobody.
  wake_.notify_all();  // what waits can go out now
  Tell(lock, changed, false);
}

std::optional<SharedContact> NetMailbox::NextToSend() {
  std::lock_guard lock(mutex_);
  return outbox_.Next();
}

void NetMailbox::Sent(const SharedContact& contact, bool stored) {
  std::unique_lock lock(mutex_);
  outbox_.Sent(contact, stored);
  Tell(lock, Publish(report_), false);
}

std::optional<StationPresence> NetMailbox::PresenceDue(std::int64_t now_ms, int every_ms) {
  std::lock_guard lock(mutex_);
  if (presence_.band == 0) return std::nullopt;  // the foreground has not told it yet
  if (!presence_changed_ && now_ms - presence_sent_ms_ < every_ms) return std::nullopt;
  // Counted as sent before the put, whose result does not come back here: after a failed put an
  // unchanged presence waits for the next period.
  presence_changed_ = false;
  presence_sent_ms_ = now_ms;
  ++presence_.beat;
  return presence_;
}

bool NetMailbox::WaitForWork(int ms) {
  std::unique_lock lock(mutex_);
  wake_.wait_for(lock, std::chrono::milliseconds(ms), [&] {
    return stopped_ ||
           (report_.link == NetReport::Link::linked && (outbox_.Next().has_value() || presence_changed_));
  });
  // True after a mere timeout as well, so the caller has to check what there is to send.
  return !stopped_;
}

bool NetMailbox::Pause(int ms) {
  std::unique_lock lock(mutex_);
  wake_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return stopped_; });
  return !stopped_;
}

void NetMailbox::Stop() {
  std::lock_guard lock(mutex_);
  stopped_ = true;
  wake_.notify_all();
}

bool NetMailbox::Stopped() const {
  std::lock_guard lock(mutex_);
  return stopped_;
}

}  // namespace zk
