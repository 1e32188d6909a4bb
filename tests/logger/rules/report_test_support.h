// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small hand-built logs and a scratch working folder for the report tests.
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "logger/log/qso_log.h"
#include "platform/core/fatal.h"

namespace zk::test {

struct Contact {
  std::string_view call = "DL1ABC";
  std::string_view date = "211298";
  std::string_view time = "1234";
  int band = 4;
  std::string_view nr_rcvd = "007";
  std::string_view member_nr = "0123";
  std::string_view mult = "DL   ";
  int points = 1;
  int part = 1;
  std::string_view rst_sent = "599";
  std::string_view rst_rcvd = "599";
};

// Multiplier list entries as the lists hold them.
inline std::vector<ShortText<6>> MultTexts(std::initializer_list<std::string_view> texts) {
  std::vector<ShortText<6>> v;
  for (std::string_view t : texts) v.emplace_back(t);
  return v;
}

inline QsoLog EmptyLog(int capacity = 200) {
  QsoLog log;
  log.log_capacity = capacity;
  log.slots.assign(static_cast<std::size_t>(capacity) + 2, QsoRecord{});
  return log;
}

// Logs the contact as number next_qso.
inline void Add(QsoLog& log, const Contact& c) {
  QsoRecord& r = log.Slot(log.next_qso);
  r.qso_nr = QsoNumberText(log.next_qso);
  r.qso_date = c.date;
  r.time_on = c.time;
  r.band = band_texts[static_cast<std::size_t>(c.band)];
  r.call = c.call;
  r.rst_sent = c.rst_sent;
  r.rst_rcvd = c.rst_rcvd;
  r.nr_rcvd = c.nr_rcvd;
  r.member_nr = c.member_nr;
  r.mult = c.mult;
  r.points = static_cast<std::uint8_t>(c.points);
  r.part = static_cast<std::uint8_t>(c.part);
  ++log.next_qso;
  log.current_qso = log.next_qso;
}

inline QsoLog LogOf(int count, const Contact& c = {}) {
  QsoLog log = EmptyLog();
  for (int i = 0; i < count; ++i) Add(log, c);
  return log;
}

// Runs a test inside a fresh folder under the system temp dir, with a fatal
// handler that throws instead of ending the test program.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string buffer = (std::filesystem::temp_directory_path() / "zk_reports_XXXXXX").string();
    if (mkdtemp(buffer.data()) == nullptr) throw std::runtime_error("no scratch folder");
    dir_ = buffer;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    SetFatalHandler([](int error_number, const std::string& what) { throw FatalErrorThrown(error_number, what); });
  }
  ~ScratchFolder() {
    SetFatalHandler(nullptr);
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

 private:
  std::filesystem::path dir_;
  std::filesystem::path previous_;
};

}  // namespace zk::test
