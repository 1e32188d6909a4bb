// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the tests of the link share: short timings, waits with a deadline,
// computers of a station, and a look straight into a bucket on the server.
#include <gtest/gtest.h>
#include <nats/nats.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>

#include "logger/net/net_link.h"
#include "logger/net/net_settings.h"
#include "logger/net/shared_contact.h"
#include "tests/logger/net/net_fixture.h"

namespace zk::testing {

inline NetTiming FastTiming() {
  NetTiming t;
  t.connect_ms = 500;
  t.reconnect_ms = 100;
  t.request_ms = 1000;
  t.ping_ms = 500;
  t.retry_ms = 100;
  t.watch_ms = 100;
  t.presence_ms = 500;
  return t;
}

// Polls until the condition holds; false after ms.
inline bool WaitUntil(const std::function<bool()>& holds, int ms = 10000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!holds()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

inline NetSettings Settings(const std::vector<std::string>& servers, std::string station) {
  NetSettings s;
  s.servers = servers;
  s.station = std::move(station);
  s.replicas = std::min(static_cast<int>(servers.size()), max_bucket_replicas);
  return s;
}

// One computer of the station: its mailbox and its link, and every contact
// it has taken in, newest version per key as the logger keeps them.
struct Computer {
  Computer(const std::vector<std::string>& servers, std::string station, std::string contest = "TEST")
      : mailbox(std::make_shared<NetMailbox>(station)),
        link(std::make_unique<NetLink>(Settings(servers, station), contest, mailbox, FastTiming())) {}

  void Take() {
    NetArrivals a = mailbox->TakeArrivals();
    for (SharedContact& c : a.contacts) {
      ++taken;
      auto& kept = seen[ContactKey(c.station, c.number)];
      if (kept.version < c.version) kept = c;
    }
    for (StationPresence& p : a.presences) presences[p.station] = p;
  }
  // Waits until it holds exactly the given number of keys of a station.
  bool Holds(std::string_view station, int count, int ms = 15000) {
    return WaitUntil(
        [&] {
          Take();
          int n = 0;
          for (const auto& [key, c] : seen) n += c.station == station;
          return n == count;
        },
        ms);
  }
  NetReport Report() const { return mailbox->Latest(); }

  std::shared_ptr<NetMailbox> mailbox;
  std::unique_ptr<NetLink> link;
  std::map<std::string, SharedContact> seen;
  std::map<std::string, StationPresence> presences;
  int taken = 0;
};

struct BucketValue {
  std::uint64_t revision = 0;
  std::string value;
};

// Every key of a bucket with its revision and value, as the server holds
// them now; url may carry credentials. Tried again for some seconds while
// the server cannot answer (a cluster electing a new leader); empty then.
inline std::map<std::string, BucketValue> BucketValues(const std::string& url, const std::string& bucket) {
  std::map<std::string, BucketValue> values;
  for (int attempt = 0; attempt < 10; ++attempt) {
    values.clear();
    bool complete = false;
    natsConnection* nc = nullptr;
    jsCtx* js = nullptr;
    kvStore* kv = nullptr;
    kvWatcher* w = nullptr;
    if (natsConnection_ConnectTo(&nc, url.c_str()) == NATS_OK && natsConnection_JetStream(&js, nc, nullptr) == NATS_OK &&
        js_KeyValue(&kv, js, bucket.c_str()) == NATS_OK && kvStore_WatchAll(&w, kv, nullptr) == NATS_OK) {
      kvEntry* e = nullptr;
      while (kvWatcher_Next(&e, w, 2000) == NATS_OK) {
        if (e == nullptr) {
          complete = true;
          break;
        }
        values[kvEntry_Key(e)] = {kvEntry_Revision(e), std::string(static_cast<const char*>(kvEntry_Value(e)),
                                                                   static_cast<std::size_t>(kvEntry_ValueLen(e)))};
        kvEntry_Destroy(e);
      }
    }
    if (w) kvWatcher_Destroy(w);
    if (kv) kvStore_Destroy(kv);
    if (js) jsCtx_Destroy(js);
    if (nc) natsConnection_Destroy(nc);
    if (complete) return values;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  return {};
}

}  // namespace zk::testing
