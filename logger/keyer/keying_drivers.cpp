// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/keyer/keying_drivers.h"

namespace zk {

void SetPortBit(Keyer& keyer, std::uint8_t bit) {
  keyer.ports.WritePort(keyer.cw_port_address, keyer.ports.ReadPort(keyer.cw_port_address) | bit);
}

void ClearPortBit(Keyer& keyer, std::uint8_t bit) {
  keyer.ports.WritePort(keyer.cw_port_address,
                        static_cast<std::uint8_t>(keyer.ports.ReadPort(keyer.cw_port_address) & ~bit));
}

bool PortBit(const Keyer& keyer, std::uint8_t bit) {
  return (keyer.ports.ReadPort(keyer.cw_port_address) & bit) != 0;
}

namespace {

// One step of a key-down element: the key-down write and the tone are
// repeated on every step; the last step keys up and silences the speaker.
// The speaker is silenced at the end of every element, so a sidetone
// switched off in the middle of a dash cannot stay on.
template <void (*KeyDown)(Keyer&), void (*KeyUp)(Keyer&)>
void ElementStep(Keyer& keyer, std::uint16_t length) {
  KeyDown(keyer);
  if (keyer.sidetone.on) keyer.speaker.Sound(keyer.sidetone.frequency);
  if (CountElementStep(keyer, length)) {
    KeyUp(keyer);
    keyer.speaker.NoSound();
  }
}

void ComKeyDown(Keyer& k) { SetPortBit(k, com_dtr); }
void ComKeyUp(Keyer& k) { ClearPortBit(k, com_dtr); }
void LptKeyDown(Keyer& k) { ClearPortBit(k, lpt_select_in); }
void LptKeyUp(Keyer& k) { SetPortBit(k, lpt_select_in); }

void ComDotStep(Keyer& k) { ElementStep<ComKeyDown, ComKeyUp>(k, k.timing.dot); }
void ComDashStep(Keyer& k) { ElementStep<ComKeyDown, ComKeyUp>(k, k.timing.dash); }
void LptDotStep(Keyer& k) { ElementStep<LptKeyDown, LptKeyUp>(k, k.timing.dot); }
void LptDashStep(Keyer& k) { ElementStep<LptKeyDown, LptKeyUp>(k, k.timing.dash); }

void ComStopSending(Keyer& k) {
  ClearPortBit(k, com_dtr);
  k.speaker.NoSound();
  ResetEngine(k);
}

void LptStopSending(Keyer& k) {
  SetPortBit(k, lpt_select_in);
  SetPortBit(k, lpt_strobe);
  k.speaker.NoSound();
  ResetEngine(k);
}

// The keyer keys the elements itself; the sending step hands it text instead.
void NoElementStep(Keyer&) {}

void WinkeyerStopSending(Keyer& k) {
  TextClear(k);
  k.speaker.NoSound();
  ResetEngine(k);
}

}  // namespace

const KeyingDriver com_driver = {ComDotStep, ComDashStep, ComStopSending};
const KeyingDriver lpt_driver = {LptDotStep, LptDashStep, LptStopSending};
const KeyingDriver winkeyer_driver = {NoElementStep, NoElementStep, WinkeyerStopSending};

bool KeyIsDown(const Keyer& keyer) {
  if (keyer.driver == &com_driver) return PortBit(keyer, com_dtr);
  if (keyer.driver == &lpt_driver) return !PortBit(keyer, lpt_select_in);
  return false;
}

}  // namespace zk
