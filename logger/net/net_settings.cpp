// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/net/net_settings.h"

#include <algorithm>
#include <array>

#include "common/text_utils.h"

namespace zk {
namespace {

constexpr std::array<std::string_view, 2> schemes = {"nats://", "tls://"};

bool IsLetterOrDigit(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

bool ValidPort(std::string_view port) {
  if (port.empty() || port.size() > 5) return false;
  int value = 0;
  for (char c : port) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value >= 1 && value <= 65535;
}

// HOST, HOST:PORT, [V6] or [V6]:PORT.
bool ValidHostPort(std::string_view hp) {
  std::string_view host = hp, port;
  if (!hp.empty() && hp.front() == '[') {
    const std::size_t close = hp.find(']');
    if (close == std::string_view::npos || close < 2) return false;
    host = hp.substr(1, close - 1);
    const std::string_view rest = hp.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') return false;
      port = rest.substr(1);
      if (!ValidPort(port)) return false;
    }
    return std::all_of(host.begin(), host.end(), [](char c) { return IsLetterOrDigit(c) || c == ':' || c == '.'; });
  }
  if (const std::size_t colon = hp.rfind(':'); colon != std::string_view::npos) {
    host = hp.substr(0, colon);
    port = hp.substr(colon + 1);
    if (!ValidPort(port)) return false;
  }
  return !host.empty() &&
         std::all_of(host.begin(), host.end(), [](char c) { return IsLetterOrDigit(c) || c == '.' || c == '-'; });
}

// A server as the client library takes it, with nothing that could confuse it
// (blanks, control characters, a path).
bool ValidServer(std::string_view server) {
  const auto scheme = std::find_if(schemes.begin(), schemes.end(),
                                   [&](std::string_view s) { return server.substr(0, s.size()) == s; });
  if (scheme == schemes.end()) return false;
  std::string_view rest = server.substr(scheme->size());
  if (std::any_of(rest.begin(), rest.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= ' ' || u >= 0x7F || c == '/' || c == ',';
      }))
    return false;
  if (const std::size_t at = rest.rfind('@'); at != std::string_view::npos) {
    if (at == 0) return false;
    rest = rest.substr(at + 1);
  }
  return ValidHostPort(rest);
}

}  // namespace

std::optional<std::string> StationName(std::string_view text) {
  if (text.empty() || text.size() > max_station_name_length) return std::nullopt;
  if (!std::all_of(text.begin(), text.end(), IsLetterOrDigit)) return std::nullopt;
  return UpperText(text);
}

std::string ServerShown(std::string_view server) {
  const std::size_t scheme_end = server.find("://");
  const std::size_t host_start = scheme_end == std::string_view::npos ? 0 : scheme_end + 3;
  const std::size_t at = server.rfind('@');
  if (at == std::string_view::npos || at < host_start) return std::string(server);
  return std::string(server.substr(0, host_start)) + std::string(server.substr(at + 1));
}

NetSettingsResult ReadNetSettings(const char* zk_net, const char* zk_station) {
  NetSettingsResult result;
  if (zk_net == nullptr || *zk_net == '\0') return result;
  result.on = true;
  NetSettings s;
  std::string_view list(zk_net);
  while (true) {
    const std::size_t comma = list.find(',');
    const std::string_view server = Trimmed(list.substr(0, comma));
    if (!ValidServer(server) || s.servers.size() == max_net_servers) {
      result.problem = "ZK_NET must be a list of up to " + std::to_string(max_net_servers) +
                       " servers nats://HOST:PORT or tls://HOST:PORT, separated by commas";
      return result;
    }
    s.servers.emplace_back(server);
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  const std::optional<std::string> station = StationName(zk_station == nullptr ? "" : zk_station);
  if (!station) {
    result.problem = (zk_station == nullptr || *zk_station == '\0')
                         ? "ZK_STATION must name this computer in the station (1 to 8 letters or digits)"
                         : "ZK_STATION must be 1 to 8 letters or digits";
    return result;
  }
  s.station = *station;
  for (const std::string& server : s.servers) s.shown += (s.shown.empty() ? "" : ",") + ServerShown(server);
  s.replicas = std::min(static_cast<int>(s.servers.size()), max_bucket_replicas);
  result.settings = std::move(s);
  return result;
}

std::string BucketName(std::string_view contest_name) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string bucket = "ZKV-";
  for (char c : contest_name) {
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      bucket.push_back(c);
    } else {
      const auto u = static_cast<unsigned char>(c);
      bucket += {'_', hex[u >> 4], hex[u & 0x0F]};
    }
  }
  return bucket;
}

}  // namespace zk
