// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The field editor of the new-contest form and of the time windows: always in
// overwrite mode, upper case, returns on Enter, Tab, Up, Down and Esc.
#include <string>

#include "platform/core/console.h"

namespace zk {

namespace form_exit {
constexpr int enter = 0;
constexpr int tab = 1;
constexpr int up = 3;
constexpr int down = 4;
constexpr int esc = 5;
}  // namespace form_exit

// Edits text at (x, y) of the current window; sets form_changed when a
// character is taken. Returns one of the form_exit codes.
int EditFormField(Console& console, int x, int y, int max_length, std::string& text, bool& form_changed);

}  // namespace zk
