// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keyer as the logger holds it: the engine and the handlers' state, the
// tick lock and thread, and the devices behind the ports and the speaker.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "logger/keyer/cw_engine.h"
#include "logger/keyer/tick_handlers.h"
#include "platform/core/short_text.h"
#include "platform/linux/keying_device.h"
#include "platform/linux/keying_syscalls.h"
#include "platform/linux/keying_winkeyer.h"
#include "platform/linux/port_discovery.h"
#include "platform/linux/sidetone_output.h"
#include "platform/linux/ticker.h"

namespace zk {

// Where the user names the devices: ZK_COM1..ZK_COM4, ZK_LPT1, ZK_LPT2 and
// ZK_SIDETONE in the environment (see keying_select.h and sidetone_select.h
// for the values).
struct DeviceSettings {
  std::string sidetone;  // empty: automatic
};

struct KeyerState {
  KeyerState() = default;
  KeyerState(const KeyerState&) = delete;
  KeyerState& operator=(const KeyerState&) = delete;
  ~KeyerState();

  Keyer keyer;
  TickState ticks;
  TickLock tick_lock;
  Ticker ticker;

  bool cw_enabled = false;
  PortTables port_tables;  // the machine's ports, kept at start-up
  ShortText<4> prepared_serial;  // the contact number as keyboard sending sends it
  DeviceSettings settings;

  // The machine's devices and the tick thread are used only once the program
  // asks for them (UseThisMachine); until then the ports are registers
  // alone, there is no tone output and the ticks are run by hand. Tests put
  // a recording stand-in for the system calls here.
  SysCalls* calls = nullptr;
  bool start_ticker = false;
  std::int64_t start_ns = 0;  // time 0 of the practice file
  struct OpenDevice {
    std::uint16_t address;
    std::unique_ptr<KeyingDevice> device;
  };
  std::vector<OpenDevice> devices;
  std::unique_ptr<ToneOutput> tone;
  // The Winkeyer behind the port in use (winkeyer_port.h). The tick and the
  // foreground both service it, one at a time under winkeyer_mutex, which
  // also keeps its problem; without one a tick does not take the mutex.
  std::unique_ptr<WinkeyerDevice> winkeyer;
  std::uint16_t winkeyer_address = 0;
  std::atomic<bool> winkeyer_open{false};
  std::mutex winkeyer_mutex;
  std::string winkeyer_problem;
  std::atomic<bool> winkeyer_problem_waiting{false};
  // Wakes the foreground's wait for a key when a notice is due from the tick
  // (a Winkeyer that failed); the program sets it, tests leave it empty.
  std::function<void()> wake;
  // Device problems not yet shown to the operator.
  std::vector<std::string> messages;
  int exit_hook = 0;
  unsigned stops_seen = 0;  // stop signals and SIGCONTs the ticks have dealt with
};

}  // namespace zk
