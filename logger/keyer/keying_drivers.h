// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keying drivers: a COM port keys with DTR (bit 0 of the modem control
// register, set is key down), an LPT port with SELECT IN (bit 3 of the control
// register, cleared is key down). Every change is a read-modify-write of one bit.
#include <cstdint>

#include "logger/keyer/cw_engine.h"

namespace zk {

extern const KeyingDriver com_driver;
extern const KeyingDriver lpt_driver;
// A keyer that times the Morse itself on a COM port (a Winkeyer): it keys no
// register and sounds no sidetone; a stop clears its buffer (text_keying.h).
extern const KeyingDriver winkeyer_driver;

// Register bits.
constexpr std::uint8_t com_dtr = 0x01;
constexpr std::uint8_t com_rts = 0x02;
constexpr std::uint8_t com_out2 = 0x08;
constexpr std::uint8_t lpt_strobe = 0x01;
constexpr std::uint8_t lpt_auto_feed = 0x02;
constexpr std::uint8_t lpt_select_in = 0x08;

void SetPortBit(Keyer& keyer, std::uint8_t bit);
void ClearPortBit(Keyer& keyer, std::uint8_t bit);
bool PortBit(const Keyer& keyer, std::uint8_t bit);

// True while the selected port's key line is down.
bool KeyIsDown(const Keyer& keyer);

}  // namespace zk
