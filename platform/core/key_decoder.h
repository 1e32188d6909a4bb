// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns the bytes a terminal sends into PC key codes. Pure: the caller feeds
// the bytes as they arrive and tells the decoder when the short wait after an
// unfinished sequence has run out (that is how a lone ESC becomes Esc).
//
// Understood: the general CSI and SS3 forms with modifier parameters
// (ESC [ n ; m ~, ESC [ 1 ; m X, ESC O X), modifyOtherKeys (ESC [ 27 ; m ; c ~),
// ESC [ c ; m u, the Linux console's ESC [ [ A..E, rxvt's $ ^ @ endings, ESC
// before a character or a sequence as Alt, and UTF-8 text as CP437 bytes.
// Sequences that mean no key are swallowed, never typed.
//
// Keys a terminal cannot send are typed through prefix keys, which apply to
// the next key and may be combined:
//   Ctrl-A  Alt of the next key      (Ctrl-A F1 = Alt-F1, Ctrl-A x = Alt-X)
//   Ctrl-X  Ctrl of the next key     (Ctrl-X Left = Ctrl-Left, Ctrl-X Enter = Ctrl-Enter)
//   Ctrl-U  Shift of the next key    (Ctrl-U F10 = Shift-F10)
//   Ctrl-F  function key by digit    (Ctrl-F 1..9, 0, -, = give F1..F12)
// A prefix typed twice gives its own control character; Esc drops the prefixes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/key_codes.h"

namespace zk {

constexpr std::uint8_t alt_prefix = 1;         // Ctrl-A
constexpr std::uint8_t function_prefix = 6;    // Ctrl-F
constexpr std::uint8_t shift_prefix = 21;      // Ctrl-U
constexpr std::uint8_t ctrl_prefix = 24;       // Ctrl-X

// How long to wait for the rest of a sequence: after a lone ESC, and once
// a sequence has started.
constexpr int escape_wait_ms = 25;
constexpr int sequence_wait_ms = 100;

class KeyDecoder {
 public:
  // Feeds terminal bytes; the keys they complete are appended to keys.
  void Feed(std::uint8_t byte, std::vector<KeyCode>& keys);
  void Feed(std::string_view bytes, std::vector<KeyCode>& keys);
  // The wait for more bytes has run out: what is held is resolved.
  void TimeoutExpired(std::vector<KeyCode>& keys);
  // True while bytes are held for what follows; then wait WaitMs() at most.
  bool Waiting() const { return state_ != State::ground; }
  int WaitMs() const { return state_ == State::escape ? escape_wait_ms : sequence_wait_ms; }
  // True while a prefix key waits for the key it applies to.
  bool PrefixPending() const { return prefix_mods_ != 0 || function_pending_; }

 private:
  enum class State { ground, escape, csi, ss3, console_fkey, utf8 };

  // A key as the terminal names it, before the prefixes and the PC mapping:
  // either a named key (cursor block, F-keys) or a character (CP437 byte or
  // control code), with modifier bits.
  struct TermKey {
    int named = 0;  // 0: a character
    int ch = 0;
    std::uint8_t mods = 0;
  };

  void FeedGround(std::uint8_t byte, std::vector<KeyCode>& keys);
  void FeedEscape(std::uint8_t byte, std::vector<KeyCode>& keys);
  void FeedCsi(std::uint8_t byte, std::vector<KeyCode>& keys);
  void FeedSs3(std::uint8_t byte, std::vector<KeyCode>& keys);
  void FeedUtf8(std::uint8_t byte, std::vector<KeyCode>& keys);
  void StartUtf8(std::uint8_t byte, bool with_alt);
  void DispatchCsi(std::uint8_t final_byte, std::vector<KeyCode>& keys);
  void DispatchSs3(std::uint8_t final_byte, std::vector<KeyCode>& keys);
  void Deliver(TermKey key, std::vector<KeyCode>& keys);
  void Reset();

  State state_ = State::ground;
  bool double_escape_ = false;  // ESC ESC: Alt of the following sequence
  std::string params_;
  bool bad_sequence_ = false;  // private marker, intermediates or overlong
  char32_t code_point_ = 0;
  int utf8_needed_ = 0;
  char32_t utf8_min_ = 0;
  bool utf8_with_alt_ = false;

  std::uint8_t prefix_mods_ = 0;
  bool function_pending_ = false;
};

}  // namespace zk
