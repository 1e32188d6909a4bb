// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/keyer/text_keying.h"

#include "logger/keyer/cw_engine.h"
#include "logger/keyer/macros.h"
#include "logger/keyer/morse_table.h"

namespace zk {
namespace {

using Kind = TextKeyerOp::Kind;

bool IsKeyedCharacter(std::uint8_t c) { return c == ' ' || !MorseElements(c).empty(); }

// The engine's '=' is keyed dash dash dot dot dash dash, which the keyer
// knows as ','.
std::uint8_t KeyerChar(std::uint8_t c) { return c == '=' ? ',' : c; }

void Emit(TextKeying& t, Kind kind, std::uint8_t value = 0) {
  if (t.op_count < t.ops.size()) t.ops[t.op_count++] = {kind, value};
}

std::uint8_t AcceleratedSpeed(const Keyer& k) {
  return static_cast<std::uint8_t>(k.settings.speed + k.settings.acceleration);
}

// Takes n handed characters off the head, as the engine does when it is
// through with them: a loop mark ends one transmission of the F1 loop, a
// speed mark switches the speed the keying has reached.
void RemoveKeyed(Keyer& k, std::size_t n) {
  TextKeying& t = k.text;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t c = k.cw_queue[0];
    if (c == loop_mark) k.loop.counter = 0;
    if (c == '+' || c == '-') t.accelerated = c == '+';
    RemoveHead(k);
  }
  t.handed = static_cast<std::uint8_t>(t.handed - n);
  t.given = static_cast<std::uint8_t>(t.given > n ? t.given - n : 0);
}

// Marks and dropped characters at the head have nothing left before them to be keyed.
void RemoveMarksAtHead(Keyer& k) {
  std::size_t n = 0;
  while (n < k.text.handed && !IsKeyedCharacter(UpperLetter(k.cw_queue[n]))) ++n;
  RemoveKeyed(k, n);
}

void TakeEcho(Keyer& k, char echoed) {
  const auto byte = static_cast<std::uint8_t>(echoed);
  const std::uint8_t c = byte == ',' ? '=' : UpperLetter(byte);
  for (std::size_t i = 0; i < k.text.given; ++i) {
    if (UpperLetter(k.cw_queue[i]) == c) {
      RemoveKeyed(k, i + 1);
      return;
    }
  }
  // Not handed over: the paddle's own sending, or the end of cleared text.
}

}  // namespace

void StartTextKeying(Keyer& keyer) {
  keyer.text = TextKeying{};
  keyer.text.on = true;
  keyer.text.speed_due = true;
}

void EndTextKeying(Keyer& keyer) { keyer.text = TextKeying{}; }

void TextSpeedChanged(Keyer& keyer) { keyer.text.speed_due = true; }

void TextClear(Keyer& keyer) {
  TextKeying& t = keyer.text;
  t.handed = 0;
  t.given = 0;
  // Of what is not yet out, only a speed still matters; the rest would be
  // keyed before the clear arrived.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < t.op_count; ++i)
    if (t.ops[i].kind == Kind::speed) t.ops[kept++] = t.ops[i];
  t.op_count = kept;
  Emit(t, Kind::clear);
  if (t.speed_due) {
    Emit(t, Kind::speed, keyer.settings.speed);
    t.speed_due = false;
    t.accelerated = false;
  }
  if (t.accelerated) Emit(t, Kind::buffered_speed, AcceleratedSpeed(keyer));
}

void TextSendStep(Keyer& k) {
  TextKeying& t = k.text;
  if (t.speed_due) {
    Emit(t, Kind::speed, k.settings.speed);
    t.speed_due = false;
    t.accelerated = false;
  }
  RemoveMarksAtHead(k);
  // One character a step, far more than any Morse speed, so that a buffer
  // nearly full is heard of before more goes out. Room is kept for a clear
  // and the speeds that may follow it.
  while (!t.full && !t.break_in && t.handed < k.cw_queue.size() && t.handed < TextKeying::lead &&
         t.op_count + 4 < t.ops.size()) {
    const std::uint8_t c = UpperLetter(k.cw_queue[t.handed]);
    if (c == '%') {
      ExpandMacro(k, t.handed);
      continue;
    }
    ++t.handed;
    if (IsKeyedCharacter(c)) {
      Emit(t, Kind::text, KeyerChar(c));
      return;
    }
    if (c == '+') Emit(t, Kind::buffered_speed, AcceleratedSpeed(k));
    if (c == '-') Emit(t, Kind::cancel_buffered_speed);
  }
}

std::size_t TakeTextOps(Keyer& keyer, std::array<TextKeyerOp, TextKeying::max_ops>& out) {
  TextKeying& t = keyer.text;
  const std::size_t n = t.op_count;
  for (std::size_t i = 0; i < n; ++i) out[i] = t.ops[i];
  t.op_count = 0;
  t.given = t.handed;
  return n;
}

void TextKeyerNews(Keyer& keyer, std::string_view echoed, bool all_keyed, bool full, bool break_in) {
  TextKeying& t = keyer.text;
  if (!t.on) return;
  for (char c : echoed) TakeEcho(keyer, c);
  if (all_keyed) RemoveKeyed(keyer, t.given);
  RemoveMarksAtHead(keyer);
  t.full = full;
  const bool touched = break_in && !t.break_in;
  t.break_in = break_in;
  if (touched) StopSending(keyer);
}

}  // namespace zk
