// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/log/notebook_file.h"

#include <algorithm>

#include "platform/linux/files.h"

namespace zk {

// Moves notes between the notebook's slots and a file image of 40-byte records. Loading decodes
// the start of the file and derives the cursor and the next free slot from the record count;
// saving encodes the filled slots and replaces the file. Encode and Decode must use the same
// offsets, where each field takes one byte more than its longest text: 15, 5 and 20.
NoteBytes NoteRecord::Encode() const {
  NoteBytes b{};
  call.Encode(b.data());
  member_nr.Encode(b.data() + 15);
  remarks.Encode(b.data() + 20);
  return b;
}

NoteRecord NoteRecord::Decode(const std::uint8_t* bytes) {
  NoteRecord note;
  note.call = ShortText<14>::Decode(bytes);
  note.member_nr = ShortText<4>::Decode(bytes + 15);
  note.remarks = ShortText<19>::Decode(bytes + 20);
  return note;
}

void PlaceNotes(Notebook& notebook, std::string_view bytes) {
  notebook = Notebook{};
  // 100 bytes give 100 / 40 = 2 notes, and the last 20 bytes are dropped.
  const int count = static_cast<int>(std::min<std::size_t>(bytes.size() / note_record_size, notebook_capacity));
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  for (int k = 1; k <= count; ++k) notebook.Slot(k) = NoteRecord::Decode(data + (k - 1) * note_record_size);
  notebook.next_note = count + 1;
  // Without records the cursor still needs a real slot, so it stands on 1, as next_note does.
  notebook.note_count = std::max(count, 1);
}

std::string NotebookBytes(const Notebook& notebook) {
  std::string out;
  const int last = std::min(notebook.next_note - 1, notebook_capacity);
  for (int k = 1; k <= last; ++k) {
    const NoteBytes b = notebook.Slot(k).Encode();
    out.append(reinterpret_cast<const char*>(b.data()), b.size());
  }
  return out;
}

void LoadNotebook(Notebook& notebook, std::string_view file_name) {
  // Notes past the notebook's slots are never used.
  if (const auto bytes = ReadFileStart(file_name, notebook_capacity * note_record_size)) PlaceNotes(notebook, *bytes);
}

void WriteNotebookFile(Notebook& notebook, std::string_view file_name) {
  ReplaceFile(file_name, NotebookBytes(notebook));
  notebook.changed = false;
}

}  // namespace zk
