// SPDX-License-Identifier: GPL-3.0-or-later
// ZKVCLOCK.DAT through the clock offset reader, and the clock set from it as
// start-up does: whatever the file says, the date is a real one, the texts the
// contacts are stamped with keep their width, and the offset saved from that
// clock reads back to the same time.
#include "fuzz/fuzz_support.h"
#include "logger/contest/time_part.h"

namespace {

constexpr std::int64_t system_ms = 1772892330000;  // 7 March 2026 14:05:30, a fixed "system clock"

// Shows the time it was set to, as it was given.
class HeldClock : public zk::Clock {
 public:
  zk::DateTime Now() override { return held_; }
  void SetNow(const zk::DateTime& t) override { held_ = t; }
  void SleepMs(std::uint32_t) override {}
  std::int64_t MonotonicMs() override { return 0; }

 private:
  zk::DateTime held_;
};

bool RealDate(const zk::DateTime& t) {
  static constexpr int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= days[t.month - 1] && t.hour >= 0 &&
         t.hour <= 23 && t.minute >= 0 && t.minute <= 59 && t.second >= 0 && t.second <= 59;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zk;
  const std::optional<std::int64_t> offset = ParseClockOffset(fuzz::Bytes(data, size));
  if (!offset) return 0;
  const std::int64_t ms = system_ms + *offset;
  const DateTime t = MsToDateTime(ms);
  fuzz::Require(RealDate(t), "the clock shows a real date and time");
  HeldClock clock;
  clock.SetNow(t);
  fuzz::Require(UtcTimeText(clock).size() == 4, "HHMM keeps four characters");
  fuzz::Require(UtcDateText(clock).size() == 6, "DDMMYY keeps six characters");
  const std::int64_t saved = DateTimeToMs(t) - system_ms;
  fuzz::Require(ParseClockOffset(FormatClockOffset(saved)) == saved, "the saved offset reads back");
  fuzz::Require(DateTimeToMs(MsToDateTime(system_ms + saved)) == system_ms + saved, "the same time comes back");
  return 0;
}
