// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/terminal.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/core/cp437.h"
#include "platform/core/fatal.h"
#include "platform/linux/ending_signals.h"
#include "platform/linux/terminal_signals.h"

namespace zk {
namespace {

// Key reporting modes written straight to the terminal: modifyOtherKeys (so
// Ctrl-Enter differs from Enter) and xterm's Alt-sends-ESC.
constexpr const char* keys_mode_on = "\033[>4;1m";
constexpr const char* keys_mode_off = "\033[>4;0m";
constexpr const char* meta_mode_on = "\033[?1036h";
constexpr const char* meta_mode_off = "\033[?1036l";

// DECSCUSR styles: blinking block and blinking underline, as on the PC.
constexpr int style_block = 1;
constexpr int style_underline = 3;

Terminal* active_terminal = nullptr;

void StopActiveTerminal() {
  if (active_terminal != nullptr) active_terminal->Stop();
}

// What a stop signal needs to give the terminal back, where its handler
// reaches it without locks: the modes found at the start and the bytes that
// leave the program's screen. Kept from Start on.
termios shell_modes{};
std::array<char, 512> leave_bytes{};
std::size_t leave_length = 0;
std::atomic<bool> taken{false};       // the terminal is in the program's modes
std::atomic<bool> given_back{false};  // a stop gave it back; the next Render takes it again

void AddLeaveBytes(const char* bytes) {
  if (bytes == nullptr) return;
  const std::size_t n = std::strlen(bytes);
  if (leave_length + n > leave_bytes.size()) return;
  std::memcpy(leave_bytes.data() + leave_length, bytes, n);
  leave_length += n;
}

// In the stop signal's handler. Only while this process group has the
// terminal: a job stopped in the background leaves it to the one in front.
void GiveTerminalBackForStop() {
  if (!taken.load() || tcgetpgrp(STDOUT_FILENO) != getpgrp()) return;
  std::size_t done = 0;
  while (done < leave_length) {
    const ssize_t n = write(STDOUT_FILENO, leave_bytes.data() + done, leave_length - done);
    if (n <= 0 && errno != EINTR) break;
    if (n > 0) done += static_cast<std::size_t>(n);
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &shell_modes);
  taken.store(false);
  given_back.store(true);
}

// PC colours count blue-green-red from bit 0, ANSI red-green-blue.
short AnsiColour(int pc) {
  return static_cast<short>(((pc & 1) << 2) | (pc & 2) | ((pc & 4) >> 2) | (pc & 8));
}

// Pair number for 8 colours when pair 0 (the terminal's default, light grey
// on black) has to stand in for PC 7 on 0 because only 64 pairs exist.
short SharedPair(int fg, int bg) {
  int i = fg + 8 * bg;
  return static_cast<short>(i == 7 ? 0 : i < 7 ? i + 1 : i);
}

// Mode sequences go straight to the terminal, in order with what curses has
// already flushed (putp would leave them in the stdio buffer). A terminal
// that is gone cannot take them; there is nothing else to do then.
void SendRaw(const char* sequence) {
  std::size_t left = std::strlen(sequence);
  while (left > 0) {
    const ssize_t n = write(STDOUT_FILENO, sequence, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    sequence += n;
    left -= static_cast<std::size_t>(n);
  }
}

const char* StringCapability(const char* name) {
  char* value = tigetstr(const_cast<char*>(name));
  return (value == nullptr || value == reinterpret_cast<char*>(-1)) ? nullptr : value;
}

// Looked up before curses starts, so that nothing is sent to such a terminal.
// An unknown type answers false here and is refused when curses starts.
bool KnownTerminalWithoutCursorAddress() {
  int error = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) return false;
  const bool without = StringCapability("cup") == nullptr;
  del_curterm(cur_term);
  return without;
}

bool TermStartsWith(const char* prefix) {
  const char* term = std::getenv("TERM");
  return term != nullptr && std::strncmp(term, prefix, std::strlen(prefix)) == 0;
}

// The glyphs need a UTF-8 character type; a plain C locale (common in
// minimal sessions on a UTF-8 terminal) is replaced by C.UTF-8. Only the
// character type is touched, never number formats.
void UseUtf8CharacterType() {
  if (std::setlocale(LC_CTYPE, "") == nullptr || std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
  }
}

}  // namespace

Terminal::Terminal(CellScreen& screen) : screen_(screen) {}

Terminal::~Terminal() {
  Stop();
  if (active_terminal == this) active_terminal = nullptr;
  if (curses_screen_ != nullptr) delscreen(static_cast<SCREEN*>(curses_screen_));
}

void Terminal::Start() {
  if (running_ || curses_screen_ != nullptr) return;
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) FatalError(ENOTTY, "terminal");
  UseUtf8CharacterType();
  // Before curses starts, so that it keeps its hands off these signals.
  InstallTerminalSignals();
  const char* term = std::getenv("TERM");
  const std::string term_text = std::string("terminal type ") + (term ? term : "(none)");
  // Without cursor addressing the screen would stay blank while keys still log contacts.
  if (KnownTerminalWithoutCursorAddress()) FatalError(ENOTTY, term_text + " cannot place the cursor");
  tcgetattr(STDIN_FILENO, &shell_modes);
  // curses reads the terminal's description from a file: without a free
  // descriptor it would fail as if the terminal type were unknown.
  const int spare = fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
  if (spare < 0) FatalError(errno, "no descriptor left for the terminal");
  close(spare);
  errno = 0;
  SCREEN* s = newterm(nullptr, stdout, stdin);
  if (s == nullptr) FatalError(errno == EMFILE || errno == ENFILE ? errno : ENOTTY, term_text);
  curses_screen_ = s;
  set_term(s);
  raw();  // no signals, no flow control: Ctrl-C, Ctrl-S and Ctrl-Q arrive as keys
  noecho();
  nonl();
  keypad(stdscr, FALSE);  // the key decoder reads the bytes itself
  typeahead(-1);          // curses must not look at the input
  intrflush(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  leaveok(stdscr, FALSE);
  SetUpColours();

  set_cursor_style_ = StringCapability("Ss");
  reset_cursor_style_ = StringCapability("Se");
  keys_mode_sent_ = !TermStartsWith("linux");  // the console would misread it
  meta_mode_sent_ = TermStartsWith("xterm");
  if (keys_mode_sent_) SendRaw(keys_mode_on);
  if (meta_mode_sent_) SendRaw(meta_mode_on);
  leave_length = 0;
  for (const char* bytes : {StringCapability("sgr0"), reset_cursor_style_, StringCapability("cnorm"),
                            keys_mode_sent_ ? keys_mode_off : nullptr, meta_mode_sent_ ? meta_mode_off : nullptr,
                            StringCapability("rmcup")})
    AddLeaveBytes(bytes);
  stops_seen_ = StopCount() + ContinueCount();
  taken.store(true);
  SetStopHook(GiveTerminalBackForStop);

  running_ = true;
  exit_hook_ = AddExitHook([this] { Stop(); });
  active_terminal = this;
  static bool at_exit_registered = false;
  if (!at_exit_registered) {
    std::atexit(StopActiveTerminal);
    at_exit_registered = true;
  }
  FollowSize();
  Render();
}

void Terminal::Stop() {
  if (!running_) return;
  running_ = false;
  SetStopHook(nullptr);
  taken.store(false);
  given_back.store(false);
  if (reset_cursor_style_ != nullptr) SendRaw(reset_cursor_style_);
  curs_set(1);
  if (keys_mode_sent_) SendRaw(keys_mode_off);
  if (meta_mode_sent_) SendRaw(meta_mode_off);
  endwin();
  RemoveExitHook(exit_hook_);
  for (const std::string& line : lines_after_stop_) std::printf("%s\n", line.c_str());
  lines_after_stop_.clear();
  std::fflush(stdout);
}

void Terminal::PrintAfterStop(std::string line) {
  if (running_) {
    lines_after_stop_.push_back(std::move(line));
  } else {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  }
}

void Terminal::SetUpColours() {
  colour_mode_ = ColourMode::mono;
  if (!has_colors() || start_color() == ERR) return;
  use_default_colors();
  if (COLORS >= 16 && COLOR_PAIRS >= 129) {
    colour_mode_ = ColourMode::sixteen;
    for (int bg = 0; bg < 8; ++bg) {
      for (int fg = 0; fg < 16; ++fg) init_pair(static_cast<short>(1 + fg + 16 * bg), AnsiColour(fg), AnsiColour(bg));
    }
  } else if (COLORS >= 8 && COLOR_PAIRS >= 65) {
    colour_mode_ = ColourMode::eight;
    for (int bg = 0; bg < 8; ++bg) {
      for (int fg = 0; fg < 8; ++fg) init_pair(static_cast<short>(1 + fg + 8 * bg), AnsiColour(fg), AnsiColour(bg));
    }
  } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
    colour_mode_ = ColourMode::eight_sharing_default;
    for (int bg = 0; bg < 8; ++bg) {
      for (int fg = 0; fg < 8; ++fg) {
        short pair = SharedPair(fg, bg);
        if (pair != 0) init_pair(pair, AnsiColour(fg), AnsiColour(bg));
      }
    }
  }
}

void Terminal::FollowSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resizeterm(size.ws_row, size.ws_col);
  }
  fits_ = LINES >= screen_rows && COLS >= screen_cols;
  // Whatever the terminal shows now, paint it all again.
  erase();
  clearok(curscr, TRUE);
  shown_valid_ = false;
  cursor_row_ = cursor_col_ = -1;
  if (!fits_) ShowSizeMessage();
}

void Terminal::ShowSizeMessage() {
  SetCursorLook(CursorLook::hidden);
  const std::string message[] = {
      "The terminal is too small.",
      "Needed: " + std::to_string(screen_cols) + "x" + std::to_string(screen_rows) +
          "   Now: " + std::to_string(COLS) + "x" + std::to_string(LINES),
      "Please make the window larger.",
  };
  attrset(A_NORMAL);
  const int top = std::max(0, (LINES - 3) / 2);
  for (int i = 0; i < 3 && top + i < LINES; ++i) {
    const int length = std::min<int>(static_cast<int>(message[i].size()), COLS);
    mvaddnstr(top + i, std::max(0, (COLS - length) / 2), message[i].c_str(), length);
  }
  refresh();
}

void Terminal::TakeBackAfterStop() {
  if (given_back.exchange(false)) {
    reset_prog_mode();
    if (const char* enter = StringCapability("smcup")) SendRaw(enter);
    if (keys_mode_sent_) SendRaw(keys_mode_on);
    if (meta_mode_sent_) SendRaw(meta_mode_on);
    taken.store(true);
    curs_set(1);  // the stop showed the cursor behind curses' back
  }
  cursor_look_ = CursorLook::unknown;
  FollowSize();  // everything drawn again
}

void Terminal::Render() {
  if (!running_) return;
  if (const unsigned stops = StopCount() + ContinueCount(); stops != stops_seen_) {
    stops_seen_ = stops;
    TakeBackAfterStop();
  }
  if (TakeResizeRequest()) FollowSize();
  if (!fits_) return;
  bool changed = false;
  const auto& cells = screen_.Cells();
  for (int i = 0; i < screen_cells; ++i) {
    if (shown_valid_ && cells[i] == shown_[i]) continue;
    DrawCell(i, cells[i]);
    shown_[i] = cells[i];
    changed = true;
  }
  shown_valid_ = true;
  const int row = std::clamp(screen_.CursorRow(), 1, screen_rows) - 1;
  const int col = std::clamp(screen_.CursorColumn(), 1, screen_cols) - 1;
  const CursorLook look = screen_.CursorHidden() ? CursorLook::hidden
                          : screen_.CursorEnd() >= screen_.CursorStart() + 2 ? CursorLook::block
                                                                               : CursorLook::underline;
  if (look != cursor_look_ || row != cursor_row_ || col != cursor_col_) changed = true;
  if (!changed) return;
  SetCursorLook(look);
  cursor_row_ = row;
  cursor_col_ = col;
  move(row, col);
  refresh();
}

void Terminal::DrawCell(int index, Cell cell) {
  const int fg = cell.attr & 0x0F, bg = (cell.attr >> 4) & 0x07;
  attr_t attrs = (cell.attr & 0x80) ? A_BLINK : A_NORMAL;
  short pair = 0;
  switch (colour_mode_) {
    case ColourMode::sixteen:
      pair = static_cast<short>(1 + fg + 16 * bg);
      break;
    case ColourMode::eight:
      pair = static_cast<short>(1 + (fg & 7) + 8 * bg);
      if (fg & 8) attrs |= A_BOLD;
      break;
    case ColourMode::eight_sharing_default:
      pair = SharedPair(fg & 7, bg);
      if (fg & 8) attrs |= A_BOLD;
      break;
    case ColourMode::mono:
      if (fg & 8) attrs |= A_BOLD;
      if (bg != 0) attrs |= A_REVERSE;
      break;
  }
  const wchar_t text[2] = {static_cast<wchar_t>(Cp437ToUnicode(cell.ch)), L'\0'};
  cchar_t glyph;
  setcchar(&glyph, text, attrs, pair, nullptr);
  const int row = index / screen_cols, col = index % screen_cols;
  // Adding at the very last cell would move the cursor past the screen.
  if (row == LINES - 1 && col == COLS - 1) {
    mvins_wch(row, col, &glyph);
  } else {
    mvadd_wch(row, col, &glyph);
  }
}

void Terminal::SetCursorLook(CursorLook look) {
  if (look == cursor_look_) return;
  cursor_look_ = look;
  if (look == CursorLook::hidden) {
    curs_set(0);
    return;
  }
  const bool block = look == CursorLook::block;
  if (set_cursor_style_ != nullptr) {
    curs_set(1);
    SendRaw(tiparm(set_cursor_style_, block ? style_block : style_underline));
  } else {
    curs_set(block ? 2 : 1);
  }
}

}  // namespace zk
