// SPDX-License-Identifier: GPL-3.0-or-later
// A test-only program for the terminal layer: it draws a known screen (a
// double frame, all colours, a blinking cell, the control bytes as glyphs),
// shows the PC code of every key typed, counts on row 9 from another thread,
// and quits with exit code 3 on Alt-X. Ins steps the cursor through hidden,
// normal and block. SIGTERM ends it with exit code 4 and a line printed on
// the restored terminal.
//
// screen_probe --bench cell|full|popup|none renders a fixed series of
// changes, then prints the time per render (bytes are counted outside).
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/core/cell_screen.h"
#include "platform/core/key_codes.h"
#include "platform/linux/terminal.h"
#include "platform/linux/terminal_keyboard.h"

namespace zk {
namespace {

constexpr int quit_exit_code = 3;
constexpr int signal_exit_code = 4;

void DrawFrame(CellScreen& s, int x1, int y1, int x2, int y2, std::uint8_t attr) {
  s.At(x1, y1) = {0xC9, attr};
  s.At(x2, y1) = {0xBB, attr};
  s.At(x1, y2) = {0xC8, attr};
  s.At(x2, y2) = {0xBC, attr};
  for (int x = x1 + 1; x < x2; ++x) s.At(x, y1) = s.At(x, y2) = {0xCD, attr};
  for (int y = y1 + 1; y < y2; ++y) s.At(x1, y) = s.At(x2, y) = {0xBA, attr};
}

void DrawProbeScreen(CellScreen& s) {
  s.SetTextAttr(0x07);
  s.ClearWindow();
  DrawFrame(s, 1, 1, 40, 7, 0x0B);
  s.PutText(3, 1, " PROBE ", 0x0E);
  s.PutText(3, 2, "FG", 0x07);
  const char* hex = "0123456789ABCDEF";
  for (int fg = 0; fg < 16; ++fg) s.At(6 + fg, 2) = {static_cast<std::uint8_t>(hex[fg]), static_cast<std::uint8_t>(fg)};
  s.PutText(3, 3, "BG", 0x07);
  for (int bg = 0; bg < 8; ++bg) {
    s.At(6 + bg, 3) = {static_cast<std::uint8_t>(hex[bg]), static_cast<std::uint8_t>(bg << 4 | 0x0F)};
  }
  s.PutText(3, 4, "BLINK", 0x07);
  s.At(9, 4) = {'B', 0x8E};
  s.PutText(3, 5, "CTRL", 0x07);
  for (int b = 0; b < 32; ++b) s.At(8 + b, 5) = {static_cast<std::uint8_t>(b), 0x07};
  s.PutText(3, 6, "HIGH", 0x07);
  s.PutText(8, 6, "\x7F\x82\xB3\xBA\xC4\xCD\xDB\xE1\xFE\xFF", 0x07);
  s.PutText(3, 12, "Quit with Alt-X.", 0x07);
  s.At(80, 25) = {0xDB, 0x0C};  // the very last cell
  s.GotoCell(1, 13);
}

std::string Hex4(unsigned code) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", code & 0xFFFF);
  return text;
}

int Bench(const char* mode) {
  CellScreen screen;
  Terminal terminal(screen);
  terminal.Start();
  DrawProbeScreen(screen);
  terminal.Render();
  int renders = 0;
  const auto start = std::chrono::steady_clock::now();
  if (std::strcmp(mode, "cell") == 0) {
    for (renders = 0; renders < 1000; ++renders) {
      screen.At(40, 12) = {static_cast<std::uint8_t>(renders % 2 ? 'a' : 'b'), 0x1E};
      terminal.Render();
    }
  } else if (std::strcmp(mode, "full") == 0) {
    for (renders = 0; renders < 100; ++renders) {
      for (int i = 0; i < screen_cells; ++i) {
        screen.At(i) = {static_cast<std::uint8_t>('A' + (i + renders) % 26), static_cast<std::uint8_t>(1 + renders % 15)};
      }
      terminal.Render();
    }
  } else if (std::strcmp(mode, "popup") == 0) {
    for (renders = 0; renders < 100; ++renders) {
      for (int y = 8; y < 18; ++y) {
        for (int x = 20; x < 60; ++x) screen.At(x, y) = {static_cast<std::uint8_t>(renders % 2 ? 0xB0 : ' '), 0x1F};
      }
      terminal.Render();
    }
  }
  const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
  terminal.PrintAfterStop("bench " + std::string(mode) + ": " + std::to_string(renders) + " renders, " +
                          std::to_string(renders ? us / renders : 0.0) + " us each");
  terminal.Stop();
  return 0;
}

int Run() {
  CellScreen screen;
  Terminal terminal(screen);
  TerminalKeyboard keyboard(terminal);
  std::atomic<bool> ticking{true};
  std::thread ticker;
  auto stop_ticker = [&] {
    ticking = false;
    if (ticker.joinable()) ticker.join();
  };
  keyboard.SetTerminationHandler([&] {
    stop_ticker();
    terminal.PrintAfterStop("probe ended by a signal");
    terminal.Stop();
    std::exit(signal_exit_code);
  });
  terminal.Start();
  DrawProbeScreen(screen);
  ticker = std::thread([&] {
    for (int n = 1; ticking; ++n) {
      screen.PostChars(3, 9, "Tick: " + std::to_string(n));
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  });

  int count = 0, cursor_step = 1;
  for (;;) {
    unsigned code = keyboard.ReadKeyChar();
    if (code == 0) code = static_cast<unsigned>(keyboard.ReadKeyChar()) << 8;
    ++count;
    screen.PutRun(3, 11, 40, ' ', 0x07);
    screen.PutText(3, 11, "Last key #" + std::to_string(count) + ": " + Hex4(code), 0x0F);
    if (code == key_ins) {
      cursor_step = (cursor_step + 1) % 3;
      const std::uint8_t starts[] = {0x20, 6, 3}, ends[] = {0x20, 7, 6};
      screen.SetCursorShape(starts[cursor_step], ends[cursor_step]);
    }
    if (code == AltKey('X')) break;
  }
  stop_ticker();
  terminal.PrintAfterStop("probe quit after " + std::to_string(count) + " keys");
  terminal.Stop();
  return quit_exit_code;
}

}  // namespace
}  // namespace zk

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--bench") == 0) return zk::Bench(argv[2]);
  return zk::Run();
}
