// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A whole logger state on a cell screen with scripted keys, in a scratch
// folder of its own, for the rules as the entry loop calls them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/popups.h"
#include "logger/contest/entry_loop.h"
#include "logger/contest/entry_screen.h"
#include "logger/contest/logger_state.h"
#include "logger/contest/startup.h"
#include "platform/core/fatal.h"
#include "platform/fake/fixed_clock.h"
#include "platform/fake/scripted_keyboard.h"

namespace zk::test {

struct LoggerRun : ::testing::Test {
  std::filesystem::path old_dir = std::filesystem::current_path();
  std::filesystem::path dir;
  CellScreen screen;
  ScriptedKeyboard keys;
  FixedClock clock{DateTime{1998, 3, 5, 12, 0, 0, 0, 4}};
  Console console{screen, keys, clock};
  PopupStack popups{screen};
  LoggerState state{console, popups};

  LoggerRun() {
    std::string templ = (std::filesystem::temp_directory_path() / "rules_run_XXXXXX").string();
    dir = ::mkdtemp(templ.data());
    std::filesystem::current_path(dir);
    SetFatalHandler([](int error, const std::string& what) { throw FatalErrorThrown(error, what); });
    InitLog(state.log, 60);
    popups.InitPopups();
    SetContestName(state, "TEST");
    state.prefixes = ParseCountryFile("1 DL    ,DA,DB,DC,DD,DF,DG,DH,DJ,DK,DL,DM,\r\n1 OK    ,OK,OL,\r\n3 K     ,K,N,W,\r\n");
    DrawEntryFixedParts(screen);
    keys.on_empty = [this] {
      if (later.empty()) return;
      auto [seen, text] = later.front();
      later.pop_front();
      seen();
      keys.Type(text);
    };
  }
  ~LoggerRun() override {
    SetFatalHandler(nullptr);
    std::filesystem::current_path(old_dir);
    std::filesystem::remove_all(dir);
  }

  // Keys typed once the program has read all before them; `seen` looks at
  // the screen as it waits for them.
  std::deque<std::pair<std::function<void()>, std::string>> later;
  void Later(std::function<void()> seen, std::string_view text) { later.emplace_back(std::move(seen), text); }

  // Runs the entry loop until the keys are used up.
  void Run() {
    try {
      RunEntryLoop(state);
    } catch (const KeyScriptEnded&) {
    }
  }
  void Type(std::string_view text) {
    keys.Type(text);
    Run();
  }
  void Press(std::initializer_list<KeyCode> k) {
    keys.Add(k);
    Run();
  }
  const QsoRecord& Contact(int n) const { return state.log.Slot(n); }
  std::string Row(int row, int from, int to) const {
    return screen.RowText(row).substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from + 1));
  }
  // Line 1..9 of the log window.
  std::string LogLine(int line) const { return Row(9 + line, 2, 60); }
  static void Put(const std::string& name, const std::string& bytes) { std::ofstream(name, std::ios::binary) << bytes; }
  static std::string Get(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

}  // namespace zk::test
