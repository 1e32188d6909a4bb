// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The on-screen preview of the current contact's label.
#include "labels/label_layout.h"

namespace zk {

struct PreviewFrame {
  int x1, y1, x2, y2;
  std::string_view title;
};

// The pop-up of a label size; size F takes rows and the font into account.
PreviewFrame PreviewFrameFor(std::uint8_t label_size, int rows, std::uint8_t font);
// The preview's lines, before indenting.
LabelLines PreviewLayout(std::uint8_t label_size, int rows);

// Opens the preview in the current attribute. With wait, waits for a key,
// drops every waiting key and closes it; otherwise it stays open for the caller.
void ShowPreview(const LabelState& state, LabelIo& io, bool wait);

}  // namespace zk
