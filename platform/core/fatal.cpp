// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/fatal.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/core/exit_codes.h"

namespace zk {
namespace {

struct Hook {
  int handle;
  std::function<void()> run;
};

std::mutex& HookMutex() {
  static std::mutex m;
  return m;
}
std::vector<Hook>& Hooks() {
  static std::vector<Hook> hooks;
  return hooks;
}
FatalHandler& Handler() {
  static FatalHandler handler;
  return handler;
}

// Given back when memory runs out, so that the exit hooks and the error line
// have some to work with.
constexpr std::size_t memory_reserve_bytes = 256 * 1024;
char* memory_reserve = nullptr;
std::atomic<bool> ending_by_failure{false};
thread_local bool ending_here = false;

// One thread takes the way out; a second failure on the way out itself ends
// at once, and any other thread waits for the end.
void TakeTheWayOut() {
  if (!ending_by_failure.exchange(true)) {
    ending_here = true;
    delete[] memory_reserve;
    memory_reserve = nullptr;
    return;
  }
  if (ending_here) {
    static const char line[] = "Runtime error 12 (Cannot allocate memory): out of memory\n";
    std::fwrite(line, 1, sizeof line - 1, stderr);
    std::_Exit(exit_failure);
  }
  for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}

void OnOutOfMemory() {
  TakeTheWayOut();
  FatalError(ENOMEM, "out of memory");
}

void OnUncaughtException() {
  TakeTheWayOut();
  int error_number = EIO;
  std::string what = "unexpected failure";
  try {
    if (const std::exception_ptr failure = std::current_exception()) std::rethrow_exception(failure);
  } catch (const std::bad_alloc&) {
    error_number = ENOMEM;
    what = "out of memory";
  } catch (const std::system_error& e) {
    error_number = e.code().value();
    what = e.what();
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  FatalError(error_number, what);
}

}  // namespace

void EndUncaughtFailuresThroughFatalError() {
  if (memory_reserve == nullptr) memory_reserve = new char[memory_reserve_bytes];
  std::set_new_handler(OnOutOfMemory);
  std::set_terminate(OnUncaughtException);
}

int AddExitHook(std::function<void()> hook) {
  static int next_handle = 1;
  std::lock_guard lock(HookMutex());
  Hooks().push_back({next_handle, std::move(hook)});
  return next_handle++;
}

void RemoveExitHook(int handle) {
  std::lock_guard lock(HookMutex());
  auto& hooks = Hooks();
  std::erase_if(hooks, [&](const Hook& h) { return h.handle == handle; });
}

void RunExitHooks() {
  std::vector<Hook> hooks;
  {
    std::lock_guard lock(HookMutex());
    hooks.swap(Hooks());
  }
  for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) it->run();
}

void RunExitHooksAfterCrash() {
  // A crash may strike while the hook list is being changed: never wait for its lock.
  std::unique_lock lock(HookMutex(), std::try_to_lock);
  if (!lock.owns_lock()) return;
  std::vector<Hook> hooks;
  hooks.swap(Hooks());
  lock.unlock();
  for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) it->run();
}

std::string PrintableText(std::string_view text) {
  std::string line;
  constexpr char hex_digits[] = "0123456789ABCDEF";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      line += c;
    } else {
      line += "\\x";
      line += hex_digits[byte >> 4];
      line += hex_digits[byte & 0x0F];
    }
  }
  return line;
}

std::string FatalLine(int error_number, std::string_view what) {
  std::string line = "Runtime error " + std::to_string(error_number);
  if (error_number > 0) line += " (" + std::string(std::strerror(error_number)) + ")";
  // The text may hold bytes of a file or a name.
  return line + ": " + PrintableText(what);
}

void SetFatalHandler(FatalHandler handler) { Handler() = std::move(handler); }

void FatalError(int error_number, std::string_view what) {
  if (Handler()) {
    Handler()(error_number, std::string(what));
  }
  RunExitHooks();
  std::fprintf(stderr, "%s\n", FatalLine(error_number, what).c_str());
  std::exit(exit_failure);
}

}  // namespace zk
