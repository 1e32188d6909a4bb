// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/keyer/keyer_runtime.h"

#include <cstdlib>

#include "logger/keyer/keying_ports.h"
#include "logger/keyer/winkeyer_port.h"
#include "platform/core/fatal.h"
#include "platform/linux/ending_signals.h"
#include "platform/linux/keying_safety.h"
#include "platform/linux/sidetone_select.h"

namespace zk {
namespace {

// The way out of a fatal error or a crash: the lines go down at once, then,
// when nothing can be left waiting (no crash, and the tick lock free so the
// tick thread is not inside a step), the orderly release with no tick left.
void KeyUpForExit(KeyerState& state) {
  RunSafetyActions();
  if (CrashInProgress() || !state.tick_lock.try_lock()) return;
  state.tick_lock.unlock();
  state.ticker.Stop();
  if (state.cw_enabled) ReleaseAtQuit(state);
  state.keyer.speaker.NoSound();
  FlushKeying(state);
}

}  // namespace

DeviceSettings DeviceSettingsFromEnvironment() {
  DeviceSettings settings;
  if (const char* sidetone = std::getenv("ZK_SIDETONE")) settings.sidetone = sidetone;
  return settings;
}

void UseThisMachine(KeyerState& state) {
  state.calls = &RealSysCalls();
  state.settings = DeviceSettingsFromEnvironment();
  state.start_ticker = true;
}

void RunTick(KeyerState& state, CellScreen& screen, Clock& clock, std::int64_t deadline_ns, std::int64_t skipped) {
  // A stop signal put the key up behind the engine's back; whatever the
  // message was, it is not taken up again after the program goes on.
  const unsigned stops = StopCount() + ContinueCount();
  if (stops != state.stops_seen) {
    state.stops_seen = stops;
    {
      TickGuard guard(state.tick_lock);
      StopSending(state.keyer);
    }
    state.keyer.ports.ForgetApplied();
  }
  bool clock_due = false;
  {
    TickGuard guard(state.tick_lock);
    CountSkippedTicks(state.ticks, skipped, state.cw_enabled);
    if (state.cw_enabled) {
      clock_due = FastTick(state.keyer, state.ticks).clock_due;
    } else {
      clock_due = UserTick(state.keyer, state.ticks);
    }
  }
  // A stop in the middle of this tick: the next one stops sending first,
  // so no line follows a step made before the stop.
  if (StopCount() + ContinueCount() == stops) {
    state.keyer.ports.Flush(deadline_ns);
    state.keyer.speaker.Flush(deadline_ns);
    ServiceWinkeyer(state, deadline_ns);
  }
  if (clock_due) PostClock(screen, clock.Now());
}

void InstallKeyerTicks(KeyerState& state, bool cw_enabled, CellScreen& screen, Clock& clock) {
  state.cw_enabled = cw_enabled;
  state.start_ns = MonotonicNowNs();
  InstallEndingSignals();
  state.stops_seen = StopCount() + ContinueCount();
  if (state.exit_hook == 0) state.exit_hook = AddExitHook([&state] { KeyUpForExit(state); });
  if (state.calls != nullptr) {  // the sidetone, and the beeps also without CW
    std::string message;
    state.tone = OpenToneOutput(state.settings.sidetone, *state.calls, message);
    if (!message.empty()) state.messages.push_back(message);
    state.keyer.speaker.SetOutput(state.tone.get());
  }
  if (state.start_ticker) {
    state.ticker.Start(cw_enabled ? fast_tick_divisor : bios_tick_divisor,
                       [&state, &screen, &clock](std::int64_t deadline, std::int64_t skipped) {
                         RunTick(state, screen, clock, deadline, skipped);
                       });
  }
}

void RemoveKeyerTicks(KeyerState& state) {
  if (state.cw_enabled) ReleaseAtQuit(state);
  state.ticker.Stop();
  state.keyer.speaker.NoSound();
  FlushKeying(state);
  if (state.exit_hook != 0) RemoveExitHook(state.exit_hook);
  state.exit_hook = 0;
}

KeyerState::~KeyerState() {
  ticker.Stop();
  if (exit_hook != 0) RemoveExitHook(exit_hook);
  for (const auto& open : devices) keyer.ports.AttachDevice(open.address, nullptr);
  keyer.speaker.SetOutput(nullptr);
}

}  // namespace zk
