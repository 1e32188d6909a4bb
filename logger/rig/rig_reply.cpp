// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/rig/rig_reply.h"

#include <algorithm>

#include "logger/log/band_ranges.h"

namespace zk {
namespace {

constexpr std::size_t max_hz_digits = 12;  // below 1 THz

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool AllDigits(std::string_view s) { return !s.empty() && std::all_of(s.begin(), s.end(), IsDigit); }

std::uint64_t DigitsValue(std::string_view digits) {
  std::uint64_t v = 0;
  for (char c : digits) v = v * 10 + static_cast<std::uint64_t>(c - '0');
  return v;
}

// "RPRT n": n, else nothing.
std::optional<int> ReportCode(std::string_view line) {
  constexpr std::string_view word = "RPRT ";
  if (line.substr(0, word.size()) != word) return std::nullopt;
  std::string_view number = line.substr(word.size());
  const bool negative = !number.empty() && number.front() == '-';
  if (negative) number.remove_prefix(1);
  // As rigctld writes it: no leading zero, no "-0".
  if (!AllDigits(number) || number.size() > 6 || (number.size() > 1 && number[0] == '0') ||
      (negative && number == "0"))
    return std::nullopt;
  const int value = static_cast<int>(DigitsValue(number));
  return negative ? -value : value;
}

RigReply Refusal(int code) { return RigReply{RigReply::Kind::refused, 0, code}; }
RigReply Value(std::uint64_t v) { return RigReply{RigReply::Kind::value, v, 0}; }

}  // namespace

RigReply ParseFrequencyReply(std::string_view line) {
  if (const auto code = ReportCode(line)) return *code < 0 ? Refusal(*code) : RigReply{};
  const std::size_t point = line.find('.');
  const std::string_view whole = line.substr(0, point);
  if (!AllDigits(whole) || whole.size() > max_hz_digits) return {};
  if (point != std::string_view::npos && !AllDigits(line.substr(point + 1))) return {};
  return Value(DigitsValue(whole));
}

RigReply ParseReportReply(std::string_view line) {
  const auto code = ReportCode(line);
  if (!code || *code > 0) return {};
  return *code == 0 ? Value(0) : Refusal(*code);
}

RigReply ParseVfoModeReply(std::string_view line) {
  if (const auto code = ReportCode(line)) return *code < 0 ? Value(0) : RigReply{};
  constexpr std::string_view word = "CHKVFO ";
  if (line.substr(0, word.size()) == word) line.remove_prefix(word.size());
  if (line == "0") return Value(0);
  if (line == "1") return Value(1);
  return {};
}

std::string RigAddress::Text() const {
  const bool ipv6 = host.find(':') != std::string::npos;
  return (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

std::optional<RigAddress> ParseRigSetting(std::string_view value) {
  if (value == "rigctld") return RigAddress{"127.0.0.1", rigctld_default_port};
  const std::size_t colon = value.rfind(':');
  if (colon == std::string_view::npos) return std::nullopt;
  std::string_view host = value.substr(0, colon);
  const std::string_view port = value.substr(colon + 1);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  } else if (host.find(':') != std::string_view::npos) {
    return std::nullopt;  // an IPv6 address needs its brackets
  }
  if (host.empty() || !AllDigits(port) || port.size() > 5) return std::nullopt;
  const bool plain = std::all_of(host.begin(), host.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c) || c == '.' || c == '-' || c == ':' ||
           c == '_';
  });
  const std::uint64_t number = DigitsValue(port);
  if (!plain || number < 1 || number > 65535) return std::nullopt;
  return RigAddress{std::string(host), static_cast<int>(number)};
}

std::optional<std::uint64_t> ParseTypedFrequency(std::string_view text) {
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view decimals = point == std::string_view::npos ? "" : text.substr(point + 1);
  if (!AllDigits(whole) || whole.size() > 5) return std::nullopt;
  if (!decimals.empty() && (!AllDigits(decimals) || decimals.size() > 3)) return std::nullopt;
  std::uint64_t hz = DigitsValue(whole) * 1000;
  std::uint64_t scale = 100;
  for (char c : decimals) {
    hz += static_cast<std::uint64_t>(c - '0') * scale;
    scale /= 10;
  }
  if (BandOfFrequency(hz) == 0) return std::nullopt;
  return hz;
}

bool LooksLikeFrequency(std::string_view text) {
  const std::size_t point = text.find('.');
  if (point == std::string_view::npos) return false;
  const std::string_view decimals = text.substr(point + 1);
  return AllDigits(text.substr(0, point)) && (decimals.empty() || AllDigits(decimals));
}

std::string KhzText(std::uint64_t hz) {
  const std::uint64_t tenths = (hz + 50) / 100;
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

}  // namespace zk
