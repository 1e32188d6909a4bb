// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/net/net_link.h"

#include <nats/nats.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

namespace zk {
namespace {

std::int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// What the library says went wrong, in printable ASCII and short.
std::string StatusText(natsStatus s, natsConnection* nc) {
  std::string text = natsStatus_GetText(s);
  const char* last = nullptr;
  if (nc != nullptr && natsConnection_GetLastError(nc, &last) != NATS_OK && last != nullptr && *last != '\0')
    text = last;
  std::string shown;
  for (char c : text.substr(0, 60)) shown.push_back(c >= ' ' && c <= '~' ? c : '?');
  return shown;
}

// The connections whose watcher stopped hearing the server's heartbeats (its
// consumer went with a server of a cluster): they watch afresh. Kept here, not
// with a link, as the library may call after a link is gone.
std::mutex deaf_mutex;
std::set<natsConnection*> deaf_connections;

// The library would print asynchronous errors to stderr, over the screen;
// they are read from the connection instead, but for missed heartbeats.
void AsyncError(natsConnection* nc, natsSubscription*, natsStatus err, void*) {
  if (err != NATS_MISSED_HEARTBEAT) return;
  std::lock_guard lock(deaf_mutex);
  deaf_connections.insert(nc);
}

bool TakeDeaf(natsConnection* nc) {
  std::lock_guard lock(deaf_mutex);
  return deaf_connections.erase(nc) > 0;
}

void Connected(natsConnection*, void*) {}

constexpr int stop_wait_ms = 500;

}  // namespace

// The connection and the bucket, shared by the two threads. The watch thread
// connects, binds the bucket and keeps the watcher; the send thread puts.
struct NetLink::Shared {
  NetSettings settings;
  std::string contest, bucket;
  std::shared_ptr<NetMailbox> mailbox;
  NetTiming timing;

  natsOptions* options = nullptr;
  std::atomic<natsConnection*> connection{nullptr};  // closed by Stop to end any wait on it
  jsCtx* js = nullptr;
  std::atomic<kvStore*> kv{nullptr};  // set once, then used by both threads until both have ended
  kvWatcher* watcher = nullptr;       // the watch thread's alone
  natsStatistics* stats = nullptr;    // the watch thread's alone
  std::string refusal;                // the watch thread's alone: why a server last refused this computer

  std::thread watch_thread, send_thread;
  std::mutex end_mutex;
  std::condition_variable ended;
  int running = 2;

  ~Shared() {
    if (watcher) kvWatcher_Destroy(watcher);
    if (kv.load()) kvStore_Destroy(kv.load());
    if (js) jsCtx_Destroy(js);
    if (natsConnection* nc = connection.load()) {
      natsConnection_Destroy(nc);
      TakeDeaf(nc);
    }
    if (options) natsOptions_Destroy(options);
    if (stats) natsStatistics_Destroy(stats);
  }

  void Ended() {
    std::lock_guard lock(end_mutex);
    --running;
    ended.notify_all();
  }

  bool Connect();
  bool BindBucket();
  bool Watch();
  bool Linked();
  std::uint64_t Reconnects();
  void Take(kvEntry* entry);
  void WatchLoop();
  void SendLoop();
  void Offline(const std::string& problem);
};

bool NetLink::Shared::Connect() {
  std::vector<const char*> urls;
  for (const std::string& s : settings.servers) urls.push_back(s.c_str());
  natsStatus s = natsOptions_Create(&options);
  if (s == NATS_OK) s = natsOptions_SetServers(options, urls.data(), static_cast<int>(urls.size()));
  if (s == NATS_OK) s = natsOptions_SetName(options, ("zkv-logger " + settings.station).c_str());
  if (s == NATS_OK) s = natsOptions_SetTimeout(options, timing.connect_ms);
  if (s == NATS_OK) s = natsOptions_SetMaxReconnect(options, -1);
  if (s == NATS_OK) s = natsOptions_SetReconnectWait(options, timing.reconnect_ms);
  if (s == NATS_OK) s = natsOptions_SetPingInterval(options, timing.ping_ms);
  if (s == NATS_OK) s = natsOptions_SetMaxPingsOut(options, 2);
  if (s == NATS_OK) s = natsOptions_SetFailRequestsOnDisconnect(options, true);
  if (s == NATS_OK) s = natsOptions_SetErrorHandler(options, AsyncError, nullptr);
  // The first connection is tried in the background until a server answers.
  if (s == NATS_OK) s = natsOptions_SetRetryOnFailedConnect(options, true, Connected, nullptr);
  if (s == NATS_OK) {
    natsConnection* nc = nullptr;
    s = natsConnection_Connect(&nc, options);
    if (s == NATS_NOT_YET_CONNECTED) s = NATS_OK;
    if (s == NATS_OK) connection = nc;
  }
  if (s != NATS_OK) {
    Offline("cannot connect: " + StatusText(s, nullptr));
    return false;
  }
  jsOptions jo;
  jsOptions_Init(&jo);
  jo.Wait = timing.request_ms;
  s = natsConnection_JetStream(&js, connection, &jo);
  if (s != NATS_OK) {
    Offline("no JetStream: " + StatusText(s, connection));
    return false;
  }
  return true;
}

// Binds the contest's bucket, or creates it: a stream whose keys can only be
// put (no deletes, no purges, no roll-ups that would wipe other keys), one
// value per key, values of the size of a contact at most.
bool NetLink::Shared::BindBucket() {
  kvStore* bound = nullptr;
  natsStatus s = js_KeyValue(&bound, js, bucket.c_str());
  if (s == NATS_NOT_FOUND) {
    const std::string stream = "KV_" + bucket, subjects = "$KV." + bucket + ".>";
    const char* subject_list[] = {subjects.c_str()};
    jsStreamConfig config;
    jsStreamConfig_Init(&config);
    config.Name = stream.c_str();
    config.Subjects = subject_list;
    config.SubjectsLen = 1;
    config.MaxMsgsPerSubject = 1;
    config.MaxMsgSize = static_cast<std::int32_t>(contact_value_size);
    config.Storage = js_FileStorage;
    config.Replicas = settings.replicas;
    config.Discard = js_DiscardNew;
    config.DenyDelete = true;
    config.DenyPurge = true;
    config.AllowRollup = false;
    config.AllowDirect = true;
    jsStreamInfo* info = nullptr;
    jsErrCode code = static_cast<jsErrCode>(0);
    const natsStatus made = js_AddStream(&info, js, &config, nullptr, &code);
    const std::string why = made == NATS_OK ? "" : StatusText(made, connection);
    if (info) jsStreamInfo_Destroy(info);
    // Another computer may have been first: then it is bound as it is.
    s = js_KeyValue(&bound, js, bucket.c_str());
    if (s != NATS_OK && !why.empty()) {
      Offline("cannot create bucket " + bucket + ": " + why);
      return false;
    }
  }
  if (s != NATS_OK) {
    Offline("bucket " + bucket + ": " + StatusText(s, connection));
    return false;
  }
  kv.store(bound);
  return true;
}

bool NetLink::Shared::Watch() {
  if (watcher) {
    kvWatcher_Destroy(watcher);
    watcher = nullptr;
  }
  kvWatchOptions wo;
  kvWatchOptions_Init(&wo);
  wo.IgnoreDeletes = true;
  mailbox->BeginSync();
  const natsStatus s = kvStore_WatchAll(&watcher, kv.load(), &wo);
  if (s != NATS_OK) {
    watcher = nullptr;
    Offline("cannot watch " + bucket + ": " + StatusText(s, connection));
    return false;
  }
  return true;
}

void NetLink::Shared::Offline(const std::string& problem) {
  mailbox->Update([&](NetReport& r) {
    r.link = NetReport::Link::offline;
    r.problem = problem;
  });
}

std::uint64_t NetLink::Shared::Reconnects() {
  std::uint64_t reconnects = 0;
  if (stats == nullptr && natsStatistics_Create(&stats) != NATS_OK) return 0;
  if (natsConnection_GetStats(connection, stats) == NATS_OK)
    natsStatistics_GetCounts(stats, nullptr, nullptr, nullptr, nullptr, &reconnects);
  return reconnects;
}

// Connected, or offline with the reason: a server that refuses this computer
// says why; silence is no reason. The client tries again and again, and
// between its tries it knows only that no server took it, so a refusal is
// kept until a server takes this computer.
bool NetLink::Shared::Linked() {
  if (natsConnection_Status(connection) == NATS_CONN_STATUS_CONNECTED) {
    refusal.clear();
    return true;
  }
  if (mailbox->Stopped()) return false;
  const char* last = nullptr;
  const natsStatus why = natsConnection_GetLastError(connection, &last);
  if (why != NATS_OK && why != NATS_NO_SERVER && last != nullptr && *last != '\0')
    refusal = "refused: " + StatusText(why, connection);
  Offline(refusal.empty() ? "no server answers" : refusal);
  return false;
}

void NetLink::Shared::Take(kvEntry* entry) {
  const char* key = kvEntry_Key(entry);
  const auto* value = static_cast<const char*>(kvEntry_Value(entry));
  const int length = kvEntry_ValueLen(entry);
  mailbox->Arrived(DecodeEntry(key ? key : "", std::string_view(value ? value : "", length > 0 ? length : 0), contest));
  kvEntry_Destroy(entry);
}

void NetLink::Shared::WatchLoop() {
  // Settings the library refuses (a broken address, no TLS support) do not mend by waiting.
  if (!Connect()) return;
  std::uint64_t reconnects_seen = 0;
  bool watching = false;
  while (!mailbox->Stopped()) {
    if (!Linked()) {
      watching = false;
      mailbox->Pause(timing.watch_ms);
      continue;
    }
    // Every new connection watches afresh, and so does a watcher that went
    // deaf: whatever the server lost or gained meanwhile comes in whole.
    const std::uint64_t reconnects = Reconnects();
    if (!watching || reconnects != reconnects_seen || TakeDeaf(connection)) {
      reconnects_seen = reconnects;
      watching = (kv.load() != nullptr || BindBucket()) && Watch();
      if (!watching) {
        mailbox->Pause(timing.retry_ms);
        continue;
      }
      char url[256] = "";
      natsConnection_GetConnectedUrl(connection, url, sizeof url);
      mailbox->Update([&](NetReport& r) {
        r.link = NetReport::Link::linked;
        r.problem.clear();
        r.server = ServerShown(url);
      });
    }
    // Entries as they come; between them the link is looked at again.
    kvEntry* entry = nullptr;
    natsStatus s = NATS_OK;
    for (int taken = 0; taken < 1000 && (s = kvWatcher_Next(&entry, watcher, timing.watch_ms)) == NATS_OK; ++taken) {
      if (entry == nullptr) {
        mailbox->EndSync();
        break;
      }
      Take(entry);
    }
    if (s != NATS_OK && s != NATS_TIMEOUT) {
      // The watcher broke (closed with the connection, or its consumer gone): watch again.
      watching = false;
      if (!mailbox->Stopped()) mailbox->Pause(timing.retry_ms);
    }
  }
}

void NetLink::Shared::SendLoop() {
  while (mailbox->WaitForWork(timing.presence_ms)) {
    if (mailbox->Latest().link != NetReport::Link::linked) continue;
    kvStore* store = kv.load();
    if (const auto presence = mailbox->PresenceDue(NowMs(), timing.presence_ms)) {
      StationPresence p = *presence;
      p.station = settings.station;
      const std::string value = EncodePresence(p, contest);
      kvStore_Put(nullptr, store, PresenceKey(settings.station).c_str(), value.data(), static_cast<int>(value.size()));
    }
    const std::optional<SharedContact> next = mailbox->NextToSend();
    if (!next) continue;
    const std::string value = EncodeContact(*next, contest);
    const natsStatus s = kvStore_Put(nullptr, store, ContactKey(next->station, next->number).c_str(), value.data(),
                                     static_cast<int>(value.size()));
    mailbox->Sent(*next, s == NATS_OK);
    if (s != NATS_OK) {
      const std::string problem = "not sent: " + StatusText(s, connection);
      mailbox->Update([&](NetReport& r) { r.problem = problem; });
      mailbox->Pause(timing.retry_ms);
    } else {
      mailbox->Update([&](NetReport& r) {
        if (r.link == NetReport::Link::linked) r.problem.clear();
      });
    }
  }
}

NetLink::NetLink(NetSettings settings, std::string contest, std::shared_ptr<NetMailbox> mailbox, NetTiming timing)
    : shared_(std::make_shared<Shared>()) {
  shared_->settings = std::move(settings);
  shared_->bucket = BucketName(contest);
  shared_->contest = std::move(contest);
  shared_->mailbox = std::move(mailbox);
  shared_->timing = timing;
  shared_->watch_thread = std::thread([shared = shared_] {
    shared->WatchLoop();
    shared->Ended();
  });
  shared_->send_thread = std::thread([shared = shared_] {
    shared->SendLoop();
    shared->Ended();
  });
}

void NetLink::Stop() {
  if (!shared_ || !shared_->watch_thread.joinable()) return;
  shared_->mailbox->Stop();
  // Closing the connection ends a put or a watch under way at once.
  if (natsConnection* nc = shared_->connection.load()) natsConnection_Close(nc);
  std::unique_lock lock(shared_->end_mutex);
  // A put or a connection attempt under way is not waited for to its end.
  const bool ended = shared_->ended.wait_for(lock, std::chrono::milliseconds(stop_wait_ms),
                                             [&] { return shared_->running == 0; });
  lock.unlock();
  for (std::thread* t : {&shared_->watch_thread, &shared_->send_thread}) {
    if (ended) {
      t->join();
    } else {
      t->detach();
    }
  }
}

NetLink::~NetLink() { Stop(); }

}  // namespace zk
