// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keying through a keyer that times the Morse itself (a Winkeyer): instead of
// keying elements, the sending step hands the queue's characters over as
// text, a speed mark as a buffered speed change, a speed key as the speed,
// and a stop as a clear of the keyer's buffer. A character stays at the head
// of the queue until the keyer says it has keyed it (its echo), so the queue
// follows the real keying: the F1 loop's pause, the duplicate answer and
// keyboard sending see what is still to go out. All of it runs under the
// tick lock; the device calls are made after it from the operations queued.
#include <array>
#include <cstdint>
#include <string_view>

namespace zk {

struct Keyer;

struct TextKeyerOp {
  enum class Kind : std::uint8_t { text, speed, buffered_speed, cancel_buffered_speed, clear };
  Kind kind;
  std::uint8_t value;  // the character, or the speed in WPM
};

struct TextKeying {
  static constexpr std::size_t max_ops = 64;
  // The characters handed over ahead of the keying: enough that the keyer
  // never waits for the line, few enough that a macro takes the entry line's
  // values close to when it is keyed.
  static constexpr std::uint8_t lead = 16;

  bool on = false;
  std::uint8_t handed = 0;   // characters at the head of the queue handed over, not yet keyed
  std::uint8_t given = 0;    // of those, the ones whose operations the device has been given
  bool accelerated = false;  // the keying has reached a '+' and no '-' after it
  bool speed_due = false;    // the speed changed: the keyer is told before anything more
  bool full = false;         // the keyer says its buffer is nearly full: nothing more goes over
  bool break_in = false;     // the operator is on the paddle
  std::array<TextKeyerOp, max_ops> ops{};
  std::size_t op_count = 0;
};

// Switches a port's keyer on (its speed is due) or off; the queue stays.
void StartTextKeying(Keyer& keyer);
void EndTextKeying(Keyer& keyer);

// The sending step with such a keyer: hands characters over from the first
// not yet handed (expanding macros there) while there is room.
void TextSendStep(Keyer& keyer);
// A speed key, a setup or a command changed the speed.
void TextSpeedChanged(Keyer& keyer);
// The queue is being replaced or stopped: what was handed over is cleared
// from the keyer's buffer at once (once the keying has reached a '+' the
// accelerated speed is set again, as the engine keeps it after a stop).
void TextClear(Keyer& keyer);

// The operations queued since the last call, in order; the handed characters
// count as given from now on.
std::size_t TakeTextOps(Keyer& keyer, std::array<TextKeyerOp, TextKeying::max_ops>& out);

// What the keyer said: the characters it keyed (',' is the engine's '='),
// that everything given has been keyed, its buffer nearly full, and the
// paddle in use. The paddle touched stops sending as Escape does.
void TextKeyerNews(Keyer& keyer, std::string_view echoed, bool all_keyed, bool full, bool break_in);

}  // namespace zk
