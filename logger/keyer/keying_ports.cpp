// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/keyer/keying_ports.h"

#include <string>

#include "logger/keyer/keying_drivers.h"
#include "logger/keyer/winkeyer_port.h"
#include "platform/linux/keying_select.h"

namespace zk {
namespace {

std::size_t Slot(int k) { return static_cast<std::size_t>(k); }

// Opens the device of the port whose register is address, once, when CW is on.
void OpenDeviceFor(KeyerState& state, std::uint16_t address) {
  const PortTables& ports = state.port_tables;
  if (!state.cw_enabled || state.calls == nullptr) return;
  for (const auto& open : state.devices)
    if (open.address == address) return;
  std::string setting;
  KeyLine line = KeyLine::dtr;
  for (int i = 1; i <= ports.com_count; ++i)
    if (ports.com_base[Slot(i)] + com_register_offset == address) setting = ports.com_device[Slot(i)];
  for (int i = 1; i <= ports.lpt_count; ++i) {
    if (ports.lpt_base[Slot(i)] + lpt_register_offset == address) {
      setting = ports.lpt_device[Slot(i)];
      line = KeyLine::select_in;
    }
  }
  if (line == KeyLine::dtr && IsWinkeyerSetting(setting)) {
    OpenWinkeyerPort(state, address, setting);
    return;
  }
  std::string error;
  auto device =
      OpenKeyingDevice(setting, line, state.keyer.ports.ReadPort(address), *state.calls, state.start_ns, error);
  if (!error.empty()) state.messages.push_back("Keying off: " + error);
  if (!device) return;
  state.keyer.ports.AttachDevice(address, device.get());
  state.devices.push_back({address, std::move(device)});
}

}  // namespace

void ApplyPortSettings(PortTables& ports, const char* (*get_setting)(const char*)) {
  for (int i = 1; i <= max_com_ports; ++i) {
    const std::string name = "ZK_COM" + std::to_string(i);
    if (const char* value = get_setting(name.c_str())) {
      ports.com_device[Slot(i)] = value;
      if (ports.com_count < i) ports.com_count = i;
    }
  }
  for (int i = 1; i <= max_lpt_ports; ++i) {
    const std::string name = "ZK_LPT" + std::to_string(i);
    if (const char* value = get_setting(name.c_str())) {
      ports.lpt_device[Slot(i)] = value;
      if (ports.lpt_count < i) ports.lpt_count = i;
    }
  }
  for (int i = 1; i <= ports.com_count; ++i) ports.com_base[Slot(i)] = standard_com_base[Slot(i)];
  for (int i = 1; i <= ports.lpt_count; ++i) ports.lpt_base[Slot(i)] = standard_lpt_base[Slot(i)];
}

void InstallPortRegisters(KeyerState& state, const PortTables& ports) {
  state.port_tables = ports;
  Keyer& keyer = state.keyer;
  for (int i = 1; i <= ports.com_count; ++i)
    keyer.ports.AddRegister(static_cast<std::uint16_t>(ports.com_base[Slot(i)] + com_register_offset), 0x00);
  for (int i = 1; i <= ports.lpt_count; ++i)
    keyer.ports.AddRegister(static_cast<std::uint16_t>(ports.lpt_base[Slot(i)] + lpt_register_offset), 0x0C);
}

bool IsComRegister(const PortTables& ports, std::uint16_t address) {
  for (int i = 1; i <= ports.com_count; ++i)
    if (ports.com_base[Slot(i)] + com_register_offset == address) return true;
  return false;
}

bool IsLptRegister(const PortTables& ports, std::uint16_t address) {
  for (int i = 1; i <= ports.lpt_count; ++i)
    if (ports.lpt_base[Slot(i)] + lpt_register_offset == address) return true;
  return false;
}

std::string SelectPortFromRegister(KeyerState& state) {
  const PortTables& ports = state.port_tables;
  Keyer& k = state.keyer;
  std::string name;
  {
    TickGuard guard(state.tick_lock);
    k.driver = nullptr;
    for (int i = 1; i <= ports.com_count; ++i) {
      if (ports.com_base[Slot(i)] + com_register_offset == k.cw_port_address) {
        name = "COM" + std::to_string(i);
        k.driver = &com_driver;
      }
    }
    for (int i = 1; i <= ports.lpt_count; ++i) {
      if (ports.lpt_base[Slot(i)] + lpt_register_offset == k.cw_port_address) {
        name = "LPT" + std::to_string(i);
        SetPortBit(k, lpt_strobe);
        SetPortBit(k, lpt_select_in);
        k.driver = &lpt_driver;
      }
    }
  }
  if (k.driver != nullptr) OpenDeviceFor(state, k.cw_port_address);
  FlushKeying(state);
  return name + WinkeyerLabel(state);
}

void SelectCom(KeyerState& state, int k) {
  const PortTables& ports = state.port_tables;
  const auto address = static_cast<std::uint16_t>(ports.com_base[Slot(k)] + com_register_offset);
  {
    TickGuard guard(state.tick_lock);
    state.keyer.cw_port_address = address;
    state.keyer.driver = &com_driver;
  }
  OpenDeviceFor(state, address);
  FlushKeying(state);
}

void SelectLpt(KeyerState& state, int k) {
  const PortTables& ports = state.port_tables;
  const auto address = static_cast<std::uint16_t>(ports.lpt_base[Slot(k)] + lpt_register_offset);
  {
    TickGuard guard(state.tick_lock);
    state.keyer.cw_port_address = address;
    SetPortBit(state.keyer, lpt_strobe);
    SetPortBit(state.keyer, lpt_select_in);
    state.keyer.driver = &lpt_driver;
  }
  OpenDeviceFor(state, address);
  FlushKeying(state);
}

void ChangeToCom(KeyerState& state, int k) {
  const auto address = static_cast<std::uint16_t>(state.port_tables.com_base[Slot(k)] + com_register_offset);
  const KeyingDriver* driver = state.keyer.driver;
  // A Winkeyer port whose Winkeyer is not keying (it failed) is opened again.
  const bool in_use = driver == &winkeyer_driver || (driver == &com_driver && !WinkeyerWanted(state, address));
  if (in_use && state.keyer.cw_port_address == address) return;
  CloseWinkeyerPort(state);
  ReleaseForCom(state);
  SelectCom(state, k);
}

void ChangeToLpt(KeyerState& state, int k) {
  const auto address = static_cast<std::uint16_t>(state.port_tables.lpt_base[Slot(k)] + lpt_register_offset);
  if (state.keyer.driver == &lpt_driver && state.keyer.cw_port_address == address) return;
  CloseWinkeyerPort(state);
  ReleaseForLpt(state);
  SelectLpt(state, k);
}

void ReleasePort(KeyerState& state, std::initializer_list<std::uint8_t> bits) {
  {
    TickGuard guard(state.tick_lock);
    for (std::uint8_t bit : bits) ClearPortBit(state.keyer, bit);
  }
  FlushKeying(state);
}

namespace {

// An LPT port is released with its key up (SELECT IN set), also when the
// release comes in the middle of an element.
void ReleaseBits(KeyerState& state, std::initializer_list<std::uint8_t> com_bits,
                 std::initializer_list<std::uint8_t> lpt_bits) {
  const bool lpt = IsLptRegister(state.port_tables, state.keyer.cw_port_address);
  {
    TickGuard guard(state.tick_lock);
    if (lpt) SetPortBit(state.keyer, lpt_select_in);
    for (std::uint8_t bit : lpt ? lpt_bits : com_bits) ClearPortBit(state.keyer, bit);
  }
  FlushKeying(state);
}

}  // namespace

void ReleaseForCom(KeyerState& state) { ReleaseBits(state, {0x08, 0x01}, {0x01}); }

void ReleaseForLpt(KeyerState& state) { ReleaseBits(state, {0x01, 0x02}, {0x01, 0x02}); }

void ReleaseAtQuit(KeyerState& state) {
  {
    TickGuard guard(state.tick_lock);
    StopSending(state.keyer);
  }
  CloseWinkeyerPort(state);
  ReleaseForCom(state);
  ReleaseForLpt(state);
}

std::string ToggleRts(KeyerState& state) {
  const PortTables& ports = state.port_tables;
  Keyer& k = state.keyer;
  bool is_com = false;
  for (int i = 1; i <= max_com_ports; ++i)
    if (ports.com_base[Slot(i)] == k.cw_port_address - com_register_offset) is_com = true;
  if (!is_com) return "";
  std::string shown;
  {
    TickGuard guard(state.tick_lock);
    if (PortBit(k, com_rts)) {
      ClearPortBit(k, com_rts);
      shown = "0 V  ";
    } else {
      SetPortBit(k, com_rts);
      shown = "+12 V";
    }
  }
  FlushKeying(state);
  return shown;
}

void FlushKeying(KeyerState& state) {
  const std::int64_t now = MonotonicNowNs();
  state.keyer.ports.Flush(now);
  state.keyer.speaker.Flush(now);
  ServiceWinkeyer(state, now);
}

std::vector<std::string> TakeKeyerMessages(KeyerState& state) {
  if (std::string p = state.keyer.ports.TakeProblem(); !p.empty()) state.messages.push_back("Keying off: " + p);
  if (std::string p = TakeWinkeyerProblem(state); !p.empty()) state.messages.push_back(p);
  if (std::string p = state.keyer.speaker.TakeProblem(); !p.empty()) state.messages.push_back(p + "; no sidetone");
  std::vector<std::string> taken;
  taken.swap(state.messages);
  return taken;
}

}  // namespace zk
