// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the keyer sends: the function-key messages, the Insert key's answer,
// the F1 loop, the duplicate warning, the thank-you after logging with '+',
// and the texts of keyboard sending. The entry line's values are passed in.
#include <cstdint>
#include <string>
#include <string_view>

#include "logger/keyer/keyer_state.h"
#include "platform/core/key_codes.h"

namespace zk {

// Message n (1..12) as the contest holds it; empty without messages.
std::string MessageText(const Keyer& keyer, int n);
// 1..12 for F1..F12 and Shift-F1..Shift-F12, 0 for any other key.
int FunctionKeyNumber(KeyCode key);
int ShiftFunctionKeyNumber(KeyCode key);
// A message key in an entry field: F1..F12 or Insert, for the contact number
// qso_nr on the entry line; Insert answers with F9 when `dupe`, else F10.
// True when the key was Insert: the call has been answered.
bool QueueMessageKey(KeyerState& state, KeyCode key, bool dupe, std::string_view qso_nr);
// A duplicate found while something is being sent: the rest is dropped and
// "  EEE " with message F9 goes out instead. Nothing when the queue is empty.
void QueueDuplicateWarning(KeyerState& state);
// Right after a contact is logged with '+': the call (when corrected after it
// was sent; empty otherwise) and message F3.
void QueueThankYou(KeyerState& state, std::string_view corrected_call);

// Keyboard sending: the extended codes it gives to the speed handling.
bool KeyboardSpeedCode(std::uint8_t code);
// The text a key of keyboard sending puts into the queue (upper-case letters,
// digits, / ? =, the message keys), and whether it replaces what is being
// sent; an empty text with no replace: the key sends nothing.
struct KeyboardText {
  std::string text;
  bool replace = false;
};
KeyboardText KeyboardSendingText(const KeyerState& state, KeyCode key, std::string_view call);

}  // namespace zk
