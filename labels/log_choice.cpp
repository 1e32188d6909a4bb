// SPDX-License-Identifier: GPL-3.0-or-later
#include "labels/log_choice.h"

#include "common/text_utils.h"
#include "common/widgets.h"
#include "labels/program_end.h"
#include "platform/core/file_names.h"
#include "platform/linux/files.h"

namespace zk {

void ScanNames(NameTable& table, std::string_view ext) {
  table.last = -1;
  for (const std::string& name : ListFiles("*." + std::string(ext))) {
    if (table.last >= name_table_size - 1) break;
    const std::size_t dot = name.find('.');
    if (dot == 0 || dot > 8 || !SameFileName(name.substr(dot + 1), ext)) continue;
    table.names[++table.last] = UpperText(name.substr(0, dot));
  }
}

void ChooseLog(LabelState& state, LabelIo& io) {
  CellScreen& screen = io.Screen();
  const int last = state.log_files.last;
  if (last < 0) FatalStop(screen, exit_failure, "No log file exists.");
  screen.SetTextBackground(0);
  io.popups.OpenPopup(54, 2, 78, last + 4, " LOG FILE ", 14, 12);
  screen.ClearWindow();
  std::string letters;
  screen.SetTextColor(7);
  for (int i = 0; i <= last; ++i) {
    letters.push_back(static_cast<char>('A' + i));
    screen.GotoCell(6, i + 1);
    screen.Write(std::string(1, letters.back()) + ".  " + state.log_files.names[i].str());
  }
  const std::uint8_t choice = PickFromList(io.console, 5, 1, 21, last + 1, state.last_log_choice, 0x40, letters);
  state.last_log_choice = choice;
  if (choice == 255) {
    io.popups.ClosePopup();
    FatalStop(screen, exit_orderly, "No log file selected.");  // the operator's choice
  }
  const std::string base = state.log_files.names[std::min<int>(choice, last)].str();
  state.qsl_file_name = base + ".QSL";
  if (state.target == target_file) AppendToFile(state.qsl_file_name.view(), "");
  state.log_file_name = UpperText(base) + ".LOG";
  LoadLog(state, screen, state.log_file_name.view());
  io.popups.ClosePopup();
}

void LoadLog(LabelState& state, CellScreen& screen, std::string_view name) {
  name = name.substr(0, 12);
  // Only whole records count: the logger may be writing the next one just now.
  const auto bytes = ReadFileStart(name, static_cast<std::uint64_t>(max_label_contacts) * qso_record_size);
  if (!bytes) FatalStop(screen, exit_failure, "File not found");
  const std::size_t count = bytes->size() / qso_record_size;
  state.contacts.clear();
  state.contacts.reserve(count);
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
  for (std::size_t k = 0; k < count; ++k) state.contacts.push_back(QsoRecord::Decode(data + k * qso_record_size));
  state.contact_count = static_cast<int>(count);
  state.current = state.contact_count;
}

void FreeLog(LabelState& state) {
  state.contacts.clear();
  state.contacts.shrink_to_fit();
  state.contact_count = 0;
}

}  // namespace zk
