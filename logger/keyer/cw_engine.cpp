// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/keyer/cw_engine.h"

#include <algorithm>
#include <cmath>

#include "logger/keyer/macros.h"
#include "logger/keyer/morse_table.h"

namespace zk {

std::uint8_t UpperLetter(std::uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<std::uint8_t>(c - 32) : c; }

namespace {

void SpaceStep(Keyer& k, std::uint16_t length) {
  if (k.step_counter < length) {
    ++k.step_counter;
  } else {
    k.step_counter = 0;
    ++k.element_index;
  }
}

void KeyElement(Keyer& k, char element) {
  const bool dot = element == '.';
  if (k.driver == nullptr) {
    CountElementStep(k, dot ? k.timing.dot : k.timing.dash);  // no port: drain without keying
  } else if (dot) {
    k.driver->DotStep(k);
  } else {
    k.driver->DashStep(k);
  }
}

// Element index 2i keys element i; odd indexes are the spaces after them, the
// last one the character space; past the end the character is done. A cut
// character is done as soon as its element under way has ended.
void CharacterStep(Keyer& k, std::string_view elements) {
  const std::size_t last = 2 * elements.size() - 1;
  const std::size_t i = k.element_index;
  if (i > last || (i % 2 == 1 && k.drop_head_after_element)) {
    RemoveHead(k);
  } else if (i % 2 == 0) {
    if (k.step_counter == 0 && k.key_up_steps < k.min_gap) return;  // the key stays up a step longer
    KeyElement(k, elements[i / 2]);
  } else {
    SpaceStep(k, i == last ? k.timing.char_space : k.timing.element_space);
  }
}

void WordSpaceStep(Keyer& k) {
  if (k.element_index == 0) {
    SpaceStep(k, k.timing.element_space);
  } else {
    RemoveHead(k);
  }
}

}  // namespace

KeyerTiming ElementLengths(std::uint8_t speed, std::uint16_t dash_factor, double dot_space_ratio) {
  const unsigned v = speed == 0 ? 1 : speed;
  double space = std::round(140.0 * dot_space_ratio / v);
  if (!(space >= 0)) space = 0;  // also NaN
  KeyerTiming t;
  t.dot = static_cast<std::uint16_t>(200 / v);
  t.dash = static_cast<std::uint16_t>(dash_factor / v);
  t.element_space = static_cast<std::uint16_t>(std::min(space, 65535.0));
  t.char_space = t.dash;
  return t;
}

void SetElementLengths(Keyer& keyer, std::uint8_t speed) {
  keyer.timing = ElementLengths(speed, keyer.settings.dash_factor, keyer.settings.dot_space_ratio);
  if (keyer.text.on) TextSpeedChanged(keyer);
}

void AppendToQueue(Keyer& keyer, std::string_view text) {
  const std::size_t room = CwQueue::capacity - keyer.cw_queue.size();
  const std::size_t n = std::min(room, text.size());
  std::copy_n(text.begin(), n, keyer.cw_queue.chars.begin() + keyer.cw_queue.size());
  keyer.cw_queue.length = static_cast<std::uint8_t>(keyer.cw_queue.size() + n);
}

void ReplaceQueue(Keyer& keyer, std::string_view text) {
  if (keyer.text.on && keyer.text.handed > 0) TextClear(keyer);
  keyer.cw_queue.Assign(text);
}

void ReplaceSending(Keyer& keyer, std::string_view text) {
  if (keyer.text.on) {
    const bool cut = keyer.text.handed > 0;
    ReplaceQueue(keyer, cut ? " " : "");
    AppendToQueue(keyer, text);
    return;
  }
  if (ElementUnderWay(keyer)) {
    keyer.cw_queue.length = 1;
    AppendToQueue(keyer, text);
    keyer.drop_head_after_element = true;
  } else {
    ReplaceQueue(keyer, text);
    keyer.element_index = 0;
    keyer.step_counter = 0;
    keyer.drop_head_after_element = false;
  }
  keyer.min_gap = std::max(keyer.min_gap, CharacterGap(keyer.timing));
}

void RemoveHead(Keyer& keyer) {
  CwQueue& q = keyer.cw_queue;
  if (!q.empty()) {
    std::copy(q.chars.begin() + 1, q.chars.begin() + q.size(), q.chars.begin());
    q.length = static_cast<std::uint8_t>(q.size() - 1);
  }
  keyer.element_index = 0;
  keyer.drop_head_after_element = false;
}

bool CountElementStep(Keyer& keyer, std::uint16_t length) {
  if (keyer.step_counter < length) {
    ++keyer.step_counter;
    return false;
  }
  keyer.step_counter = 0;
  ++keyer.element_index;
  return true;
}

namespace {

void EngineStep(Keyer& keyer) {
  if (keyer.cw_queue.empty()) return;
  const std::uint8_t c = UpperLetter(keyer.cw_queue[0]);
  const std::string_view elements = MorseElements(c);
  if (!elements.empty()) {
    CharacterStep(keyer, elements);
    return;
  }
  switch (c) {
    case ' ':
      WordSpaceStep(keyer);
      break;
    case '+':
      SetElementLengths(keyer, static_cast<std::uint8_t>(keyer.settings.speed + keyer.settings.acceleration));
      RemoveHead(keyer);
      break;
    case '-':
      SetElementLengths(keyer, keyer.settings.speed);
      RemoveHead(keyer);
      break;
    case '%':
      ExpandMacro(keyer);
      break;
    case loop_mark:
      keyer.loop.counter = 0;
      RemoveHead(keyer);
      break;
    default:  // not keyable: dropped, one step
      RemoveHead(keyer);
      break;
  }
}

}  // namespace

void SendStep(Keyer& keyer) {
  if (keyer.text.on) {
    TextSendStep(keyer);
    return;
  }
  EngineStep(keyer);
  if (ElementUnderWay(keyer)) {
    if (keyer.key_up_steps > 0) keyer.min_gap = 0;  // this element kept the gap asked for before it
    keyer.key_up_steps = 0;
  } else if (keyer.key_up_steps < UINT32_MAX) {
    ++keyer.key_up_steps;
  }
}

bool ElementUnderWay(const Keyer& keyer) {
  return keyer.element_index % 2 == 0 && keyer.step_counter > 0 && !keyer.cw_queue.empty() &&
         !MorseElements(UpperLetter(keyer.cw_queue[0])).empty();
}

std::uint32_t CharacterGap(const KeyerTiming& timing) { return timing.char_space + 3u; }

std::uint32_t WordGap(const KeyerTiming& timing) { return timing.char_space + timing.element_space + 5u; }

void ResetEngine(Keyer& keyer) {
  keyer.step_counter = 0;
  keyer.element_index = 0;
  keyer.drop_head_after_element = false;
  ReplaceQueue(keyer, " ");
  keyer.min_gap = std::max(keyer.min_gap, WordGap(keyer.timing));
  keyer.loop.counter = 0;
  keyer.loop.suspended = true;
}

void StopSending(Keyer& keyer) {
  if (keyer.driver != nullptr) {
    keyer.driver->StopSending(keyer);
  } else {
    keyer.speaker.NoSound();
    ResetEngine(keyer);
  }
}

}  // namespace zk
