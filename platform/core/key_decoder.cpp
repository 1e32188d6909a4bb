// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/key_decoder.h"

#include <array>
#include <optional>

#include "platform/core/cp437.h"

namespace zk {
namespace {

// Modifier bits as terminals number them (parameter m - 1).
constexpr std::uint8_t mod_shift = 1;
constexpr std::uint8_t mod_alt = 2;
constexpr std::uint8_t mod_ctrl = 4;

constexpr std::uint8_t esc_byte = 0x1B;
constexpr std::size_t max_params = 32;

// Named keys; 0 stands for "a character".
enum Named : int {
  k_up = 1, k_down, k_left, k_right, k_home, k_end, k_pgup, k_pgdn, k_ins, k_del,
  k_f1,  // k_f1 + n - 1 is Fn
};
constexpr int FNamed(int n) { return k_f1 + n - 1; }

// PC codes of the cursor block: plain (shift gives the same), Ctrl, Alt.
struct CursorCodes {
  KeyCode plain, ctrl, alt;
};
constexpr std::array<CursorCodes, 10> cursor_codes = {{
    {key_up, 0x8D00, 0x9800},
    {key_down, 0x9100, 0xA000},
    {key_left, key_ctrl_left, 0x9B00},
    {key_right, key_ctrl_right, 0x9D00},
    {key_home, key_ctrl_home, 0x9700},
    {key_end, key_ctrl_end, 0x9F00},
    {key_pgup, key_ctrl_pgup, 0x9900},
    {key_pgdn, key_ctrl_pgdn, 0xA100},
    {key_ins, 0x9200, 0xA200},
    {key_del, 0x9300, 0xA300},
}};

// The number n of ESC [ n ~ and what it names (rxvt and the Linux console
// send Shift-F3..Shift-F10 as 25..34).
struct TildeKey {
  int number;
  int named;
  std::uint8_t mods;
};
constexpr std::array<TildeKey, 28> tilde_keys = {{
    {1, k_home, 0},          {2, k_ins, 0},           {3, k_del, 0},
    {4, k_end, 0},           {5, k_pgup, 0},          {6, k_pgdn, 0},
    {7, k_home, 0},          {8, k_end, 0},           {11, FNamed(1), 0},
    {12, FNamed(2), 0},      {13, FNamed(3), 0},      {14, FNamed(4), 0},
    {15, FNamed(5), 0},      {17, FNamed(6), 0},      {18, FNamed(7), 0},
    {19, FNamed(8), 0},      {20, FNamed(9), 0},      {21, FNamed(10), 0},
    {23, FNamed(11), 0},     {24, FNamed(12), 0},     {25, FNamed(3), mod_shift},
    {26, FNamed(4), mod_shift}, {28, FNamed(5), mod_shift}, {29, FNamed(6), mod_shift},
    {31, FNamed(7), mod_shift}, {32, FNamed(8), mod_shift}, {33, FNamed(9), mod_shift},
    {34, FNamed(10), mod_shift},
}};

// Final bytes of the cursor keys in CSI and SS3 (xterm, tmux) and rxvt's
// lower-case variants (Shift in CSI, Ctrl in SS3).
struct FinalKey {
  char final_byte;
  int named;
};
constexpr std::array<FinalKey, 10> final_keys = {{
    {'A', k_up}, {'B', k_down}, {'C', k_right}, {'D', k_left}, {'H', k_home},
    {'F', k_end}, {'P', FNamed(1)}, {'Q', FNamed(2)}, {'R', FNamed(3)}, {'S', FNamed(4)},
}};
constexpr std::array<FinalKey, 4> rxvt_arrows = {{
    {'a', k_up}, {'b', k_down}, {'c', k_right}, {'d', k_left},
}};

// PC codes of Alt with punctuation, and the control codes of Ctrl with it.
struct CharCode {
  char ch;
  KeyCode code;
};
constexpr std::array<CharCode, 11> alt_punctuation = {{
    {'-', 0x8200}, {'=', 0x8300}, {'[', 0x1A00}, {']', 0x1B00}, {';', 0x2700}, {'\'', 0x2800},
    {'`', 0x2900}, {'\\', 0x2B00}, {',', 0x3300}, {'.', 0x3400}, {'/', 0x3500},
}};
constexpr std::array<CharCode, 9> ctrl_punctuation = {{
    {'@', 0x0300}, {'2', 0x0300}, {'[', 27}, {'\\', 28}, {']', 29}, {'^', 30}, {'6', 30},
    {'_', 31}, {'-', 31},
}};

// Keypad keys in application mode (ESC O letter).
constexpr std::string_view keypad_finals = "jklmnopqrstuvwxyXM";
constexpr std::string_view keypad_chars = "*+,-./0123456789=\r";

// The digits after the function-key prefix.
constexpr std::string_view function_digits = "1234567890-=";

std::optional<KeyCode> Lookup(const auto& table, char ch) {
  for (const auto& entry : table) {
    if (entry.ch == ch) return entry.code;
  }
  return std::nullopt;
}

bool IsLetter(int ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }

std::uint8_t ModsFromParam(int m) { return m > 1 ? static_cast<std::uint8_t>((m - 1) & 7) : 0; }

// The parameters of a sequence as numbers (sub-parameters after ':' dropped;
// an empty one is 0).
std::vector<int> ParseParams(const std::string& text) {
  std::vector<int> numbers(1, 0);
  bool in_sub = false;
  for (char c : text) {
    if (c == ';') {
      numbers.push_back(0);
      in_sub = false;
    } else if (c == ':') {
      in_sub = true;
    } else if (c >= '0' && c <= '9' && !in_sub) {
      int& n = numbers.back();
      if (n < 100000) n = n * 10 + (c - '0');
    }
  }
  if (text.empty()) numbers.clear();
  return numbers;
}

int Param(const std::vector<int>& p, std::size_t i) { return i < p.size() ? p[i] : 0; }

// The PC code of a named key with modifiers; Alt wins over Ctrl over Shift
// as on the PC keyboard.
KeyCode NamedCode(int named, std::uint8_t mods) {
  if (named >= k_f1) {
    int n = named - k_f1 + 1;
    if (mods & mod_alt) return AltFKey(n);
    if (mods & mod_ctrl) return CtrlFKey(n);
    if (mods & mod_shift) return ShiftFKey(n);
    return FKey(n);
  }
  const CursorCodes& c = cursor_codes[named - k_up];
  if (mods & mod_alt) return c.alt;
  if (mods & mod_ctrl) return c.ctrl;
  return c.plain;
}

// The PC code of a character with modifiers, 0 when the PC has no such key.
KeyCode CharCodeOf(int ch, std::uint8_t mods) {
  const bool alt = mods & mod_alt, ctrl = mods & mod_ctrl, shift = mods & mod_shift;
  switch (ch) {
    case 0: return 0x0300;
    case key_enter: return alt ? 0x1C00 : ctrl ? key_ctrl_enter : key_enter;
    case key_ctrl_enter: return key_ctrl_enter;
    case key_tab: return alt ? 0xA500 : ctrl ? 0x9400 : shift ? key_shift_tab : key_tab;
    case key_backspace:
    case 0x7F: return alt ? 0x0E00 : ctrl ? 0x7F : key_backspace;
    case key_esc: return alt ? 0x0100 : key_esc;
    case ' ': return ' ';
    default: break;
  }
  if (ch >= 0x80) return (alt || ctrl) ? 0 : static_cast<KeyCode>(ch);
  if (ch < 0x20) return alt ? 0 : static_cast<KeyCode>(ch);
  if (alt) {
    if (KeyCode code = AltKey(static_cast<char>(ch))) return code;
    return Lookup(alt_punctuation, static_cast<char>(ch)).value_or(0);
  }
  if (ctrl) {
    if (IsLetter(ch)) return static_cast<KeyCode>(ch & 0x1F);
    if (ch == '?') return 0x7F;
    return Lookup(ctrl_punctuation, static_cast<char>(ch)).value_or(0);
  }
  if (shift && ch >= 'a' && ch <= 'z') return static_cast<KeyCode>(ch - 'a' + 'A');
  return static_cast<KeyCode>(ch);
}

void Emit(KeyCode code, std::vector<KeyCode>& keys) {
  if (code != 0) keys.push_back(code);
}

}  // namespace

void KeyDecoder::Feed(std::string_view bytes, std::vector<KeyCode>& keys) {
  for (char c : bytes) Feed(static_cast<std::uint8_t>(c), keys);
}

void KeyDecoder::Feed(std::uint8_t byte, std::vector<KeyCode>& keys) {
  switch (state_) {
    case State::ground: FeedGround(byte, keys); break;
    case State::escape: FeedEscape(byte, keys); break;
    case State::csi: FeedCsi(byte, keys); break;
    case State::ss3: FeedSs3(byte, keys); break;
    case State::utf8: FeedUtf8(byte, keys); break;
    case State::console_fkey:
      Reset();
      if (byte >= 'A' && byte <= 'E') {
        Deliver({FNamed(byte - 'A' + 1), 0, 0}, keys);
      } else if (byte == esc_byte) {
        state_ = State::escape;
      }
      break;
  }
}

void KeyDecoder::Reset() {
  state_ = State::ground;
  double_escape_ = false;
  params_.clear();
  bad_sequence_ = false;
}

void KeyDecoder::FeedGround(std::uint8_t byte, std::vector<KeyCode>& keys) {
  if (byte == esc_byte) {
    state_ = State::escape;
  } else if (byte >= 0x80) {
    StartUtf8(byte, false);
  } else {
    Deliver({0, byte, 0}, keys);
  }
}

void KeyDecoder::FeedEscape(std::uint8_t byte, std::vector<KeyCode>& keys) {
  if (byte == esc_byte) {
    if (double_escape_) Deliver({0, key_esc, 0}, keys);
    double_escape_ = true;
    return;
  }
  if (byte == '[' || byte == 'O') {
    state_ = byte == '[' ? State::csi : State::ss3;
    params_.clear();
    bad_sequence_ = false;
    return;
  }
  // ESC ESC x: the first ESC was the Esc key, the second makes Alt-x.
  if (double_escape_) Deliver({0, key_esc, 0}, keys);
  Reset();
  if (byte >= 0x80) {
    StartUtf8(byte, true);
  } else {
    Deliver({0, byte, mod_alt}, keys);
  }
}

void KeyDecoder::FeedCsi(std::uint8_t byte, std::vector<KeyCode>& keys) {
  if (byte == '[' && params_.empty() && !bad_sequence_) {
    state_ = State::console_fkey;
    return;
  }
  if (byte >= 0x30 && byte <= 0x3F) {
    if (params_.empty() && byte >= '<') bad_sequence_ = true;  // private marker
    if (params_.size() < max_params) params_.push_back(static_cast<char>(byte));
    else bad_sequence_ = true;
  } else if (byte == '$' && !params_.empty()) {
    DispatchCsi(byte, keys);  // rxvt: Shift
  } else if (byte >= 0x20 && byte <= 0x2F) {
    bad_sequence_ = true;  // intermediates: no key has them
  } else if (byte >= 0x40 && byte <= 0x7E) {
    DispatchCsi(byte, keys);
  } else {
    // Not part of a sequence: drop what was held and take the byte afresh.
    Reset();
    Feed(byte, keys);
  }
}

void KeyDecoder::FeedSs3(std::uint8_t byte, std::vector<KeyCode>& keys) {
  if ((byte >= '0' && byte <= '9') || byte == ';') {
    if (params_.size() < max_params) params_.push_back(static_cast<char>(byte));
    else bad_sequence_ = true;
  } else if (byte >= 0x40 && byte <= 0x7E) {
    DispatchSs3(byte, keys);
  } else {
    Reset();
    Feed(byte, keys);
  }
}

void KeyDecoder::StartUtf8(std::uint8_t byte, bool with_alt) {
  state_ = State::utf8;
  utf8_with_alt_ = with_alt;
  if (byte >= 0xC2 && byte <= 0xDF) {
    utf8_needed_ = 1, code_point_ = byte & 0x1F, utf8_min_ = 0x80;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    utf8_needed_ = 2, code_point_ = byte & 0x0F, utf8_min_ = 0x800;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    utf8_needed_ = 3, code_point_ = byte & 0x07, utf8_min_ = 0x10000;
  } else {
    Reset();  // not a lead byte: swallowed
  }
}

void KeyDecoder::FeedUtf8(std::uint8_t byte, std::vector<KeyCode>& keys) {
  if ((byte & 0xC0) != 0x80) {
    Reset();  // broken character: dropped
    Feed(byte, keys);
    return;
  }
  code_point_ = (code_point_ << 6) | (byte & 0x3F);
  if (--utf8_needed_ > 0) return;
  Reset();
  bool valid = code_point_ >= utf8_min_ && code_point_ <= 0x10FFFF &&
               !(code_point_ >= 0xD800 && code_point_ <= 0xDFFF);
  int cp437 = valid ? UnicodeToCp437(code_point_) : -1;
  if (cp437 >= 0 && !utf8_with_alt_) Deliver({0, cp437, 0}, keys);
}

void KeyDecoder::DispatchCsi(std::uint8_t final_byte, std::vector<KeyCode>& keys) {
  const bool bad = bad_sequence_;
  const std::uint8_t alt = double_escape_ ? mod_alt : 0;
  const std::vector<int> p = ParseParams(params_);
  Reset();
  if (bad) return;
  const char f = static_cast<char>(final_byte);
  for (const FinalKey& k : final_keys) {
    if (k.final_byte == f) return Deliver({k.named, 0, static_cast<std::uint8_t>(ModsFromParam(Param(p, 1)) | alt)}, keys);
  }
  for (const FinalKey& k : rxvt_arrows) {
    if (k.final_byte == f) return Deliver({k.named, 0, static_cast<std::uint8_t>(mod_shift | alt)}, keys);
  }
  if (f == 'Z') {
    return Deliver({0, key_tab, static_cast<std::uint8_t>(mod_shift | ModsFromParam(Param(p, 1)) | alt)}, keys);
  }
  if (f == 'u' && !p.empty()) {
    int ch = p[0];
    if (ch >= 0x80) ch = UnicodeToCp437(static_cast<char32_t>(ch));
    if (ch >= 0) Deliver({0, ch, static_cast<std::uint8_t>(ModsFromParam(Param(p, 1)) | alt)}, keys);
    return;
  }
  if (f != '~' && f != '$' && f != '^' && f != '@') return;  // no key
  if (p.empty()) return;
  if (p[0] == 27 && f == '~') {
    // modifyOtherKeys: ESC [ 27 ; m ; c ~
    int ch = Param(p, 2);
    if (ch >= 0x80) ch = UnicodeToCp437(static_cast<char32_t>(ch));
    if (p.size() >= 3 && ch >= 0) Deliver({0, ch, static_cast<std::uint8_t>(ModsFromParam(p[1]) | alt)}, keys);
    return;
  }
  std::uint8_t mods = alt;
  if (f == '~') mods |= ModsFromParam(Param(p, 1));
  if (f == '$') mods |= mod_shift;
  if (f == '^') mods |= mod_ctrl;
  if (f == '@') mods |= mod_ctrl | mod_shift;
  for (const TildeKey& k : tilde_keys) {
    if (k.number == p[0]) {
      return Deliver({k.named, 0, static_cast<std::uint8_t>(mods | k.mods)}, keys);
    }
  }
}

void KeyDecoder::DispatchSs3(std::uint8_t final_byte, std::vector<KeyCode>& keys) {
  const bool bad = bad_sequence_;
  const std::uint8_t alt = double_escape_ ? mod_alt : 0;
  const std::vector<int> p = ParseParams(params_);
  Reset();
  if (bad) return;
  // ESC O 1 ; 5 P and the older ESC O 5 P both mean Ctrl-F1.
  const std::uint8_t mods = static_cast<std::uint8_t>(ModsFromParam(p.size() >= 2 ? p[1] : Param(p, 0)) | alt);
  const char f = static_cast<char>(final_byte);
  for (const FinalKey& k : final_keys) {
    if (k.final_byte == f) return Deliver({k.named, 0, mods}, keys);
  }
  for (const FinalKey& k : rxvt_arrows) {
    if (k.final_byte == f) return Deliver({k.named, 0, static_cast<std::uint8_t>(mods | mod_ctrl)}, keys);
  }
  std::size_t pad = keypad_finals.find(f);
  if (pad != std::string_view::npos) Deliver({0, keypad_chars[pad], mods}, keys);
}

void KeyDecoder::TimeoutExpired(std::vector<KeyCode>& keys) {
  const State state = state_;
  const bool doubled = double_escape_;
  const bool bare = params_.empty() && !bad_sequence_;
  Reset();
  switch (state) {
    case State::escape:
      Deliver({0, key_esc, 0}, keys);
      if (doubled) Deliver({0, key_esc, 0}, keys);
      break;
    case State::csi:
    case State::ss3:
      // ESC [ or ESC O and nothing more: Alt-[ or Alt-O typed.
      if (doubled) Deliver({0, key_esc, 0}, keys);
      if (bare) Deliver({0, state == State::csi ? '[' : 'O', mod_alt}, keys);
      break;
    default:
      break;  // an unfinished sequence or character is dropped
  }
}

void KeyDecoder::Deliver(TermKey key, std::vector<KeyCode>& keys) {
  // Ctrl with a letter is the control character, so that Ctrl-X arriving as
  // ESC [ 120 ; 5 u works as a prefix too.
  if (key.named == 0 && (key.mods & mod_ctrl) && !(key.mods & mod_alt) && IsLetter(key.ch)) {
    key.ch &= 0x1F;
    key.mods = 0;
  }
  const bool plain_char = key.named == 0 && key.mods == 0;
  if (plain_char) {
    std::uint8_t prefix_bit = key.ch == alt_prefix     ? mod_alt
                              : key.ch == ctrl_prefix  ? mod_ctrl
                              : key.ch == shift_prefix ? mod_shift
                                                       : 0;
    if (prefix_bit != 0 || key.ch == function_prefix) {
      bool repeated = prefix_bit != 0 ? (prefix_mods_ & prefix_bit) != 0 : function_pending_;
      if (!repeated) {
        prefix_mods_ |= prefix_bit;
        if (prefix_bit == 0) function_pending_ = true;
        return;
      }
      // Typed twice: the control character itself.
      prefix_mods_ = 0;
      function_pending_ = false;
      keys.push_back(static_cast<KeyCode>(key.ch));
      return;
    }
  }
  if (PrefixPending()) {
    const std::uint8_t mods = prefix_mods_;
    const bool function = function_pending_;
    prefix_mods_ = 0;
    function_pending_ = false;
    if (plain_char && key.ch == key_esc) return;  // Esc drops the prefixes
    if (function && key.named == 0) {
      std::size_t n = function_digits.find(static_cast<char>(key.ch));
      if (n == std::string_view::npos) return;
      key = {FNamed(static_cast<int>(n) + 1), 0, key.mods};
    }
    key.mods |= mods;
  }
  Emit(key.named != 0 ? NamedCode(key.named, key.mods) : CharCodeOf(key.ch, key.mods), keys);
}

}  // namespace zk
