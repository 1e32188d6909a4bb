// SPDX-License-Identifier: GPL-3.0-or-later
#include "labels/program_end.h"

namespace zk {

void EndOnClearedScreen(CellScreen& screen, int exit_code, std::initializer_list<std::string_view> lines) {
  screen.SetWindow(1, 1, screen_cols, screen_rows);
  screen.SetTextAttr(start_attr);
  screen.ClearWindow();
  LabelsEnd end;
  end.exit_code = exit_code;
  for (std::string_view line : lines) {
    screen.Write(line);
    screen.NewLine();
    end.closing_text.append(line);
    end.closing_text.push_back('\n');
  }
  throw end;
}

void FatalStop(CellScreen& screen, int exit_code, std::string_view message) {
  screen.SetTextColor(7);
  const std::string version = "ZEKQLBL ver " + std::string(labels_version);
  EndOnClearedScreen(screen, exit_code, {message, version});
}

}  // namespace zk
