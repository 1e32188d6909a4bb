// SPDX-License-Identifier: GPL-3.0-or-later
// The QSL label printer: start-up, then the main menu until the operator leaves.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "common/popups.h"
#include "labels/label_state.h"
#include "labels/labels_program.h"
#include "labels/main_menu.h"
#include "labels/program_end.h"
#include "logger/keyer/speaker.h"
#include "platform/linux/keying_syscalls.h"
#include "platform/linux/printer.h"
#include "platform/linux/program_start.h"
#include "platform/linux/sidetone_select.h"
#include "platform/linux/system_clock.h"
#include "platform/linux/terminal.h"
#include "platform/linux/terminal_keyboard.h"
#include "platform/linux/ticker.h"

int main(int argc, char** argv) {
  using namespace zk;
  StartProgram();
  // Answered before the terminal is taken over; the program itself reads no argument.
  const ProgramArgs args = ReadProgramArgs(labels_program, std::vector<std::string>(argv + 1, argv + argc));
  if (args.request != ArgsRequest::run) return AnswerProgramArgs(labels_program, args, std::cout, std::cerr);
  CellScreen screen;
  Terminal terminal(screen);
  terminal.Start();
  TerminalKeyboard keyboard(terminal);
  SystemClock clock;
  PopupStack popups(screen);

  PrinterSystem printer_system;
  LinuxPrinterPorts printers(PrinterPathsFromEnvironment(), printer_system);

  // The beeps use the same sound output as the logger's sidetone.
  std::string sound_problem;
  const char* sound_setting = std::getenv("ZK_SIDETONE");
  auto tone = OpenToneOutput(sound_setting ? sound_setting : "", RealSysCalls(), sound_problem);
  Speaker speaker;
  speaker.SetOutput(tone.get());

  LabelIo io{Console{screen, keyboard, clock}, popups, printers,
             [&](int hz, int ms) {
               speaker.Beep(static_cast<std::uint16_t>(hz), static_cast<std::uint32_t>(ms), clock, MonotonicNowNs());
             }};
  LabelState state;
  try {
    RunLabels(state, io);
  } catch (const LabelsEnd& end) {
    speaker.SetOutput(nullptr);
    terminal.Stop();
    // The closing lines stand alone on a cleared screen, as the program left it.
    if (::isatty(STDOUT_FILENO)) std::fputs("\x1b[H\x1b[2J", stdout);
    std::fputs(end.closing_text.c_str(), stdout);
    if (!sound_problem.empty()) std::fprintf(stderr, "%s\n", sound_problem.c_str());
    return end.exit_code;
  }
}
