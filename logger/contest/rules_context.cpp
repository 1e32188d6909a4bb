// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/contest/rules_context.h"

#include <algorithm>
#include <atomic>

#include "logger/contest/logger_state.h"
#include "logger/contest/message_keys.h"

namespace zk {

// Bundles the logger's state for the rules' panels. Most members, and the duplicate warning, refer
// back into state, so the result must not outlive it; the entry row, ticks and insert mode are
// copies that go stale, so it is built anew for each use.
RulesContext RulesFor(LoggerState& state) {
  // The user tick counts the operating time while the foreground reads it.
  const std::int32_t ticks = std::atomic_ref<std::int32_t>(state.params.operating_ticks).load(std::memory_order_relaxed);
  // A negative tick count becomes 0 first, as the cast alone would turn -1 into 4294967295.
  return RulesContext{state.console,
                      state.popups,
                      state.log,
                      state.rules,
                      state.prefixes,
                      state.entry.entry_row,
                      static_cast<std::uint32_t>(std::max(ticks, 0)),
                      state.entry.insert_mode,
                      [&state] { DuplicateWarning(state); },
                      state.scp.Active() ? &state.scp.index : nullptr};
}

}  // namespace zk
