// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The connection to the station's NATS servers, in threads of its own: it
// binds (or creates) the contest's key-value bucket, watches every key of it,
// so that a late joiner gets all contacts first, and puts this computer's
// contacts and corrections as the foreground hands them over, each until the
// server has it. What arrives is decoded here and left in the mailbox; the
// foreground takes it when it likes and never waits on the network.
#include <memory>
#include <string>

#include "logger/net/net_mailbox.h"
#include "logger/net/net_settings.h"

namespace zk {

struct NetTiming {
  int connect_ms = 2000;    // one attempt to connect to a server
  int reconnect_ms = 1000;  // between attempts while no server answers
  int request_ms = 2000;    // a request to JetStream, a put included
  int ping_ms = 2000;       // a server silent for two pings is taken as lost
  int retry_ms = 500;       // after a failed put or bucket request
  int watch_ms = 500;       // the longest the watcher waits before it looks at the link again
  int presence_ms = 10000;  // this computer's STATION.HERE is put at least this often
};

// The threads around one connection. Stop (and the destructor) end them
// promptly; a thread still caught in a library call is left to end by itself,
// holding what it uses.
class NetLink {
 public:
  NetLink(NetSettings settings, std::string contest, std::shared_ptr<NetMailbox> mailbox, NetTiming timing = {});
  ~NetLink();
  NetLink(const NetLink&) = delete;
  NetLink& operator=(const NetLink&) = delete;
  void Stop();

  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;
};

}  // namespace zk
