// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/keyer/tick_handlers.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace zk {

void BindTickFlags(TickState& ticks, std::atomic<bool>& optime_counting, std::int32_t& operating_ticks) {
  ticks.optime_counting = &optime_counting;
  ticks.operating_ticks = &operating_ticks;
}

std::int32_t OperatingTicks(const TickState& ticks) {
  return std::atomic_ref<std::int32_t>(*ticks.operating_ticks).load();
}

TickResult FastTick(Keyer& keyer, TickState& ticks) {
  TickResult result;
  if (++ticks.chain_counter >= 11) {
    ticks.chain_counter = 0;
    result.user_tick = true;
    result.clock_due = UserTick(keyer, ticks);
  } else {
    SendStep(keyer);
  }
  return result;
}

bool UserTick(Keyer& keyer, TickState& ticks) {
  ++ticks.clock_divider;
  LoopState& loop = keyer.loop;
  if (loop.on && !loop.suspended) ++loop.counter;
  if (ticks.optime_counting->load()) std::atomic_ref<std::int32_t>(*ticks.operating_ticks).fetch_add(1);
  // The loop-on flag is not tested here: the counter only grows while the loop runs.
  if (loop.counter > loop.interval && keyer.cw_queue.empty() && !loop.suspended) {
    keyer.step_counter = 0;
    keyer.element_index = 0;
    ReplaceQueue(keyer, keyer.cw_messages != nullptr ? (*keyer.cw_messages)[0].view() : std::string_view());
    const char mark = static_cast<char>(loop_mark);
    AppendToQueue(keyer, std::string_view(&mark, 1));
    loop.suspended = false;
  }
  if (ticks.clock_divider > 8) {
    ticks.clock_divider = 0;
    return true;
  }
  return false;
}

void CountSkippedTicks(TickState& ticks, std::int64_t skipped, bool fast) {
  if (skipped <= 0) return;
  std::int64_t user_ticks = skipped;
  if (fast) {
    const std::int64_t chain = ticks.chain_counter + skipped;
    user_ticks = chain / 11;
    ticks.chain_counter = static_cast<std::uint32_t>(chain % 11);
  }
  if (!ticks.optime_counting->load()) return;
  std::atomic_ref<std::int32_t> operating(*ticks.operating_ticks);
  const std::int64_t total = std::min<std::int64_t>(operating.load() + user_ticks, INT32_MAX);
  operating.store(static_cast<std::int32_t>(total));
}

std::string ClockText(const DateTime& t) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour % 100, t.minute % 100, t.second % 100);
  return text;
}

void PostClock(CellScreen& screen, const DateTime& t) { screen.PostChars(71, 1, ClockText(t)); }

}  // namespace zk
