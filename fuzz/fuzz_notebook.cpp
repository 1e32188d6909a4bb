// SPDX-License-Identifier: GPL-3.0-or-later
// A contest's .NOT file through the notebook reader: the notes written back
// byte for byte, then the notebook window drawn and scrolled over them and a
// note copied into the log.
#include "common/popups.h"
#include "fuzz/fuzz_support.h"
#include "logger/contest/notebook.h"
#include "platform/core/key_codes.h"
#include "platform/fake/fixed_clock.h"
#include "platform/fake/scripted_keyboard.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zk;
  const std::string_view bytes = fuzz::Bytes(data, size);
  Notebook notebook;
  PlaceNotes(notebook, bytes);
  const std::size_t whole = std::min<std::size_t>(size / note_record_size, notebook_capacity);
  fuzz::Require(notebook.next_note == static_cast<int>(whole) + 1, "every whole note is placed");
  fuzz::Require(NotebookBytes(notebook) == bytes.substr(0, whole * note_record_size), "notes written back unchanged");

  CellScreen screen;
  ScriptedKeyboard keys{key_up, key_up, key_up, key_up, key_up, key_up, key_down, key_tab, key_ctrl_enter};
  FixedClock clock;
  Console console{screen, keys, clock};
  PopupStack popups{screen};
  popups.InitPopups();
  QsoLog log;
  InitLog(log, 2);
  NotebookWindow(console, popups, notebook, log);
  fuzz::Require(popups.Empty(), "the notebook closes its windows");
  const NoteRecord& copied = notebook.Slot(notebook.note_count);
  fuzz::Require(log.Slot(1).call == copied.call.view(), "Ctrl+Enter copies the call");
  return 0;
}
