// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two variables that switch the shared log on: ZK_NET, the NATS servers
// as the client library takes them (a comma-separated list, each
// nats://[USER:PASSWORD@ | TOKEN@]HOST[:PORT] or tls://...), and ZK_STATION,
// this computer's name in the station (1 to 8 letters or digits).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

constexpr std::size_t max_station_name_length = 8;
constexpr std::size_t max_net_servers = 16;
// The bucket is kept on as many servers as ZK_NET names, at most this many.
constexpr int max_bucket_replicas = 3;

struct NetSettings {
  std::vector<std::string> servers;  // as given, credentials included: only for the client library
  std::string shown;                 // the servers without credentials, for the screens
  std::string station;               // upper case
  int replicas = 1;
};

struct NetSettingsResult {
  bool on = false;                     // ZK_NET was given
  std::optional<NetSettings> settings;  // both variables sound
  std::string problem;                 // one line naming the variable that is wrong
};

// The station name in upper case, or nullopt when it is not 1 to 8 letters or digits.
std::optional<std::string> StationName(std::string_view text);
// Null or empty ZK_NET: off, whatever ZK_STATION holds.
NetSettingsResult ReadNetSettings(const char* zk_net, const char* zk_station);
// One server without what stands before '@' (a password or a token).
std::string ServerShown(std::string_view server);
// The bucket of a contest: "ZKV-" and the name with every character but
// A-Z and 0-9 written as '_' and two hex digits, so that two names never
// share a bucket and the name keeps to the characters a bucket may hold.
std::string BucketName(std::string_view contest_name);

}  // namespace zk
