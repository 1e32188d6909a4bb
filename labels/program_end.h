// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ways the label printer ends: each clears the screen, writes its closing
// lines and ends with an exit code. The end travels up to main as an
// exception, so that main restores the terminal and shows the closing lines.
#include <initializer_list>
#include <string>
#include <string_view>

#include "labels/label_state.h"
#include "platform/core/exit_codes.h"

namespace zk {

struct LabelsEnd {
  int exit_code = exit_orderly;
  std::string closing_text;  // the lines written on the cleared screen, each ended by "\n"
};

// Whole screen as window, start-up attribute, cleared; then each line with a
// line end; then the program ends with the exit code.
[[noreturn]] void EndOnClearedScreen(CellScreen& screen, int exit_code, std::initializer_list<std::string_view> lines);

// Stops the program with a message and the version line.
[[noreturn]] void FatalStop(CellScreen& screen, int exit_code, std::string_view message);

}  // namespace zk
