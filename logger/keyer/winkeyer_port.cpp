// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/keyer/winkeyer_port.h"

#include "logger/keyer/keying_drivers.h"
#include "platform/linux/keying_select.h"

namespace zk {
namespace {

// Called by ServiceWinkeyer on its own copy of the operations, with the tick lock released.
void Give(WinkeyerDevice& winkeyer, const TextKeyerOp& op) {
  switch (op.kind) {
    case TextKeyerOp::Kind::text: {
      const char c = static_cast<char>(op.value);
      // The view covers a single local character, so it is valid only during this call.
      winkeyer.SendText(std::string_view(&c, 1));
      break;
    }
    case TextKeyerOp::Kind::speed:
      winkeyer.SetSpeed(op.value);
      break;
    case TextKeyerOp::Kind::buffered_speed:
      winkeyer.BufferedSpeed(op.value);
      break;
    case TextKeyerOp::Kind::cancel_buffered_speed:
      winkeyer.CancelBufferedSpeed();
      break;
    case TextKeyerOp::Kind::clear:
      winkeyer.ClearBuffer();
      break;
  }
}

// The engine keys the port's register again, where nothing is behind it:
// after a failure what was being sent stops; at a port change it goes on
// from what the Winkeyer had not yet keyed, on the port chosen next.
void EngineKeysAgain(Keyer& k, bool stop) {
  // The caller holds the tick lock. Text keying ends in any case, but the driver is replaced, and
  // sending stopped, only if the Winkeyer's driver is still the one selected; another driver
  // chosen meanwhile is left alone.
  EndTextKeying(k);
  if (k.driver != &winkeyer_driver) return;
  k.driver = &com_driver;
  if (stop) StopSending(k);
}

}  // namespace

// The port tables count from 1. The first COM port whose register matches decides by its device
// setting; an address that matches none, such as an LPT port's, gives false.
bool WinkeyerWanted(const KeyerState& state, std::uint16_t address) {
  if (!state.cw_enabled || state.calls == nullptr) return false;
  const PortTables& ports = state.port_tables;
  for (int i = 1; i <= ports.com_count; ++i) {
    const auto slot = static_cast<std::size_t>(i);
    if (ports.com_base[slot] + com_register_offset == address) return IsWinkeyerSetting(ports.com_device[slot]);
  }
  return false;
}

void OpenWinkeyerPort(KeyerState& state, std::uint16_t address, const std::string& setting) {
  // The same port chosen again keeps its open device and what is queued; only the driver is
  // selected again.
  if (state.winkeyer_open.load() && state.winkeyer_address == address) {
    TickGuard guard(state.tick_lock);
    state.keyer.driver = &winkeyer_driver;
    return;
  }
  // The old device goes before the new one is tried, so after a failed opening no Winkeyer is
  // open.
  CloseWinkeyerPort(state);
  // Opening waits for the version byte: the tick goes on meanwhile.
  std::string error;
  std::unique_ptr<WinkeyerDevice> device = OpenWinkeyer(setting, *state.calls, error);
  if (!device) {
    state.messages.push_back("Keying off: " + error);
    return;
  }
  // The order of locks is winkeyer_mutex first and the tick lock inside it, as in
  // CloseWinkeyerPort and ServiceWinkeyer; taking them the other way round elsewhere could
  // deadlock.
  std::lock_guard lock(state.winkeyer_mutex);
  state.winkeyer = std::move(device);
  state.winkeyer_address = address;
  {
    TickGuard guard(state.tick_lock);
    StartTextKeying(state.keyer);
    state.keyer.driver = &winkeyer_driver;
  }
  // Set last, so that ServiceWinkeyer passes by until device, address and driver are all in place.
  state.winkeyer_open.store(true);
}

void CloseWinkeyerPort(KeyerState& state) {
  if (!state.winkeyer_open.load()) return;
  std::lock_guard lock(state.winkeyer_mutex);
  {
    TickGuard guard(state.tick_lock);
    // The engine gets its own driver back before the device is destroyed, so no tick hands text to
    // a Winkeyer that is gone.
    EngineKeysAgain(state.keyer, false);
  }
  state.winkeyer_open.store(false);
  state.winkeyer.reset();  // clears its buffer and closes host mode
}

void ServiceWinkeyer(KeyerState& state, std::int64_t now_ns) {
  if (!state.winkeyer_open.load()) return;
  std::lock_guard lock(state.winkeyer_mutex);
  WinkeyerDevice* winkeyer = state.winkeyer.get();
  // The flag was read without the mutex, so the port may have been closed between that test and
  // the lock.
  if (winkeyer == nullptr) return;
  std::array<TextKeyerOp, TextKeying::max_ops> ops;
  std::size_t count = 0;
  {
    TickGuard guard(state.tick_lock);
    // The operations are copied out under the tick lock and sent after it is released, so the
    // device's input and output do not hold up the tick.
    count = TakeTextOps(state.keyer, ops);
  }
  for (std::size_t i = 0; i < count; ++i) Give(*winkeyer, ops[i]);
  WinkeyerNews news;
  const bool working = winkeyer->Service(now_ns, news);
  {
    TickGuard guard(state.tick_lock);
    if (working) {
      const WinkeyerStatus& status = winkeyer->Status();
      // The echo and status go back to the engine under the tick lock, since the sending step
      // works on the same keyer state.
      TextKeyerNews(state.keyer, news.Echoed(), news.all_keyed, status.xoff, status.break_in);
    } else {
      EngineKeysAgain(state.keyer, true);
    }
  }
  if (working) return;
  // A notice not yet taken is kept; a later failure does not replace it.
  if (state.winkeyer_problem.empty()) state.winkeyer_problem = "Keying off: " + winkeyer->Problem();
  state.winkeyer_problem_waiting.store(true);
  state.winkeyer_open.store(false);
  state.winkeyer.reset();
  // This runs with winkeyer_mutex still held, after the notice and the flags are set, so whoever
  // is woken finds them ready.
  if (state.wake) state.wake();
}

std::string WinkeyerLabel(KeyerState& state) {
  if (!state.winkeyer_open.load()) return "";
  std::lock_guard lock(state.winkeyer_mutex);
  // A Winkeyer still open on a port other than the keyer's current one gives no label.
  if (!state.winkeyer || state.winkeyer_address != state.keyer.cw_port_address) return "";
  return " " + state.winkeyer->Model();
}

bool WinkeyerProblemWaiting(const KeyerState& state) { return state.winkeyer_problem_waiting.load(); }

std::string TakeWinkeyerProblem(KeyerState& state) {
  std::lock_guard lock(state.winkeyer_mutex);
  state.winkeyer_problem_waiting.store(false);
  std::string problem;
  // The swap leaves the stored notice empty, which lets the next failure store its own.
  problem.swap(state.winkeyer_problem);
  return problem;
}

}  // namespace zk
