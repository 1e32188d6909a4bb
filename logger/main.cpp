// SPDX-License-Identifier: GPL-3.0-or-later
// The contest logger: start-up, then the entry loop until the operator quits.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "common/popups.h"
#include "logger/contest/entry_loop.h"
#include "logger/contest/logger_program.h"
#include "logger/contest/logger_state.h"
#include "logger/contest/quit.h"
#include "logger/contest/startup.h"
#include "logger/keyer/keyer_runtime.h"
#include "logger/log/log_file.h"
#include "logger/net/net_session.h"
#include "logger/rig/rig_session.h"
#include "platform/core/exit_codes.h"
#include "platform/linux/files.h"
#include "platform/linux/folder_lock.h"
#include "platform/linux/line_connection.h"
#include "platform/linux/program_start.h"
#include "platform/linux/system_clock.h"
#include "platform/linux/terminal.h"
#include "platform/linux/terminal_keyboard.h"
#include "platform/linux/terminal_signals.h"

namespace {

// Free memory stands in for the PC's largest free block; the capacities are capped anyway.
std::uint64_t FreeMemoryBytes() {
  const long pages = ::sysconf(_SC_AVPHYS_PAGES);
  const long page_size = ::sysconf(_SC_PAGESIZE);
  if (pages <= 0 || page_size <= 0) return 0;
  return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(page_size);
}

// The system clock, with every pause showing the screen first as waiting for
// a key does: a notice drawn just before a beep stands while the beep sounds.
class ShowingClock : public zk::Clock {
 public:
  ShowingClock(zk::Clock& clock, zk::Terminal& terminal) : clock_(clock), terminal_(terminal) {}
  zk::DateTime Now() override { return clock_.Now(); }
  void SetNow(const zk::DateTime& t) override { clock_.SetNow(t); }
  void SleepMs(std::uint32_t ms) override {
    terminal_.Screen().ApplyPosted();
    terminal_.Render();
    clock_.SleepMs(ms);
  }
  std::int64_t MonotonicMs() override { return clock_.MonotonicMs(); }

 private:
  zk::Clock& clock_;
  zk::Terminal& terminal_;
};

}  // namespace

int main(int argc, char** argv) {
  using namespace zk;
  StartProgram();
  // Every end before the screen is taken over, so that its lines stay readable.
  const ProgramArgs args = ReadProgramArgs(logger_program, std::vector<std::string>(argv + 1, argv + argc));
  if (args.request != ArgsRequest::run) return AnswerProgramArgs(logger_program, args, std::cout, std::cerr);
  const CommandLine command_line = ParseCommandLine(args.operands);
  if (!command_line.refusal.empty()) {
    std::fprintf(stderr, "%s\n", command_line.refusal.c_str());
    return exit_usage;
  }
  // The shared log switched on with a missing or bad setting: told before anything is written.
  const NetSettingsResult net_settings = ReadNetSettings(std::getenv("ZK_NET"), std::getenv("ZK_STATION"));
  if (!net_settings.problem.empty()) {
    std::fprintf(stderr, "%s\n", net_settings.problem.c_str());
    return exit_usage;
  }
  if (!FileExists(country_file_name)) {
    std::printf("%s\n", MissingCountryFileText().c_str());
    return exit_failure;
  }
  // One logger per folder: the lock comes before any file of the folder is written.
  std::string refusal;
  const std::unique_ptr<FolderLock> folder_lock = FolderLock::Take(refusal);
  if (!folder_lock) {
    std::fprintf(stderr, "%s\n", refusal.c_str());
    return exit_failure;
  }
  // So are the contest's files, by whatever path they are reached: a name on
  // the command line is refused here already, one typed at the prompt later.
  if (command_line.contest_name) refusal = HoldContestFiles(*command_line.contest_name);
  if (!refusal.empty()) {
    std::fprintf(stderr, "%s\n", refusal.c_str());
    return exit_failure;
  }

  CellScreen screen;
  Terminal terminal(screen);
  terminal.Start();
  TerminalKeyboard keyboard(terminal);
  SystemClock system_clock;
  ShowingClock clock(system_clock, terminal);
  Console console{screen, keyboard, clock};
  PopupStack popups(screen);
  LoggerState state(console, popups);
  // The program on this machine: real keying devices, sidetone and tick thread;
  // a Winkeyer that fails wakes the waiting keyboard for its notice.
  UseThisMachine(state.keyer);
  state.keyer.wake = Wake;
  // Rig control when ZK_RIG names a rigctld; its thread wakes the waiting keyboard.
  ConfigureRig(state.rig, std::getenv("ZK_RIG"));
  ConfigureNet(state.net, net_settings);
  // A termination signal ends the logger as a confirmed quit does.
  keyboard.SetTerminationHandler([&state] { QuitConfirmed(state); });
  try {
    StartLogger(state, command_line, FreeMemoryBytes());
    StartRigLink(state.rig, MakeTcpConnection, Wake);
    // The shared log when ZK_NET names its servers; its threads wake the waiting keyboard.
    StartNetLink(state.net, Wake);
    RunEntryLoop(state);
  } catch (const ProgramExit& end) {
    terminal.Stop();
    if (!end.message.empty()) std::fprintf(end.code == exit_orderly ? stdout : stderr, "%s\n", end.message.c_str());
    return end.code;
  }
}
