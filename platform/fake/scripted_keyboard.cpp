// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fake/scripted_keyboard.h"

namespace zk {

void ScriptedKeyboard::Add(KeyCode key) {
  if (key < 256) {
    stream_.push_back(static_cast<std::uint8_t>(key));
  } else {
    stream_.push_back(0);
    stream_.push_back(static_cast<std::uint8_t>(key >> 8));
  }
}

void ScriptedKeyboard::Add(std::initializer_list<KeyCode> keys) {
  for (KeyCode k : keys) Add(k);
}

void ScriptedKeyboard::Type(std::string_view text) {
  for (char c : text) Add(static_cast<std::uint8_t>(c));
}

std::uint8_t ScriptedKeyboard::ReadKeyChar() {
  if (stream_.empty() && wait_check && wait_check()) Add(key_event);
  if (stream_.empty() && on_empty) on_empty();
  if (stream_.empty()) throw KeyScriptEnded();
  ++reads;
  const std::uint8_t c = stream_.front();
  stream_.pop_front();
  return c;
}

bool ScriptedKeyboard::KeyWaiting() { return !stream_.empty(); }

}  // namespace zk
