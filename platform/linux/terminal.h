// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shows a CellScreen on the real terminal through ncursesw: every CP437 byte
// as its Unicode glyph, PC colours, bright and blink, the cursor and its
// shape. Only the cells changed since the last render are sent. While the
// terminal is smaller than 80x25 it shows what size is needed instead and
// draws the whole screen again once it fits. A stop signal gives the terminal
// back before the program stops; it is taken again and redrawn afterwards.
#include <array>
#include <string>
#include <vector>

#include "platform/core/cell_screen.h"

namespace zk {

class Terminal {
 public:
  explicit Terminal(CellScreen& screen);
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Takes over the terminal (once per run): raw keys, no echo, colours. Ends through
  // FatalError when standard input or output is no terminal. The terminal
  // is given back by Stop(), by the exit hooks and on a crash.
  void Start();
  // Gives the terminal back as it was; safe to call more than once.
  void Stop();
  bool Running() const { return running_; }

  // Sends what changed since the last call (everything after a resize).
  void Render();

  // A line printed on the restored terminal when Stop() runs; at once
  // while the terminal is not taken over.
  void PrintAfterStop(std::string line);

  CellScreen& Screen() { return screen_; }

 private:
  enum class ColourMode { sixteen, eight, eight_sharing_default, mono };
  enum class CursorLook { unknown, hidden, underline, block };

  void SetUpColours();
  void FollowSize();
  // After a stop signal or SIGCONT: the program's modes again, all redrawn.
  void TakeBackAfterStop();
  void ShowSizeMessage();
  void DrawCell(int index, Cell cell);
  void PlaceCursor();
  void SetCursorLook(CursorLook look);

  CellScreen& screen_;
  bool running_ = false;
  void* curses_screen_ = nullptr;
  int exit_hook_ = 0;
  ColourMode colour_mode_ = ColourMode::mono;
  bool fits_ = false;
  bool shown_valid_ = false;  // shown_ holds what the terminal shows
  std::array<Cell, screen_cells> shown_;
  CursorLook cursor_look_ = CursorLook::unknown;
  int cursor_row_ = -1, cursor_col_ = -1;
  const char* set_cursor_style_ = nullptr;    // DECSCUSR, when the terminal has it
  const char* reset_cursor_style_ = nullptr;
  bool keys_mode_sent_ = false;   // modifyOtherKeys
  bool meta_mode_sent_ = false;   // xterm: Alt sends ESC
  std::vector<std::string> lines_after_stop_;
  unsigned stops_seen_ = 0;  // stop signals and SIGCONTs already dealt with
};

}  // namespace zk
