// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/contest/notebook.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "logger/contest/logger_state.h"
#include "logger/contest/startup.h"
#include "platform/core/fatal.h"
#include "platform/fake/fixed_clock.h"
#include "platform/fake/scripted_keyboard.h"
#include "platform/linux/files.h"

namespace zk {
namespace {

NoteRecord Note(std::string_view call, std::string_view member_nr = "", std::string_view remarks = "") {
  NoteRecord note;
  note.call = call;
  note.member_nr = member_nr;
  note.remarks = remarks;
  return note;
}

// A notebook with notes CALL1 .. CALLn, as if loaded from a file.
Notebook NotebookOf(int count) {
  std::string bytes;
  for (int k = 1; k <= count; ++k) {
    const NoteBytes b = Note("CALL" + std::to_string(k), std::to_string(k), "NOTE " + std::to_string(k)).Encode();
    bytes.append(reinterpret_cast<const char*>(b.data()), b.size());
  }
  Notebook notebook;
  PlaceNotes(notebook, bytes);
  return notebook;
}

std::string Cells(const std::array<Cell, screen_cells>& cells, int col, int row, int count) {
  std::string s;
  for (int c = col; c < col + count; ++c) s += static_cast<char>(cells[static_cast<std::size_t>((row - 1) * 80 + c - 1)].ch);
  return s;
}

// Runs the notebook window with the keys; `seen` gets the screen as it stood
// when the keys ran out, then Esc closes the window.
struct WindowRun {
  CellScreen screen;
  ScriptedKeyboard keys;
  FixedClock clock;
  std::array<Cell, screen_cells> seen{};
  int cursor_col = 0, cursor_row = 0;
  bool notice_stays = false;

  void Run(Notebook& notebook, QsoLog& log, KeyCode last = key_esc) {
    keys.on_empty = [this, last] {
      seen = screen.Cells();
      cursor_col = screen.CursorColumn();
      cursor_row = screen.CursorRow();
      keys.Add(last);
      keys.on_empty = nullptr;
    };
    Console console{screen, keys, clock};
    PopupStack popups(screen);
    const auto before = screen.Cells();
    NotebookWindow(console, popups, notebook, log);
    EXPECT_TRUE(popups.Empty());
    // Both windows give back the screen; a notice on row 20 stays, as notices do.
    for (int i = 0; i < screen_cells; ++i)
      if (i / screen_cols != 19 || !notice_stays) {
        EXPECT_TRUE(screen.At(i) == before[static_cast<std::size_t>(i)]) << i;
      }
    EXPECT_EQ(screen.TextAttr() & 0x70, 0x20) << "green background afterwards";
  }
  // Absolute screen place of a note line's field: the notebook's inside starts at column 34, row 3.
  std::string Field(int note_row, int column, int count) const { return Cells(seen, 33 + column, 2 + note_row, count); }
};

QsoLog LogWith(int logged) {
  QsoLog log;
  log.log_capacity = 100;
  log.slots.assign(102, QsoRecord{});
  log.next_qso = logged + 1;
  log.current_qso = log.next_qso;
  return log;
}

TEST(NoteRecord, FortyBytesPacked) {
  NoteRecord note = Note("DL1ABC", "0123", "NICE OP");
  const NoteBytes b = note.Encode();
  NoteBytes expected{};
  const std::string_view image("\x06" "DL1ABC\0\0\0\0\0\0\0\0" "\x04" "0123" "\x07" "NICE OP\0\0\0\0\0\0\0\0\0\0\0\0", 40);
  std::copy(image.begin(), image.end(), expected.begin());
  EXPECT_EQ(b, expected);

  // Bytes past a text's length survive a read and write back.
  NoteBytes dirty = expected;
  dirty[10] = 'X';
  dirty[39] = 0xFF;
  EXPECT_EQ(NoteRecord::Decode(dirty.data()).Encode(), dirty);
}

TEST(NotebookFile, LoadsAtMost350WholeRecordsAndSavesThem) {
  std::string bytes;
  for (int k = 1; k <= 351; ++k) {
    const NoteBytes b = Note("N" + std::to_string(k)).Encode();
    bytes.append(reinterpret_cast<const char*>(b.data()), b.size());
  }
  Notebook notebook;
  PlaceNotes(notebook, bytes);
  EXPECT_EQ(notebook.next_note, 351);
  EXPECT_EQ(notebook.note_count, 350);
  EXPECT_EQ(notebook.Slot(350).call, "N350");
  EXPECT_EQ(NotebookBytes(notebook), bytes.substr(0, 350 * 40));

  PlaceNotes(notebook, bytes.substr(0, 2 * 40 + 39));
  EXPECT_EQ(notebook.next_note, 3) << "a short tail is no record";
  EXPECT_EQ(NotebookBytes(notebook), bytes.substr(0, 80));
  EXPECT_TRUE(notebook.Slot(3).call.empty()) << "a reload leaves no old note behind";
}

TEST(NotebookFile, RoundTripThroughTheFolder) {
  const std::filesystem::path previous = std::filesystem::current_path();
  std::string dir = (std::filesystem::temp_directory_path() / "zk_notebook_XXXXXX").string();
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  std::filesystem::current_path(dir);

  Notebook notebook;
  LoadNotebook(notebook, "ZKV26.NOT");
  EXPECT_EQ(notebook.next_note, 1) << "no file: an empty notebook";
  Notebook written = NotebookOf(3);
  WriteNotebookFile(written, "ZKV26.NOT");
  EXPECT_EQ(std::filesystem::file_size("ZKV26.NOT"), 120u);
  LoadNotebook(notebook, "zkv26.not");
  EXPECT_EQ(notebook.next_note, 4);
  EXPECT_EQ(notebook.Slot(3).remarks, "NOTE 3");

  std::filesystem::current_path(previous);
  std::filesystem::remove_all(dir);
}

TEST(NotebookWindow, TypedNoteIsFilledAndTheCursorMovesOn) {
  Notebook notebook;
  QsoLog log = LogWith(0);
  WindowRun run;
  run.keys.Type("dl1abc\t0123\rnice op!\r");
  run.Run(notebook, log);

  EXPECT_EQ(notebook.Slot(1).call, "DL1ABC");
  EXPECT_EQ(notebook.Slot(1).member_nr, "0123");
  EXPECT_EQ(notebook.Slot(1).remarks, "NICE OP") << "keys are upper-cased, '!' is not taken";
  EXPECT_EQ(notebook.next_note, 2);
  EXPECT_EQ(notebook.note_count, 2);
  EXPECT_EQ(run.Field(1, 2, 14) + "|" + run.Field(1, 17, 4) + "|" + run.Field(1, 23, 19),
            "DL1ABC        |0123|NICE OP            ");
  EXPECT_EQ(run.cursor_col, 35);
  EXPECT_EQ(run.cursor_row, 4) << "on the call of note 2";
  EXPECT_NE(Cells(run.seen, 33, 2, 46).find("CALL\xCD\xCD\xCD\xCD\xCD\xCD\xCDMEMNR\xCD\xCDREMARKS"), std::string::npos);
  EXPECT_EQ(Cells(run.seen, 46, 19, 18), " \x18       -  ONE UP");
  EXPECT_EQ(Cells(run.seen, 46, 23, 16), " ESC     -  EXIT");
  EXPECT_TRUE(log.Slot(1).call.empty()) << "nothing reaches the log without Ctrl+Enter";
}

TEST(NotebookWindow, OpensBelowTheLastNotesAndScrolls) {
  Notebook notebook = NotebookOf(7);
  QsoLog log = LogWith(0);
  WindowRun run;
  run.keys.Add(key_down);  // already on the first empty note: no further
  run.Run(notebook, log);
  EXPECT_EQ(notebook.note_count, 8);
  EXPECT_EQ(run.Field(1, 2, 5) + run.Field(4, 2, 5) + run.Field(5, 2, 5), "CALL4CALL7     ");
  EXPECT_EQ(run.cursor_row, 7);

  WindowRun up;
  for (int i = 0; i < 5; ++i) up.keys.Add(key_up);
  up.Run(notebook, log);
  EXPECT_EQ(notebook.note_count, 3);
  EXPECT_EQ(notebook.note_row, 1);
  EXPECT_EQ(up.Field(1, 2, 5) + up.Field(5, 2, 5) + up.Field(5, 23, 6), "CALL3CALL7NOTE 7");

  WindowRun down;
  for (int i = 0; i < 5; ++i) down.keys.Add(key_up);
  for (int i = 0; i < 5; ++i) down.keys.Add(key_down);
  down.Run(notebook, log);
  EXPECT_EQ(notebook.note_count, 8);
  EXPECT_EQ(down.Field(1, 2, 5) + down.Field(4, 2, 5), "CALL4CALL7");
}

TEST(NotebookWindow, FieldEditingRules) {
  Notebook notebook;
  QsoLog log = LogWith(0);
  WindowRun run;
  run.keys.Type("ABCDEFGHIJKLMNO\t12345\tABCDEFGHIJKLMNOPQRST");
  run.keys.Add({key_left});
  run.keys.Type("x");
  run.keys.Add({key_backspace, key_del, key_left, key_left, key_del});
  run.Run(notebook, log);
  EXPECT_EQ(notebook.Slot(1).call, "ABCDEFGHIJKLMN") << "a full call takes no more";
  EXPECT_EQ(notebook.Slot(1).member_nr, "1234");
  EXPECT_EQ(notebook.Slot(1).remarks, "ABCDEFGHIJKLMNOPR");
  EXPECT_EQ(notebook.next_note, 1) << "leaving with Esc fills no note";

  // Entering a field puts the cursor on its first character, which typing replaces.
  Notebook one = NotebookOf(1);
  WindowRun over;
  over.keys.Add(key_up);
  over.keys.Type("o");
  over.keys.Add({key_right, key_right});
  over.keys.Type("9");
  over.Run(one, log);
  EXPECT_EQ(one.Slot(1).call, "OAL91");
}

TEST(NotebookWindow, CtrlEnterCopiesIntoTheNewContact) {
  Notebook notebook = NotebookOf(5);
  QsoLog log = LogWith(19);
  log.current_qso = 12;  // the entry line shows a logged contact
  log.Slot(12).call = "YU1AA";
  log.Slot(12).member_nr = "0001";
  WindowRun run;
  run.keys.Add({key_up, key_up, key_up});
  run.Run(notebook, log, key_ctrl_enter);
  EXPECT_EQ(log.Slot(20).call, "CALL3");
  EXPECT_EQ(log.Slot(20).member_nr, "3");
  EXPECT_EQ(log.Slot(12).call, "YU1AA");
  EXPECT_EQ(log.Slot(12).member_nr, "0001");

  // A full log has no new contact to fill.
  QsoLog full = LogWith(100);
  WindowRun none;
  none.keys.Add(key_up);
  none.Run(notebook, full, key_ctrl_enter);
  EXPECT_TRUE(full.Slot(101).call.empty());
}

TEST(NotebookWindow, AFullNotebookRefusesThe351stNoteWithANotice) {
  Notebook notebook = NotebookOf(349);
  QsoLog log = LogWith(0);
  WindowRun run;
  run.notice_stays = true;
  run.keys.Type("last\t\tr\r");
  run.Run(notebook, log);
  EXPECT_EQ(notebook.Slot(350).call, "LAST");
  EXPECT_EQ(notebook.next_note, 351);
  EXPECT_EQ(notebook.note_count, 351) << "on the line below the last note";
  EXPECT_EQ(Cells(run.seen, 14, 20, 28), " NOTE-BOOK FULL (350 NOTES) ");
  EXPECT_EQ(run.cursor_row, 7);
  EXPECT_EQ(run.Field(5, 2, 14), std::string(14, ' '));

  // Opened again and a further note typed, call, member number, remarks:
  // every character is refused, and no note is overwritten.
  const std::string before = NotebookBytes(notebook);
  WindowRun again;
  again.notice_stays = true;
  again.keys.Type("ok1new\t12\tnew one\r");
  again.keys.Add(key_down);
  again.Run(notebook, log);
  EXPECT_EQ(NotebookBytes(notebook), before);
  EXPECT_EQ(NotebookBytes(notebook).size(), 350u * 40);
  EXPECT_EQ(notebook.Slot(350).call, "LAST");
  EXPECT_EQ(notebook.Slot(351).call, "") << "the line below takes nothing";
  EXPECT_EQ(notebook.note_count, 351);
  EXPECT_EQ(Cells(again.seen, 14, 20, 28), " NOTE-BOOK FULL (350 NOTES) ");
  EXPECT_EQ(again.Field(4, 2, 14), "LAST          ");
  EXPECT_EQ(again.Field(5, 2, 14) + again.Field(5, 17, 4), std::string(18, ' '));

  // Note 350 itself can still be corrected, and Ctrl+Enter on the line below copies nothing.
  WindowRun edit;
  edit.notice_stays = true;
  edit.keys.Add(key_up);
  edit.keys.Type("\t\tmore\r");
  edit.Run(notebook, log);
  EXPECT_EQ(notebook.Slot(350).remarks, "MORE");
  EXPECT_EQ(notebook.Slot(349).call, "CALL349");
  QsoLog entry = LogWith(3);
  entry.Slot(4).call = "DL1ABC";
  WindowRun copy;
  copy.Run(notebook, entry, key_ctrl_enter);
  EXPECT_EQ(entry.Slot(4).call, "DL1ABC");
}

TEST(NotebookWindow, EditsMarkTheNotebookChanged) {
  QsoLog log = LogWith(0);
  Notebook notebook = NotebookOf(2);
  EXPECT_FALSE(notebook.changed) << "as read from the file";
  WindowRun look;
  look.keys.Add({key_up, key_up, key_down, key_tab, key_left});
  look.Run(notebook, log);
  EXPECT_FALSE(notebook.changed) << "moving about changes nothing";
  WindowRun empty_note;
  empty_note.keys.Type("\t\t\r");
  empty_note.Run(notebook, log);
  EXPECT_TRUE(notebook.changed) << "an empty note filled with Enter";
  for (const char* keys : {"x", "\x08"}) {
    Notebook other = NotebookOf(2);
    WindowRun typed;
    typed.keys.Add(key_up);
    typed.keys.Type(keys);
    typed.Run(other, log);
    EXPECT_TRUE(other.changed) << int(keys[0]);
  }
}

TEST(SaveNotebook, WritesTheFileAndSaysSoWithTheCursorKept) {
  const std::filesystem::path previous = std::filesystem::current_path();
  std::string dir = (std::filesystem::temp_directory_path() / "zk_notebook_XXXXXX").string();
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  std::filesystem::current_path(dir);

  CellScreen screen;
  ScriptedKeyboard keys;
  FixedClock clock;
  Console console{screen, keys, clock};
  PopupStack popups(screen);
  LoggerState state(console, popups);
  SetContestName(state, "ZKV26");
  state.notebook = NotebookOf(2);
  screen.SetWindow(2, 10, 60, 18);
  screen.GotoCell(14, 3);
  const WindowState before = screen.SaveWindowState();
  SaveNotebook(state);
  EXPECT_EQ(ReadWholeFile("ZKV26.NOT", 1 << 20), NotebookBytes(state.notebook));
  EXPECT_EQ(screen.RowText(20).substr(13, 32), "  NOTE-BOOK SAVED -> ZKV26.NOT  ");
  EXPECT_EQ(screen.At(15, 20).attr, 0x5F);
  EXPECT_TRUE(screen.SaveWindowState() == before);

  std::filesystem::current_path(previous);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zk
