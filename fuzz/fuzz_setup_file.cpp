// SPDX-License-Identifier: GPL-3.0-or-later
// A setup file (NAME.SET, DEFAULT.SET) through the setup reader and into a
// keyer, as loading one does. A bad number may only be refused through
// FatalError; the values taken must stay in the keyer's ranges, and a file
// the logger writes from them must read back to the same text.
#include "fuzz/fuzz_support.h"
#include "logger/keyer/cw_engine.h"
#include "logger/keyer/setup_files.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zk::fuzz::ThrowOnFatal();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zk;
  SetupValues read;
  try {
    read = ParseSetup(fuzz::Bytes(data, size), "FUZZ.SET");
  } catch (const FatalErrorThrown& refused) {
    fuzz::Require(std::string_view(refused.what()).find("FUZZ.SET") != std::string_view::npos,
                  "the refusal names the file");
    return 0;
  }
  const SetupValues v = LimitedSetup(read);
  fuzz::Require(v.speed >= 10 && v.speed <= 60, "speed 10..60");
  fuzz::Require(v.speed + v.acceleration <= 60, "speed plus acceleration within 60");
  fuzz::Require(v.dash_factor >= 400 && v.dash_factor <= 1200, "dash factor 400..1200");
  fuzz::Require(v.dot_space_ratio >= 0.5 && v.dot_space_ratio <= 1.6, "dot/space ratio 0.5..1.6");

  Keyer keyer;
  ApplySetup(keyer, v);
  fuzz::Require(keyer.timing.dot > 0 && keyer.timing.dash > 0, "elements have a length");
  SetElementLengths(keyer, static_cast<std::uint8_t>(v.speed + v.acceleration));

  const std::string written = FormatSetup(CurrentSetup(keyer));
  try {
    fuzz::Require(FormatSetup(ParseSetup(written, "FUZZ.SET")) == written, "a written setup reads back the same");
  } catch (const FatalErrorThrown&) {
    fuzz::Require(false, "a setup file the logger wrote is read back");
  }
  return 0;
}
