// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the label printer's tests share: a scratch folder as the current
// folder, a recording printer, scripted keys and small log files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "common/popups.h"
#include "labels/label_state.h"
#include "labels/program_end.h"
#include "platform/core/fatal.h"
#include "platform/fake/fixed_clock.h"
#include "platform/fake/scripted_keyboard.h"

namespace zk::test {

// Printer ports whose status a test sets; every byte sent is recorded.
class RecordingPrinters : public PrinterPorts {
 public:
  int PortCount() override { return port_count; }
  void OpenDevice(int port) override { opened.push_back(port); }
  std::uint8_t Status(int port) override {
    ++status_reads;
    return status[port];
  }
  std::uint8_t PutByte(int port, std::uint8_t byte) override {
    sent[port].push_back(static_cast<char>(byte));
    return status[port];
  }
  void WriteText(int port, std::string_view bytes) override { sent[port].append(bytes); }

  int port_count = 1;
  std::uint8_t status[printer_port_count] = {printer_status_ready, printer_status_ready};
  std::string sent[printer_port_count];
  std::vector<int> opened;
  int status_reads = 0;
};

// Makes a fresh folder the current folder for one test.
class ScratchFolder {
 public:
  ScratchFolder() {
    old_ = std::filesystem::current_path();
    std::random_device rd;
    dir_ = std::filesystem::temp_directory_path() / ("labels_test_" + std::to_string(::getpid()) + "_" +
                                                      std::to_string(rd()));
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
  }
  ~ScratchFolder() {
    std::filesystem::current_path(old_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

 private:
  std::filesystem::path old_, dir_;
};

inline void WriteBytes(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

inline std::optional<std::string> ReadBytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline QsoRecord Contact(int nr, std::string_view call, std::string_view date = "240698",
                         std::string_view time = "1423", std::string_view band = "80 ") {
  QsoRecord r;
  r.qso_nr = QsoNumberText(nr);
  r.qso_date = date;
  r.time_on = time;
  r.band = band;
  r.call = call;
  r.rst_sent = "599";
  r.rst_rcvd = "579";
  return r;
}

inline std::string LogBytes(const std::vector<QsoRecord>& contacts) {
  std::string bytes;
  for (const QsoRecord& c : contacts) {
    const QsoBytes b = c.Encode();
    bytes.append(reinterpret_cast<const char*>(b.data()), b.size());
  }
  return bytes;
}

// A log of count contacts with calls "C1", "C2", ...
inline std::vector<QsoRecord> NumberedContacts(int count) {
  std::vector<QsoRecord> contacts;
  for (int k = 1; k <= count; ++k) contacts.push_back(Contact(k, "C" + std::to_string(k)));
  return contacts;
}

inline OperatorInfo SampleOperator() {
  OperatorInfo op;
  op.call = "YU1ZZ";
  op.rig = "FT-990";
  op.antenna = "GP";
  op.name = "Mika";
  return op;
}

// The screen, keys, clock, pop-ups and printer of one test run.
struct LabelsRig {
  CellScreen screen;
  ScriptedKeyboard keys;
  FixedClock clock;
  PopupStack popups{screen};
  RecordingPrinters printers;
  std::vector<std::pair<int, int>> beeps;
  LabelIo io{Console{screen, keys, clock}, popups, printers, [this](int hz, int ms) { beeps.emplace_back(hz, ms); }};

  LabelsRig() {
    SetFatalHandler([](int error_number, const std::string& what) { throw FatalErrorThrown(error_number, what); });
  }
  ~LabelsRig() { SetFatalHandler(nullptr); }

  // Text of screen row y from column x, count cells.
  std::string Text(int x, int y, int count) const { return screen.RowText(y).substr(x - 1, count); }
  std::uint8_t Attr(int x, int y) const { return screen.At(x, y).attr; }
};

// Runs f until the program ends or the key script runs out; the end, if any.
template <typename F>
std::optional<LabelsEnd> RunUntilEnd(F&& f) {
  try {
    f();
  } catch (const LabelsEnd& end) {
    return end;
  } catch (const KeyScriptEnded&) {
  }
  return std::nullopt;
}

}  // namespace zk::test
