// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The notebook's window and note editor.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/popups.h"
#include "logger/log/notebook_file.h"
#include "logger/log/qso_log.h"
#include "platform/core/console.h"
#include "platform/core/short_text.h"

namespace zk {

struct LoggerState;

// Note editor exit codes.
namespace note_exit {
constexpr int enter = 0;
constexpr int tab = 1;
constexpr int copy_to_log = 2;
constexpr int moved = 3;
constexpr int escape = 5;
}  // namespace note_exit

enum class NoteField { call, member_nr, remarks };

// Edits one field of note note_count on line note_row of the notebook window
// (the current window); Up and Down move the cursor note and give code 3.
int EditNoteField(Console& console, Notebook& notebook, NoteField field);

// The notebook and its help window; Ctrl+Enter copies the cursor note's call
// and member number into the new contact (slot next_qso) of the log.
// Returns with the log window's green background.
void NotebookWindow(Console& console, PopupStack& popups, Notebook& notebook, QsoLog& log);
void NotebookWindow(LoggerState& state);

// Ctrl-N: writes the contest's notebook file and says so on row 20; the
// cursor stays where it was. A quit saves a changed notebook too.
void SaveNotebook(LoggerState& state);

}  // namespace zk
