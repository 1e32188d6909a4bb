// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/contest/notebook.h"

#include <algorithm>

#include "common/widgets.h"
#include "logger/contest/commands.h"
#include "logger/contest/logger_state.h"

namespace zk {
namespace {

struct FieldPlace {
  int column;
  int max_length;
  bool replace_when_full;  // a full field still takes a character over the one under the cursor
};

FieldPlace PlaceOf(NoteField field) {
  switch (field) {
    case NoteField::call: return {2, 14, false};
    case NoteField::member_nr: return {17, 4, false};
    case NoteField::remarks: return {23, 19, true};
  }
  return {2, 14, false};
}

std::string FieldText(const NoteRecord& note, NoteField field) {
  switch (field) {
    case NoteField::call: return note.call.str();
    case NoteField::member_nr: return note.member_nr.str();
    case NoteField::remarks: return note.remarks.str();
  }
  return {};
}

void SetFieldText(NoteRecord& note, NoteField field, std::string_view text) {
  switch (field) {
    case NoteField::call: note.call = text; break;
    case NoteField::member_nr: note.member_nr = text; break;
    case NoteField::remarks: note.remarks = text; break;
  }
}

// Blanks the field's width and one more, then writes the text.
void DrawField(CellScreen& screen, int row, NoteField field, std::string_view text) {
  const FieldPlace place = PlaceOf(field);
  screen.PutRun(place.column, row, place.max_length + 1, ' ', screen.TextAttr());
  screen.PutText(place.column, row, text, screen.TextAttr());
}

void DrawNote(CellScreen& screen, int row, const NoteRecord& note) {
  for (NoteField field : {NoteField::call, NoteField::member_nr, NoteField::remarks})
    DrawField(screen, row, field, FieldText(note, field));
}

// Lines 1..5 show notes first .. first + 4.
void DrawNotesFrom(CellScreen& screen, const Notebook& notebook, int first) {
  screen.ClearWindow();
  for (int row = 1; row <= notebook_rows; ++row) {
    const int k = first + row - 1;
    if (k >= 1 && k <= notebook_capacity + 1) DrawNote(screen, row, notebook.Slot(k));
  }
}

constexpr std::array<std::string_view, 5> help_lines = {
    " \x18       -  ONE UP", " \x19       -  ONE DOWN", " TAB     -  JUMP TO NEXT FIELD",
    " CTR-ENT -  COPY RECORD TO LOG", " ESC     -  EXIT"};

void OpenHelpWindow(CellScreen& screen, PopupStack& popups) {
  popups.OpenPopup(45, 18, 78, 24, " NOTEBOOK HELP ", 11, 11);
  screen.ClearWindow();
  for (std::size_t i = 0; i < help_lines.size(); ++i) {
    if (i > 0) screen.NewLine();
    screen.Write(help_lines[i]);
  }
}

const std::string notebook_title = "CALL" + std::string(7, '\xCD') + "MEMNR" + std::string(2, '\xCD') + "REMARKS" +
                                   std::string(9, '\xCD');

bool TakesChar(KeyCode key) { return key == ' ' || (key >= '&' && key <= 'z'); }

// The 351st note is refused: the notice, and nothing is stored or overwritten.
void ShowNotebookFull(CellScreen& screen) {
  const WindowState inside = screen.SaveWindowState();
  ShowNotice(screen, 20, "Note-book full (350 notes)");
  screen.RestoreWindowState(inside);
}

}  // namespace

int EditNoteField(Console& console, Notebook& notebook, NoteField field) {
  CellScreen& screen = console.screen;
  const FieldPlace place = PlaceOf(field);
  NoteRecord& note = notebook.Slot(notebook.note_count);
  const int row = notebook.note_row;
  std::string text = FieldText(note, field);
  int pos = 1;
  DrawField(screen, row, field, text.empty() ? std::string(place.max_length, ' ') : text);
  for (;;) {
    screen.GotoCell(place.column + pos - 1, row);
    KeyCode key = ReadKeyCode(console.keyboard);
    if (key >= 'a' && key <= 'z') key = static_cast<KeyCode>(key - 'a' + 'A');
    switch (key) {
      case key_enter: return note_exit::enter;
      case key_tab: return note_exit::tab;
      case key_ctrl_enter: return note_exit::copy_to_log;
      case key_esc: return note_exit::escape;
      case key_up:
        if (notebook.note_count > 1) {
          --notebook.note_count;
          if (notebook.note_row == 1) DrawNotesFrom(screen, notebook, notebook.note_count);
          else --notebook.note_row;
        }
        return note_exit::moved;
      case key_down:
        if (notebook.note_count < notebook.LastReachable()) {
          ++notebook.note_count;
          if (notebook.note_row == notebook_rows) DrawNotesFrom(screen, notebook, notebook.note_count - 4);
          else ++notebook.note_row;
        }
        return note_exit::moved;
      case key_left:
        if (pos > 1) --pos;
        continue;
      case key_right:
        if (pos < place.max_length) ++pos;
        continue;
      case key_del:
        if (pos <= static_cast<int>(text.size())) text.erase(static_cast<std::size_t>(pos - 1), 1);
        break;
      case key_backspace:
        if (!text.empty()) text.pop_back();
        pos = static_cast<int>(text.size()) + 1;
        break;
      default: {
        if (!TakesChar(key)) continue;
        if (!Notebook::Writable(notebook.note_count)) {
          ShowNotebookFull(screen);
          continue;
        }
        const int length = static_cast<int>(text.size());
        const bool room = length < place.max_length || (place.replace_when_full && pos <= length);
        if (!room) continue;
        if (pos <= length) text[static_cast<std::size_t>(pos - 1)] = static_cast<char>(key);
        else text += static_cast<char>(key);
        ++pos;
        break;
      }
    }
    if (text != FieldText(note, field)) {
      SetFieldText(note, field, text);
      notebook.changed = true;
    }
    DrawField(screen, row, field, text);
  }
}

void NotebookWindow(Console& console, PopupStack& popups, Notebook& notebook, QsoLog& log) {
  CellScreen& screen = console.screen;
  OpenHelpWindow(screen, popups);
  notebook.note_count = notebook.LastReachable();
  screen.SetTextBackground(1);
  popups.OpenPopup(33, 2, 78, 8, notebook_title, 11, 11);
  screen.ClearWindow();
  const int first = std::max(1, notebook.note_count - 4);
  for (int k = first; k <= notebook.note_count; ++k) DrawNote(screen, k - first + 1, notebook.Slot(k));
  notebook.note_row = notebook.note_count - first + 1;

  NoteField field = NoteField::call;
  bool copy = false;
  for (;;) {
    const int code = EditNoteField(console, notebook, field);
    if (code == note_exit::escape) break;
    if (code == note_exit::copy_to_log) {
      copy = true;
      break;
    }
    switch (field) {
      case NoteField::call:
        if (code != note_exit::moved) field = NoteField::member_nr;
        break;
      case NoteField::member_nr: field = code == note_exit::moved ? NoteField::call : NoteField::remarks; break;
      case NoteField::remarks:
        if (code == note_exit::tab) field = NoteField::call;
        if (code != note_exit::enter) break;
        field = NoteField::call;
        // Below a full notebook there is no further note to go to.
        if (!Notebook::Writable(notebook.note_count)) {
          ShowNotebookFull(screen);
          break;
        }
        screen.GotoCell(1, notebook.note_row);
        screen.NewLine();
        ++notebook.note_count;
        if (notebook.note_count > notebook.next_note) {
          notebook.next_note = notebook.note_count;
          notebook.changed = true;
        }
        notebook.note_row = std::min(notebook.note_row + 1, notebook_rows);
        DrawNote(screen, notebook.note_row, notebook.Slot(notebook.note_count));
        // The 350th note filled: the line it moves to takes none.
        if (!Notebook::Writable(notebook.note_count)) ShowNotebookFull(screen);
        break;
    }
  }
  if (copy && Notebook::Writable(notebook.note_count) && log.next_qso <= log.log_capacity &&
      static_cast<std::size_t>(log.next_qso) < log.slots.size()) {
    const NoteRecord& note = notebook.Slot(notebook.note_count);
    log.Slot(log.next_qso).call = note.call.view();
    log.Slot(log.next_qso).member_nr = note.member_nr.view();
  }
  popups.ClosePopup();
  popups.ClosePopup();
  screen.SetTextBackground(2);
}

void NotebookWindow(LoggerState& state) { NotebookWindow(state.console, state.popups, state.notebook, state.log); }

void SaveNotebook(LoggerState& state) {
  CellScreen& screen = state.console.screen;
  const WindowState before = screen.SaveWindowState();
  WriteNotebookFile(state.notebook, state.files.not_name);
  ShowNotice(screen, 20, " Note-book saved -> " + state.files.contest_name.str() + ".NOT ");
  screen.RestoreWindowState(before);
}

}  // namespace zk
