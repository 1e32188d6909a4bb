// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <deque>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string_view>

#include "platform/core/key_codes.h"
#include "platform/core/keyboard.h"

namespace zk {

// Thrown when a test's program reads past the end of its script.
struct KeyScriptEnded : std::runtime_error {
  KeyScriptEnded() : std::runtime_error("key script ended") {}
};

// Keys typed by a test, as PC key codes; read as the keyboard stream delivers them.
class ScriptedKeyboard : public Keyboard {
 public:
  ScriptedKeyboard() = default;
  ScriptedKeyboard(std::initializer_list<KeyCode> keys) { Add(keys); }

  void Add(KeyCode key);
  void Add(std::initializer_list<KeyCode> keys);
  void Type(std::string_view text);  // plain characters

  std::uint8_t ReadKeyChar() override;
  bool KeyWaiting() override;
  bool Empty() const { return stream_.empty(); }

  // Called before every read that finds the script empty (a test may add keys
  // or stop the program there), after the wait check had its turn.
  std::function<void()> on_empty;
  int reads = 0;

 private:
  std::deque<std::uint8_t> stream_;
};

}  // namespace zk
