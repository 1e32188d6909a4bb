// SPDX-License-Identifier: GPL-3.0-or-later
// Lines as rigctld (or anything on its port) may send them, and ZK_RIG and
// call-field texts: each reader gives a value only for its own form, and a
// value read back in that form gives the same value.
#include "fuzz/fuzz_support.h"
#include "logger/log/band_ranges.h"
#include "logger/rig/rig_reply.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zk;
  const std::string_view line = fuzz::Bytes(data, size);
  const RigReply f = ParseFrequencyReply(line);
  if (f.kind == RigReply::Kind::value) {
    const std::string_view whole = line.substr(0, line.find('.'));
    const std::size_t first = whole.find_first_not_of('0');
    const std::string_view digits = first == std::string_view::npos ? std::string_view("0") : whole.substr(first);
    fuzz::Require(digits == std::to_string(f.value), "a frequency is the number written");
  }
  if (f.kind == RigReply::Kind::refused) fuzz::Require(f.code < 0, "a refusal has a negative code");
  const RigReply report = ParseReportReply(line);
  if (report.kind == RigReply::Kind::value) fuzz::Require(line == "RPRT 0", "success is RPRT 0");
  const RigReply vfo = ParseVfoModeReply(line);
  if (vfo.kind == RigReply::Kind::value) fuzz::Require(vfo.value <= 1, "the VFO mode is 0 or 1");
  if (const auto address = ParseRigSetting(line)) {
    fuzz::Require(address->port >= 1 && address->port <= 65535 && !address->host.empty(), "a usable address");
    fuzz::Require(ParseRigSetting(address->Text()).has_value(), "an address read back from its text");
  }
  if (const auto hz = ParseTypedFrequency(line)) {
    fuzz::Require(BandOfFrequency(*hz) != 0, "a typed frequency lies in a band");
    fuzz::Require(line.size() <= 9, "a typed frequency fits the call field");
  }
  return 0;
}
