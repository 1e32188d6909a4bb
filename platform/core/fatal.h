// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one way a program ends on a failed operation: run the exit hooks (key
// up, sidetone off, ticker stopped, terminal restored), print one line naming
// the error number and what failed, exit with the failure code.
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zk {

// Hooks run in reverse order of registration, once. Returns a handle for RemoveExitHook.
int AddExitHook(std::function<void()> hook);
void RemoveExitHook(int handle);
void RunExitHooks();
// The same from a crash signal handler: gives up instead of waiting for a lock.
void RunExitHooksAfterCrash();

[[noreturn]] void FatalError(int error_number, std::string_view what);

// From here on memory that runs out, and any failure no code catches, ends the
// program through FatalError as a failed operation does ("out of memory"),
// never by an abort. A little memory is kept back for that way out.
void EndUncaughtFailuresThroughFatalError();

// Tests replace the ending: the handler must not return (it may throw).
using FatalHandler = std::function<void(int error_number, const std::string& what)>;
void SetFatalHandler(FatalHandler handler);

struct FatalErrorThrown : std::runtime_error {
  FatalErrorThrown(int error_number, const std::string& what)
      : std::runtime_error(what), error_number(error_number) {}
  int error_number;
};

// The line the fatal path prints.
std::string FatalLine(int error_number, std::string_view what);
// Text of a file or a name made safe for the terminal: everything but
// printable ASCII is shown as \xHH, so no byte of it acts as a control.
std::string PrintableText(std::string_view text);

}  // namespace zk
