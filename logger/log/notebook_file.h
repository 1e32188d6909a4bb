// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The notebook: stations noted during the contest (call, member number and a
// remark), kept in the contest's .NOT file as 40-byte records.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/short_text.h"

namespace zk {

constexpr std::size_t note_record_size = 40;
using NoteBytes = std::array<std::uint8_t, note_record_size>;
constexpr int notebook_capacity = 350;
constexpr int notebook_rows = 5;

struct NoteRecord {
  ShortText<14> call;
  ShortText<4> member_nr;
  ShortText<19> remarks;

  NoteBytes Encode() const;
  static NoteRecord Decode(const std::uint8_t* bytes);
};

struct Notebook {
  // 1..350 hold the notes; 351 is the empty line below a full notebook,
  // which takes no note.
  std::vector<NoteRecord> slots = std::vector<NoteRecord>(notebook_capacity + 2);
  int note_count = 1;  // the note under the cursor
  int next_note = 1;   // one more than the highest note filled
  int note_row = 1;    // line of the cursor note in the window, 1..5
  bool changed = false;  // edited since it was read or saved

  NoteRecord& Slot(int k) { return slots[static_cast<std::size_t>(k)]; }
  const NoteRecord& Slot(int k) const { return slots[static_cast<std::size_t>(k)]; }
  // The last note the cursor may reach: the first empty one (351 when all are filled).
  int LastReachable() const { return next_note; }
  // Whether the note can be written into: not the line below a full notebook.
  static bool Writable(int k) { return k >= 1 && k <= notebook_capacity; }
};

// Whole records from the file's bytes into slots 1.. (at most 350); a short
// tail is no record.
void PlaceNotes(Notebook& notebook, std::string_view bytes);
// Notes 1 .. next_note - 1 as the file holds them.
std::string NotebookBytes(const Notebook& notebook);

// Reads the file if it exists; a missing file leaves the notebook empty.
void LoadNotebook(Notebook& notebook, std::string_view file_name);
// Replaces the file with notes 1 .. next_note - 1; the notebook counts as
// unchanged from then on.
void WriteNotebookFile(Notebook& notebook, std::string_view file_name);

}  // namespace zk
