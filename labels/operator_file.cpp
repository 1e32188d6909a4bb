// SPDX-License-Identifier: GPL-3.0-or-later
#include "labels/operator_file.h"

#include <algorithm>

#include "common/text_utils.h"
#include "common/widgets.h"
#include "labels/line_input.h"
#include "platform/core/file_names.h"
#include "platform/linux/files.h"

namespace zk {

namespace {

// With 22 names and the "NEW FILE..." row the pop-up would end below row 25;
// the list shows the first 21 names, and any other file is still reached by
// typing its name in the form.
constexpr int max_operator_rows = 21;

std::string HotkeyLetters(int count) {
  std::string letters;
  for (int i = 0; i < count; ++i) letters.push_back(static_cast<char>('A' + i));
  return letters;
}

bool NameCharAllowed(char c) {
  constexpr std::string_view refused = " /\\:*?\"<>|";
  return static_cast<unsigned char>(c) >= 32 && c != 127 && refused.find(c) == std::string_view::npos;
}

}  // namespace

OperatorInfo ParseOperatorFile(std::string_view text) {
  // A DOS text file ends at Ctrl-Z.
  if (std::size_t eof = text.find('\x1A'); eof != std::string_view::npos) text = text.substr(0, eof);
  std::string lines[4];
  for (std::string& line : lines) {
    if (text.empty()) break;
    std::size_t end = text.find('\n');
    std::string_view piece = text.substr(0, end);
    if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
    line = piece;
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  OperatorInfo info;
  info.call = lines[0];
  info.rig = lines[1];
  info.antenna = lines[2];
  info.name = lines[3];
  return info;
}

std::string OperatorFileText(const OperatorInfo& info) {
  std::string text;
  for (std::string_view line : {info.call.view(), info.rig.view(), info.antenna.view(), info.name.view()}) {
    text.append(line);
    text.append("\r\n");
  }
  return text;
}

std::string OperatorBaseName(std::string_view typed) {
  std::string base(typed.substr(0, 8));
  if (std::size_t dot = base.find('.'); dot != std::string::npos) base.erase(dot);
  base = UpperText(base);
  for (char c : base)
    if (!NameCharAllowed(c)) return {};
  if (base.empty() || !IsPlainFileName(base + ".USR")) return {};
  return base;
}

void ReadOperatorFile(LabelState& state) {
  state.operator_info = ParseOperatorFile(ReadWholeFile(state.operator_file_name.view(), small_text_file_max_bytes));
}

void DrawOperatorBox(LabelState& state, CellScreen& screen) {
  screen.SetTextBackground(0);
  screen.SetWindow(29, 21, 57, 24);
  screen.ClearWindow();
  screen.SetTextColor(10);
  const OperatorInfo& op = state.operator_info;
  const std::string rows[4] = {"CALL :  " + op.call.str(), "TX   :  " + op.rig.str(),
                               "ANT  :  " + op.antenna.str(), "NAME :  " + op.name.str()};
  for (int y = 1; y <= 4; ++y) {
    screen.GotoCell(3, y);
    screen.Write(rows[y - 1]);
  }
}

void EnterOperator(LabelState& state, LabelIo& io) {
  CellScreen& screen = io.Screen();
  screen.SetTextBackground(1);
  io.popups.OpenPopup(2, 2, 52, 20, " USER DATA ", 14, 10);
  screen.ClearWindow();

  // A name that cannot be a file of the current folder is asked for again.
  std::string base;
  for (;;) {
    const int row = screen.WhereY();
    screen.Write("  Enter name of the OPERATOR file : ");
    base = OperatorBaseName(ReadTypedLine(io.console, 8));
    if (!base.empty()) break;
    screen.GotoCell(1, row);
    screen.ClearToEndOfLine();
  }
  state.operator_file_name = base + ".USR";

  if (FileExists(state.operator_file_name.view())) {
    ReadOperatorFile(state);
    io.popups.ClosePopup();
    return;
  }

  OperatorInfo& op = state.operator_info;
  screen.Write("  Enter your call-sign : ");
  op.call = UpperText(ReadTypedLine(io.console, 16));
  screen.Write("  Equipment description :");
  screen.NewLine();
  screen.Write("  TX/RX (max.14 char) : ");
  op.rig = UpperText(ReadTypedLine(io.console, 16));
  screen.Write("  ANT   (max.14 char) : ");
  const std::string antenna = ReadTypedLine(io.console, 16);
  screen.Write("  ------------------------");
  screen.NewLine();
  op.antenna = UpperText(antenna);
  screen.Write("  your NAME (max.8 char) : ");
  op.name = ReadTypedLine(io.console, 8);

  screen.NewLine();
  for (const std::string& line :
       {std::string("  Following info will be printed on labels :"), "  Call  -  " + op.call.str(),
        "  TX    -  " + op.rig.str(), "  ANT   -  " + op.antenna.str(), "  NAME  -  " + op.name.str(),
        std::string("  =========================")}) {
    screen.Write(line);
    screen.NewLine();
  }
  screen.NewLine();

  const int x = screen.WhereX();
  const int y = screen.WhereY();
  screen.Write("  Do you wish to save ? (Y/N)");
  screen.GotoCell(x + 25, y);
  const KeyCode key = ReadKeyCode(io.Keys());
  if (key == key_enter || key == 'Y' || key == 'y') {
    ReplaceFile(state.operator_file_name.view(), OperatorFileText(op));
    screen.NewLine();
    screen.Write("  Info saved in " + state.operator_file_name.str() + " file !  any key...");
    ReadKeyCode(io.Keys());
    FlushKeyboard(io.Keys());
  }
  io.popups.ClosePopup();
}

void ChooseOperator(LabelState& state, LabelIo& io) {
  CellScreen& screen = io.Screen();
  const int last = std::min(state.operator_files.last, max_operator_rows - 1);
  if (last < 0) {
    EnterOperator(state, io);
    // The box shows what the labels will carry, also after a form without a file.
    DrawOperatorBox(state, screen);
    return;
  }
  screen.SetTextBackground(0);
  io.popups.OpenPopup(54, 2, 78, last + 5, " OPERATOR FILE ", 14, 12);
  screen.ClearWindow();
  const std::string letters = HotkeyLetters(last + 2);
  screen.SetTextColor(7);
  for (int i = 0; i <= last; ++i) {
    screen.GotoCell(6, i + 1);
    screen.Write(std::string(1, letters[i]) + ".  " + state.operator_files.names[i].str());
  }
  screen.SetTextColor(15);
  screen.GotoCell(6, last + 2);
  screen.Write(std::string(1, letters[last + 1]) + ".  NEW FILE... ");

  // The files may have changed since the last pick: a start row below the
  // list would hide the bar, so it starts on the new-file row instead. After
  // an Esc (255) the list starts on its first row, as the pick list does.
  int start = state.last_operator_choice;
  if (start != 255 && start > last + 1) start = last + 1;
  const std::uint8_t choice = PickFromList(io.console, 5, 1, 21, last + 2, start, 0x40, letters);
  state.last_operator_choice = choice;
  if (choice == 255 || choice > last) {
    io.popups.ClosePopup();
    EnterOperator(state, io);
  } else {
    state.operator_file_name = state.operator_files.names[choice].str() + ".USR";
    ReadOperatorFile(state);
  }
  io.popups.ClosePopup();
  DrawOperatorBox(state, screen);
}

}  // namespace zk
