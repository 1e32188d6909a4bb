// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of rig control, read strictly: rigctld's answer lines, the
// ZK_RIG setting, and a frequency typed into the call field. Pure functions.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zk {

// One answer line of rigctld.
struct RigReply {
  enum class Kind { value, refused, garbage };
  Kind kind = Kind::garbage;
  std::uint64_t value = 0;  // the frequency in Hz, or the VFO mode (0 or 1)
  int code = 0;             // the error number of "RPRT n" when refused
};

// The answer to "f": the frequency in Hz as a decimal number (a fraction is
// dropped), or "RPRT n" with n below zero.
RigReply ParseFrequencyReply(std::string_view line);
// The answer to a command without a value ("F"): "RPRT 0" is the value 0,
// "RPRT n" with n below zero a refusal.
RigReply ParseReportReply(std::string_view line);
// The answer to "\chk_vfo": 0 or 1, with or without "CHKVFO " before it. A
// server that does not know the command ("RPRT n") has no VFO mode: 0.
RigReply ParseVfoModeReply(std::string_view line);

// Where rigctld listens, from ZK_RIG: "HOST:PORT" ("[ADDRESS]:PORT" for
// IPv6) or "rigctld" for 127.0.0.1:4532.
struct RigAddress {
  std::string host;
  int port = 0;
  std::string Text() const;  // as the notices name it
};
std::optional<RigAddress> ParseRigSetting(std::string_view value);
inline constexpr int rigctld_default_port = 4532;

// A frequency typed into the call field: kHz as digits with at most one
// point and three decimals, inside one of the six bands; the Hz, else nothing.
std::optional<std::uint64_t> ParseTypedFrequency(std::string_view text);
// Digits around exactly one point, as no call sign is written: a text that is
// meant as a frequency even when it is none of the bands.
bool LooksLikeFrequency(std::string_view text);
// kHz with one decimal, rounded: 7012500 Hz is "7012.5".
std::string KhzText(std::uint64_t hz);

}  // namespace zk
