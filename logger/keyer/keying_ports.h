// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Choosing and releasing the keying port: the register that keying writes
// (cw_port_address, a COM port's modem control register or an LPT port's
// control register), its driver, and the device behind it.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "logger/keyer/keyer_state.h"
#include "platform/linux/port_discovery.h"

namespace zk {

// Applies the user's device settings (ZK_COM1..ZK_COM4, ZK_LPT1, ZK_LPT2) to
// the discovered ports: a named device replaces the found one, and a port
// named beyond the count makes the count reach it. get_setting returns null
// for a setting that is not given.
void ApplyPortSettings(PortTables& ports, const char* (*get_setting)(const char*));

// Keeps the port tables and makes a register for every port: modem control
// registers start with all lines low, control registers with SELECT IN and
// INIT set (key up).
void InstallPortRegisters(KeyerState& state, const PortTables& ports);

bool IsComRegister(const PortTables& ports, std::uint16_t address);
bool IsLptRegister(const PortTables& ports, std::uint16_t address);

// Start-up: the driver and name of the port cw_port_address belongs to; an
// LPT port gets bits 0 and 3 set. "COM1".."LPT2" (with " WK2" or " WK3" when
// a Winkeyer keys it), or empty with no driver when it matches no port.
std::string SelectPortFromRegister(KeyerState& state);
// The port commands, k from 1 to 4 (checked by the caller).
void SelectCom(KeyerState& state, int k);
void SelectLpt(KeyerState& state, int k);

// A port command for a port the machine has (k from 1 to its count): the
// current port is released (a Winkeyer's host mode closed) and port k
// selected. When port k is the one in use, nothing is released or set, so an
// element under way goes on whole; a Winkeyer that failed is opened again.
void ChangeToCom(KeyerState& state, int k);
void ChangeToLpt(KeyerState& state, int k);

// Clears the given bits of cw_port_address, one read-modify-write each, in order.
void ReleasePort(KeyerState& state, std::initializer_list<std::uint8_t> bits);
// Before a COM command bits 3 and 0, before an LPT command bits 0 and 1; an
// LPT port keeps bit 3 and is given it if an element was under way, so it
// is always left at its key-up level.
void ReleaseForCom(KeyerState& state);
void ReleaseForLpt(KeyerState& state);
// Quit: stop sending, a Winkeyer's host mode closed, then both releases; the
// device lines follow at once.
void ReleaseAtQuit(KeyerState& state);

// The RTS command: on a COM port, toggles bit 1 and gives "+12 V" or "0 V  ";
// on anything else does nothing and gives an empty text.
std::string ToggleRts(KeyerState& state);

// Brings the devices and the speaker to the registers and tone now, and a
// Winkeyer what was queued for it.
void FlushKeying(KeyerState& state);
// Device problems not yet shown (a device that could not be opened or failed
// while keying); each is given once.
std::vector<std::string> TakeKeyerMessages(KeyerState& state);

}  // namespace zk
