// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fake/fixed_clock.h"

namespace zk {

FixedClock::FixedClock(DateTime start) { SetNow(start); }

DateTime FixedClock::Now() { return MsToDateTime(epoch_ms_); }

void FixedClock::SetNow(const DateTime& t) { epoch_ms_ = DateTimeToMs(t); }

void FixedClock::Advance(std::int64_t ms) {
  epoch_ms_ += ms;
  monotonic_ms_ += ms;
  slept_ms += ms;
}

}  // namespace zk
