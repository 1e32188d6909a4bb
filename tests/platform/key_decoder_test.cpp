// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/key_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/core/key_codes.h"

namespace zk {
namespace {

using Keys = std::vector<KeyCode>;

// Bytes after an ESC, written without escapes that swallow hex digits.
std::string E(std::string_view rest) { return "\x1b" + std::string(rest); }

Keys Decode(std::string_view bytes, bool then_timeout = false) {
  KeyDecoder decoder;
  Keys keys;
  decoder.Feed(bytes, keys);
  if (then_timeout) decoder.TimeoutExpired(keys);
  return keys;
}

struct Case {
  const char* name;
  std::string bytes;
  Keys expect;
  bool then_timeout = false;
};

void RunCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(Decode(c.bytes, c.then_timeout), c.expect) << c.name;
  }
}

TEST(KeyDecoder, CursorAndEditingKeys) {
  RunCases({
      {"Up SS3", E("OA"), {key_up}},
      {"Down SS3", E("OB"), {key_down}},
      {"Left SS3", E("OD"), {key_left}},
      {"Right SS3", E("OC"), {key_right}},
      {"Up CSI", E("[A"), {key_up}},
      {"Down CSI", E("[B"), {key_down}},
      {"Left CSI", E("[D"), {key_left}},
      {"Right CSI", E("[C"), {key_right}},
      {"Home xterm", E("OH"), {key_home}},
      {"End xterm", E("OF"), {key_end}},
      {"Home tmux", E("[1~"), {key_home}},
      {"End tmux", E("[4~"), {key_end}},
      {"Home CSI H", E("[H"), {key_home}},
      {"End CSI F", E("[F"), {key_end}},
      {"Home 7~", E("[7~"), {key_home}},
      {"End 8~", E("[8~"), {key_end}},
      {"PgUp", E("[5~"), {key_pgup}},
      {"PgDn", E("[6~"), {key_pgdn}},
      {"Ins", E("[2~"), {key_ins}},
      {"Del", E("[3~"), {key_del}},
      {"Ctrl-Left", E("[1;5D"), {key_ctrl_left}},
      {"Ctrl-Right", E("[1;5C"), {key_ctrl_right}},
      {"Ctrl-Home", E("[1;5H"), {key_ctrl_home}},
      {"Ctrl-End", E("[1;5F"), {key_ctrl_end}},
      {"Ctrl-PgUp", E("[5;5~"), {key_ctrl_pgup}},
      {"Ctrl-PgDn", E("[6;5~"), {key_ctrl_pgdn}},
      {"Shift-Up is Up", E("[1;2A"), {key_up}},
      {"Alt-Up", E("[1;3A"), {0x9800}},
      {"Ctrl-Up", E("[1;5A"), {0x8D00}},
      {"Ctrl-Del", E("[3;5~"), {0x9300}},
      {"rxvt Shift-Ins", E("[2$"), {key_ins}},
      {"rxvt Ctrl-Left", E("Od"), {key_ctrl_left}},
      {"rxvt Shift-Up", E("[a"), {key_up}},
  });
}

TEST(KeyDecoder, FunctionKeysWithEveryModifier) {
  const char* csi_1_finals = "PQRS";
  const int tilde_numbers[] = {15, 17, 18, 19, 20, 21, 23, 24};
  for (int n = 1; n <= 12; ++n) {
    std::string plain, shift, ctrl, alt;
    if (n <= 4) {
      plain = E(std::string("O") + csi_1_finals[n - 1]);
      shift = E(std::string("[1;2") + csi_1_finals[n - 1]);
      ctrl = E(std::string("[1;5") + csi_1_finals[n - 1]);
      alt = E(std::string("[1;3") + csi_1_finals[n - 1]);
    } else {
      std::string num = std::to_string(tilde_numbers[n - 5]);
      plain = E("[" + num + "~");
      shift = E("[" + num + ";2~");
      ctrl = E("[" + num + ";5~");
      alt = E("[" + num + ";3~");
    }
    EXPECT_EQ(Decode(plain), Keys{FKey(n)}) << "F" << n;
    EXPECT_EQ(Decode(shift), Keys{ShiftFKey(n)}) << "Shift-F" << n;
    EXPECT_EQ(Decode(ctrl), Keys{CtrlFKey(n)}) << "Ctrl-F" << n;
    EXPECT_EQ(Decode(alt), Keys{AltFKey(n)}) << "Alt-F" << n;
  }
  // The PC codes themselves, at the ends of each range.
  RunCases({
      {"F1", E("OP"), {0x3B00}},
      {"F10", E("[21~"), {0x4400}},
      {"F11", E("[23~"), {0x8500}},
      {"F12", E("[24~"), {0x8600}},
      {"Shift-F1", E("[1;2P"), {0x5400}},
      {"Shift-F10", E("[21;2~"), {0x5D00}},
      {"Shift-F11", E("[23;2~"), {0x8700}},
      {"Shift-F12", E("[24;2~"), {0x8800}},
      {"Ctrl-F1", E("[1;5P"), {0x5E00}},
      {"Ctrl-F10", E("[21;5~"), {0x6700}},
      {"Ctrl-F11", E("[23;5~"), {0x8900}},
      {"Ctrl-F12", E("[24;5~"), {0x8A00}},
      {"Alt-F1", E("[1;3P"), {0x6800}},
      {"Alt-F10", E("[21;3~"), {0x7100}},
      {"Alt-F11", E("[23;3~"), {0x8B00}},
      {"Alt-F12", E("[24;3~"), {0x8C00}},
      {"console F1", E("[[A"), {0x3B00}},
      {"console F4", E("[[D"), {0x3E00}},
      {"console F5", E("[[E"), {0x3F00}},
      {"console Shift-F3", E("[25~"), {0x5600}},
      {"console Shift-F10", E("[34~"), {0x5D00}},
      {"old xterm Ctrl-F1", E("O5P"), {0x5E00}},
      {"rxvt Ctrl-F1", E("[11^"), {0x5E00}},
      {"Ctrl-Alt-F1 is Alt-F1", E("[1;7P"), {0x6800}},
  });
}

TEST(KeyDecoder, AltWithLettersAndDigits) {
  RunCases({
      {"Alt-Q", E("q"), {0x1000}},
      {"Alt-P", E("p"), {0x1900}},
      {"Alt-A", E("a"), {0x1E00}},
      {"Alt-L", E("l"), {0x2600}},
      {"Alt-Z", E("z"), {0x2C00}},
      {"Alt-M", E("m"), {0x3200}},
      {"Alt-Shift-X", E("X"), {0x2D00}},
      {"Alt-1", E("1"), {0x7800}},
      {"Alt-9", E("9"), {0x8000}},
      {"Alt-0", E("0"), {0x8100}},
      {"Alt-minus", E("-"), {0x8200}},
      {"Alt-Backspace", E("\x7f"), {0x0E00}},
      {"Alt-Enter", E("\r"), {0x1C00}},
  });
  for (char c = 'a'; c <= 'z'; ++c) EXPECT_EQ(Decode(E(std::string(1, c))), Keys{AltKey(c)}) << c;
}

TEST(KeyDecoder, PlainAndControlCharacters) {
  RunCases({
      {"letters", "aZ5 ", {'a', 'Z', '5', ' '}},
      {"Ctrl-D", "\x04", {4}},
      {"Ctrl-L", "\x0c", {12}},
      {"Ctrl-N", "\x0e", {14}},
      {"Ctrl-P", "\x10", {16}},
      {"Ctrl-S", "\x13", {19}},
      {"Ctrl-Z", "\x1a", {26}},
      {"Enter", "\r", {13}},
      {"Ctrl-J", "\n", {10}},
      {"Tab", "\t", {9}},
      {"Shift-Tab", E("[Z"), {key_shift_tab}},
      {"Backspace 127", "\x7f", {8}},
      {"Backspace 8", "\x08", {8}},
      {"NUL is Ctrl-@, never a lone 0", std::string(1, '\0'), {0x0300}},
      {"Ctrl-Enter xterm", E("[27;5;13~"), {10}},
      {"Ctrl-Enter tmux", E("[13;5u"), {10}},
      {"modifyOtherKeys Ctrl-D", E("[27;5;100~"), {4}},
      {"CSI u Alt-x", E("[120;3u"), {0x2D00}},
      {"CSI u Shift-a", E("[97;2u"), {'A'}},
      {"keypad Enter", E("OM"), {13}},
      {"keypad 7", E("Ow"), {'7'}},
  });
  // Every Ctrl-letter that is no prefix arrives as itself.
  for (int c = 1; c <= 26; ++c) {
    if (c == alt_prefix || c == ctrl_prefix || c == shift_prefix || c == function_prefix) continue;
    Keys expect{static_cast<KeyCode>(c)};
    EXPECT_EQ(Decode(std::string(1, static_cast<char>(c))), expect) << "Ctrl-" << char('@' + c);
  }
}

TEST(KeyDecoder, EscapeAloneNeedsTheTimeout) {
  KeyDecoder d;
  Keys keys;
  d.Feed(0x1B, keys);
  EXPECT_TRUE(keys.empty());
  EXPECT_TRUE(d.Waiting());
  EXPECT_EQ(d.WaitMs(), escape_wait_ms);
  d.TimeoutExpired(keys);
  EXPECT_EQ(keys, Keys{27});
  EXPECT_FALSE(d.Waiting());

  d.Feed(E("[1;"), keys);
  EXPECT_TRUE(d.Waiting());
  EXPECT_EQ(d.WaitMs(), sequence_wait_ms);

  RunCases({
      {"Esc Esc", E("\x1b"), {27, 27}, true},
      {"Esc then Alt-x", E("\x1bx"), {27, 0x2D00}},
      {"Alt-[ alone", E("["), {0x1A00}, true},
      {"Alt-O alone", E("O"), {0x1800}, true},
      {"cut sequence dropped", E("[1;5"), {}, true},
      {"cut character dropped", "\xc3", {}, true},
  });
}

TEST(KeyDecoder, TypedUnicodeBecomesCp437) {
  RunCases({
      {"e acute", "\xc3\xa9", {0x82}},
      {"sharp s", "\xc3\x9f", {0xE1}},
      {"box line", "\xe2\x94\x80", {0xC4}},
      {"euro has no byte", "\xe2\x82\xac", {}},
      {"smiley glyph is not Ctrl-A", "\xe2\x98\xba", {}},
      {"left arrow glyph is not Esc", "\xe2\x86\x90", {}},
      {"stray continuation", "\x80" "a", {'a'}},
      {"invalid lead", "\xff" "b", {'b'}},
      {"overlong slash", "\xc0\xaf" "c", {'c'}},
      {"broken then ASCII", "\xc3" "d", {'d'}},
      {"surrogate", "\xed\xa0\x80" "e", {'e'}},
      {"Alt with a non-ASCII letter", E("\xc3\xa9") + "f", {'f'}},
      {"kitty text key", E("[233u"), {0x82}},
  });
}

TEST(KeyDecoder, FallbackPrefixes) {
  const std::string ctrl_a = "\x01", ctrl_x = "\x18", ctrl_u = "\x15", ctrl_f = "\x06";
  RunCases({
      {"Alt-F1", ctrl_a + E("OP"), {0x6800}},
      {"Alt-F2", ctrl_a + E("OQ"), {0x6900}},
      {"Alt-F8", ctrl_a + E("[19~"), {0x6F00}},
      {"Alt-X", ctrl_a + "x", {0x2D00}},
      {"Alt-3", ctrl_a + "3", {0x7A00}},
      {"Ctrl-Left", ctrl_x + E("[D"), {key_ctrl_left}},
      {"Ctrl-Right", ctrl_x + E("OC"), {key_ctrl_right}},
      {"Ctrl-PgUp", ctrl_x + E("[5~"), {key_ctrl_pgup}},
      {"Ctrl-PgDn", ctrl_x + E("[6~"), {key_ctrl_pgdn}},
      {"Ctrl-Home", ctrl_x + E("[1~"), {key_ctrl_home}},
      {"Ctrl-F1", ctrl_x + E("OP"), {0x5E00}},
      {"Ctrl-Enter", ctrl_x + "\r", {10}},
      {"Ctrl-D", ctrl_x + "d", {4}},
      {"F10", ctrl_f + "0", {0x4400}},
      {"F11", ctrl_f + "-", {0x8500}},
      {"F12", ctrl_f + "=", {0x8600}},
      {"F1", ctrl_f + "1", {0x3B00}},
      {"Shift-F1", ctrl_u + E("OP"), {0x5400}},
      {"Shift-F10", ctrl_u + ctrl_f + "0", {0x5D00}},
      {"Ctrl-F4 by digit", ctrl_x + ctrl_f + "4", {0x6100}},
      {"Alt-F11 by digit", ctrl_a + ctrl_f + "-", {0x8B00}},
      {"prefix order does not matter", ctrl_f + ctrl_a + "1", {0x6800}},
      {"Ctrl-A twice", ctrl_a + ctrl_a, {1}},
      {"Ctrl-X twice", ctrl_x + ctrl_x, {24}},
      {"Ctrl-F twice", ctrl_f + ctrl_f, {6}},
      {"Ctrl-F and a letter: nothing", ctrl_f + "q" + "w", {'w'}},
      {"Alt with no PC code: nothing", ctrl_a + "!" + "y", {'y'}},
      {"Ctrl-X as CSI u is a prefix too", E("[120;5u") + E("[D"), {key_ctrl_left}},
      {"Esc then a key within the wait is Alt", E(E("OP")), {0x6800}},
      {"rxvt Alt-F1", E(E("[11~")), {0x6800}},
  });
  // Esc after a prefix needs its own timeout to be seen as Esc.
  KeyDecoder d;
  Keys keys;
  d.Feed(ctrl_a + E(""), keys);
  d.TimeoutExpired(keys);
  EXPECT_FALSE(d.PrefixPending());
  d.Feed("x", keys);
  EXPECT_EQ(keys, Keys{'x'});
}

TEST(KeyDecoder, UnknownSequencesAreSwallowedNotTyped) {
  RunCases({
      {"device attributes reply", E("[?1;2c") + "a", {'a'}},
      {"bracketed paste marks", E("[200~") + "b" + E("[201~"), {'b'}},
      {"unknown tilde number", E("[99~") + "c", {'c'}},
      {"unknown final", E("[5n") + "d", {'d'}},
      {"intermediate byte", E("[2 q") + "e", {'e'}},
      {"keypad 5", E("[E") + E("OE") + "f", {'f'}},
      {"focus in", E("[I") + "g", {'g'}},
      {"cut by a new sequence", E("[1;5") + E("OA"), {key_up}},
      {"cut by a control byte", E("[12") + "\r", {13}},
      {"kitty private-use key", E("[57399u") + "h", {'h'}},
      {"huge parameters", E("[" + std::string(500, '9') + "~") + "i", {'i'}},
      {"many parameters", E("[" + std::string(300, ';') + "A") + "j", {'j'}},
  });
}

TEST(KeyDecoder, AnyBytesGiveOnlyWellFormedKeys) {
  // Whatever arrives, every key is a character 1..255 or a scan code x 256,
  // so the 0-then-scan-code stream stays in step.
  std::mt19937 random(437);
  std::uniform_int_distribution<int> pick(0, 255);
  const std::string favourites = "\x1b[O;0123456789~u$^@ABCDPQRSZ\xc3\xe2";
  KeyDecoder d;
  Keys keys;
  for (int i = 0; i < 200000; ++i) {
    int r = pick(random);
    std::uint8_t byte = r < 128 ? static_cast<std::uint8_t>(favourites[r % favourites.size()])
                                : static_cast<std::uint8_t>(pick(random));
    d.Feed(byte, keys);
    if (r == 7) d.TimeoutExpired(keys);
  }
  d.TimeoutExpired(keys);
  ASSERT_FALSE(keys.empty());
  for (KeyCode k : keys) {
    ASSERT_NE(k, 0);
    ASSERT_TRUE(k < 256 || (k & 0xFF) == 0) << std::hex << k;
  }
}

}  // namespace
}  // namespace zk
