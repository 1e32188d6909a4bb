// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/contest/form_field.h"

#include "common/text_utils.h"
#include "common/widgets.h"

namespace zk {
namespace {

void DrawFormText(CellScreen& screen, int x, int y, int max_length, const std::string& text) {
  std::string shown = text;
  if (static_cast<int>(shown.size()) < max_length) shown.resize(static_cast<std::size_t>(max_length), ' ');
  screen.PutText(x, y, shown, screen.TextAttr());
}

// A blank or a character from '&' up to 9Dh; so "!", the double quote, "#", "$" and "%" are refused.
bool TakenByForm(KeyCode key) { return key == ' ' || (key >= 0x26 && key <= 0x9D); }

}  // namespace

int EditFormField(Console& console, int x, int y, int max_length, std::string& text, bool& form_changed) {
  CellScreen& screen = console.screen;
  if (static_cast<int>(text.size()) > max_length) text.resize(static_cast<std::size_t>(max_length));
  int pos = 1;
  DrawFormText(screen, x, y, max_length, text);
  for (;;) {
    screen.GotoCell(x + pos - 1, y);
    KeyCode key = ReadKeyCode(console.keyboard);
    if (key >= 'a' && key <= 'z') key = static_cast<KeyCode>(key - 'a' + 'A');
    switch (key) {
      case key_enter: return form_exit::enter;
      case key_tab: return form_exit::tab;
      case key_esc: return form_exit::esc;
      case key_up: return form_exit::up;
      case key_down: return form_exit::down;
      case key_backspace:
        if (!text.empty()) text.pop_back();
        pos = static_cast<int>(text.size()) + 1;
        break;
      case key_del:
        if (pos <= static_cast<int>(text.size())) text.erase(static_cast<std::size_t>(pos - 1), 1);
        break;
      case key_left:
        if (pos > 1) --pos;
        break;
      case key_right:
        if (pos < max_length) ++pos;
        break;
      default:
        if (!TakenByForm(key) || static_cast<int>(text.size()) >= max_length) continue;
        // Overwrite mode; a cursor moved past the end fills the gap with blanks.
        if (pos > static_cast<int>(text.size())) text.resize(static_cast<std::size_t>(pos - 1), ' ');
        if (pos <= static_cast<int>(text.size())) {
          text[static_cast<std::size_t>(pos - 1)] = static_cast<char>(key);
        } else {
          text.push_back(static_cast<char>(key));
        }
        if (pos < max_length) ++pos;
        form_changed = true;
        break;
    }
    DrawFormText(screen, x, y, max_length, text);
  }
}

}  // namespace zk
