// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Morse engine: the sending queue, the element state, the timing settings
// and SendStep, which keys one step of the character at the head of the queue.
// Everything here is shared between the foreground and the ticks; the
// foreground changes it only while holding the tick lock.
#include <array>
#include <cstdint>
#include <string_view>

#include "logger/keyer/port_registers.h"
#include "logger/keyer/speaker.h"
#include "logger/keyer/text_keying.h"
#include "platform/core/short_text.h"

namespace zk {

constexpr std::uint8_t loop_mark = 255;  // ends one transmission of the repeated F1
using CwQueue = ShortText<255>;
using CwMessage = ShortText<35>;
using CwMessages = std::array<CwMessage, 12>;  // F1..F12 at index 0..11

// Element lengths in sending steps.
struct KeyerTiming {
  std::uint16_t dot = 9;
  std::uint16_t dash = 27;
  std::uint16_t element_space = 6;
  std::uint16_t char_space = 27;
  friend bool operator==(const KeyerTiming&, const KeyerTiming&) = default;
};

struct TimingSettings {
  std::uint8_t speed = 22;         // WPM
  std::uint8_t acceleration = 0;   // added to the speed between '+' and '-'
  std::uint16_t dash_factor = 600;  // dash length numerator; / 200 is the dot/dash ratio
  double dot_space_ratio = 1.0;    // scales the space between elements
};

// The repeat loop of message F1; counted in user ticks.
struct LoopState {
  bool on = false;
  bool suspended = false;
  std::int32_t counter = 0;
  std::int32_t interval = 0;
};

struct Sidetone {
  bool on = true;
  std::uint16_t frequency = 500;
};

// The fields of the entry line's contact that the macros read, copied in by
// the foreground whenever they change.
struct MacroFields {
  ShortText<14> call;
  ShortText<3> rst_sent;
  ShortText<4> qso_nr;
};

struct Keyer;

// The three keying operations of one port type.
struct KeyingDriver {
  void (*DotStep)(Keyer&);
  void (*DashStep)(Keyer&);
  void (*StopSending)(Keyer&);
};

struct Keyer {
  CwQueue cw_queue;
  std::uint8_t element_index = 0;   // even: key-down element, odd: space
  std::uint16_t step_counter = 0;   // steps of the current element or space
  // After a stop or a replaced queue the next element waits until the key has
  // been up for min_gap steps, so the new text is not read as part of the cut
  // character.
  std::uint32_t key_up_steps = UINT32_MAX;  // steps since the key last went up
  std::uint32_t min_gap = 0;
  bool drop_head_after_element = false;  // the head was cut: it ends with the element under way
  TimingSettings settings;
  KeyerTiming timing;
  LoopState loop;
  Sidetone sidetone;
  bool abbreviation = true;
  MacroFields entry_contact;
  const CwMessages* cw_messages = nullptr;  // the contest's messages; F1 feeds the loop
  std::uint16_t cw_port_address = 0x2E8;
  const KeyingDriver* driver = nullptr;     // unset until a port is selected
  PortRegisters ports;
  Speaker speaker;
  TextKeying text;  // on while a keyer that times the Morse itself keys the port
};

// The queue's letters count as upper case; nothing else is folded.
std::uint8_t UpperLetter(std::uint8_t c);

// D = 200 div v, A = F div v, G = 140 r / v rounded, C = A. A speed of 0 is
// taken as 1; lengths are held within 16 bits.
KeyerTiming ElementLengths(std::uint8_t speed, std::uint16_t dash_factor, double dot_space_ratio);
void SetElementLengths(Keyer& keyer, std::uint8_t speed);

// Queue changes; text beyond 255 characters is cut off.
void AppendToQueue(Keyer& keyer, std::string_view text);
void ReplaceQueue(Keyer& keyer, std::string_view text);
// Replaces what is being sent by text, which starts on a fresh character: an
// element under way is keyed to its end and the rest of its character
// dropped, and text's first element waits for a character space. A keyer
// that times the Morse itself has its buffer cleared and a word space first.
void ReplaceSending(Keyer& keyer, std::string_view text);
// Takes the head character off and starts the next one at element index 0.
void RemoveHead(Keyer& keyer);

// One step of the engine; the fast tick runs it. With a keyer that times the
// Morse itself the step hands text over instead (text_keying.h).
void SendStep(Keyer& keyer);

// Counts one step of a key-down element of the given length; true on the
// step that ends it (the step counter is back at 0 and the index moved on).
bool CountElementStep(Keyer& keyer, std::uint16_t length);

// True while a key-down element is under way (the key is down between steps).
bool ElementUnderWay(const Keyer& keyer);

// Key-up gaps in steps, as the engine spaces two characters without and with
// one blank between them.
std::uint32_t CharacterGap(const KeyerTiming& timing);
std::uint32_t WordGap(const KeyerTiming& timing);

// The engine's part of stopping: element state 0, the queue a single blank,
// the loop counter 0 and the loop suspended; the next element waits for a
// word space.
void ResetEngine(Keyer& keyer);
// Stops at once through the driver; without a driver the engine is reset alone.
void StopSending(Keyer& keyer);

}  // namespace zk
