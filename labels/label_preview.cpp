// SPDX-License-Identifier: GPL-3.0-or-later
#include "labels/label_preview.h"

#include "common/widgets.h"

namespace zk {

namespace {

using L = LabelLine;

LabelLines Around(int before, const LabelLines& block, int after) {
  LabelLines lines(static_cast<std::size_t>(before), L::empty);
  lines.insert(lines.end(), block.begin(), block.end());
  lines.insert(lines.end(), static_cast<std::size_t>(after), L::empty);
  return lines;
}

}  // namespace

PreviewFrame PreviewFrameFor(std::uint8_t label_size, int rows, std::uint8_t font) {
  switch (label_size) {
    case size_a:
      return {16, 5, 64, 14, " V I E W   1 X 3.5 "};
    case size_b:
      return {16, 5, 64, 18, " V I E W   1.5 X 3.5 "};
    case size_c:
      return {10, 5, 70, 14, " V I E W  1 X 4 "};
    case size_d:
      return {10, 5, 70, 18, " V I E W  1.5 X 4 "};
    case size_e:
      return {10, 5, 70, 22, " V I E W  2 X 4 "};
    default: {
      const int top = (25 - rows) / 2;
      const bool condensed = font == font_condensed;
      return {condensed ? 10 : 15, top, condensed ? 70 : 65, top + rows + 1, " USER DEFINED "};
    }
  }
}

LabelLines PreviewLayout(std::uint8_t label_size, int rows) {
  const LabelLines plain = {L::to_radio, L::confirm_cw, L::date_line, L::rig, L::antenna, L::greeting};
  switch (label_size) {
    case size_a:
      return Around(1, plain, 0);
    case size_b:
    case size_d:
      return Around(2, UserDefinedBlock(11), 2);
    case size_c:
      return Around(1, UserDefinedBlock(5), 1);
    case size_e:
      return Around(3, UserDefinedBlock(16), 2);
    default: {
      const LabelLines block = UserDefinedBlock(rows);
      const int text_rows = static_cast<int>(block.size());
      return Around(std::max(0, (rows - text_rows) / 2), block, 0);
    }
  }
}

void ShowPreview(const LabelState& state, LabelIo& io, bool wait) {
  CellScreen& screen = io.Screen();
  const PreviewFrame f = PreviewFrameFor(state.label_size, state.user_rows, state.font);
  io.popups.OpenPopup(f.x1, f.y1, f.x2, f.y2, f.title, 14, 13);
  screen.ClearWindow();
  if (state.current >= 1 && state.current <= state.contact_count) {
    const LabelLines lines = PreviewLayout(state.label_size, state.user_rows);
    // The compact user-defined label fills its last row, so its last line has no line end.
    const bool last_open = state.label_size >= size_f && state.user_rows <= 10;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i] != L::empty) {
        screen.Write("   ");
        screen.Write(LabelLineText(lines[i], state.Contact(state.current), state.operator_info));
      }
      if (!(last_open && i + 1 == lines.size())) screen.NewLine();
    }
  }
  if (!wait) return;
  ReadKeyCode(io.Keys());
  FlushKeyboard(io.Keys());
  io.popups.ClosePopup();
}

}  // namespace zk
