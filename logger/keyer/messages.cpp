// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/keyer/messages.h"

#include "common/text_utils.h"
#include "logger/keyer/macros.h"

namespace zk {

namespace {

constexpr char loop_mark_char = static_cast<char>(loop_mark);

bool LoopTransmissionQueued(const Keyer& k) {
  return !k.cw_queue.empty() && k.cw_queue[k.cw_queue.size() - 1] == loop_mark;
}

}  // namespace

std::string MessageText(const Keyer& keyer, int n) {
  if (keyer.cw_messages == nullptr || n < 1 || n > static_cast<int>(keyer.cw_messages->size())) return "";
  return (*keyer.cw_messages)[static_cast<std::size_t>(n - 1)].str();
}

int FunctionKeyNumber(KeyCode key) {
  for (int n = 1; n <= 12; ++n)
    if (key == FKey(n)) return n;
  return 0;
}

int ShiftFunctionKeyNumber(KeyCode key) {
  for (int n = 1; n <= 12; ++n)
    if (key == ShiftFKey(n)) return n;
  return 0;
}

// Texts are put together before the tick lock is taken: nothing inside it
// takes memory from the heap.
bool QueueMessageKey(KeyerState& ks, KeyCode key, bool dupe, std::string_view qso_nr) {
  Keyer& k = ks.keyer;
  const int n = FunctionKeyNumber(key);
  std::string text;
  if (n == 1) {
    text = MessageText(k, 1);
    if (k.loop.on) text += loop_mark_char;
  } else if (n >= 2) {
    text = MessageText(k, n) + " ";
  } else if (key == key_ins) {
    text = MessageText(k, dupe ? 9 : 10);
  }
  const ShortText<4> serial(PreparedSerialFor(qso_nr, k.abbreviation));
  TickGuard guard(ks.tick_lock);
  if (LoopTransmissionQueued(k)) {
    StopSending(k);
    ReplaceQueue(k, " ");
  }
  if (k.loop.on) k.loop.suspended = true;
  ks.prepared_serial = serial;
  if (n == 1 && k.loop.on) {
    k.loop.suspended = false;
    k.loop.counter = k.loop.interval - 5;
    AppendToQueue(k, text);
  } else if (n == 1) {
    ReplaceSending(k, text);
  } else {
    AppendToQueue(k, text);
  }
  return key == key_ins;
}

void QueueDuplicateWarning(KeyerState& ks) {
  const std::string warning = "  EEE " + MessageText(ks.keyer, 9);
  TickGuard guard(ks.tick_lock);
  if (ks.keyer.cw_queue.empty()) return;
  StopSending(ks.keyer);
  ReplaceQueue(ks.keyer, warning);
}

void QueueThankYou(KeyerState& ks, std::string_view corrected_call) {
  const std::string text = std::string(corrected_call) + MessageText(ks.keyer, 3);
  TickGuard guard(ks.tick_lock);
  AppendToQueue(ks.keyer, text);
}

bool KeyboardSpeedCode(std::uint8_t code) { return code == 0x73 || code == 0x74 || (code >= 0x76 && code <= 0x84); }

KeyboardText KeyboardSendingText(const KeyerState& ks, KeyCode key, std::string_view call) {
  const std::string serial = ks.prepared_serial.str();
  const int n = FunctionKeyNumber(key);
  if (n == 1 || n == 3 || n == 4 || (n >= 6 && n <= 10)) return {MessageText(ks.keyer, n), false};
  if (n == 2) return {"5NN " + serial + " ", false};
  if (n == 5) return {RemoveChar(call, ' '), false};
  if (key == key_ins) return {"+" + std::string(call) + " 5NN -" + serial + " ", true};
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9') || key == '/' || key == '?' || key == '=')
    return {std::string(1, static_cast<char>(key)), false};
  return {};
}

}  // namespace zk
