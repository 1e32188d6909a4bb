// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A logger state on a cell screen with scripted keys and a fixed clock, run in
// a scratch folder of its own (the logger keeps its files in the current folder).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/popups.h"
#include "logger/contest/log_file.h"
#include "logger/contest/logger_state.h"
#include "platform/core/fatal.h"
#include "platform/fake/fixed_clock.h"
#include "platform/fake/scripted_keyboard.h"

namespace zk::testing {

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string templ = (std::filesystem::temp_directory_path() / "zk_core_XXXXXX").string();
    if (!::mkdtemp(templ.data())) throw std::runtime_error("no scratch folder");
    path_ = templ;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~ScratchFolder() {
    std::filesystem::current_path(previous_);
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_, previous_;
};

inline std::string ReadBytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

inline std::string DataFile(const std::string& relative) { return ReadBytes(std::string(TEST_DATA_DIR) + "/" + relative); }

// Fatal errors throw instead of ending the test program.
struct ThrowOnFatal {
  ThrowOnFatal() {
    SetFatalHandler([](int error, const std::string& what) -> void { throw FatalErrorThrown(error, what); });
  }
  ~ThrowOnFatal() { SetFatalHandler(nullptr); }
};

struct TestLogger {
  TestLogger() { InitLog(state.log, max_log_capacity); }
  CellScreen screen;
  ScriptedKeyboard keys;
  FixedClock clock{DateTime{2026, 3, 7, 14, 5, 30, 0, 6}};
  Console console{screen, keys, clock};
  PopupStack popups{screen};
  LoggerState state{console, popups};

  // A row of the screen from a column on, count characters.
  std::string Text(int row, int col, int count) const { return screen.RowText(row).substr(col - 1, count); }
  // A line of the log window (screen columns 2-60).
  std::string LogLine(int line) const { return Text(9 + line, 2, 59); }
};

// A record as logged by hand: number, call, band index, points.
inline QsoRecord MadeRecord(int n, std::string_view call, int band, int points = 1, int part = 1) {
  QsoRecord r;
  r.qso_nr = QsoNumberText(n);
  r.qso_date = "070326";
  r.time_on = "1405";
  r.band = band_texts[static_cast<std::size_t>(band)];
  r.call = call;
  r.rst_sent = "599";
  r.rst_rcvd = "599";
  r.nr_rcvd = PadSerial(std::to_string(n));
  r.points = static_cast<std::uint8_t>(points);
  r.part = static_cast<std::uint8_t>(part);
  return r;
}

inline std::string RecordBytes(const QsoRecord& r) {
  const QsoBytes b = r.Encode();
  return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

}  // namespace zk::testing
