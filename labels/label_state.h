// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The label printer's state for the whole run, and the services its
// operations work with (screen, keys, clock, pop-ups, printer ports, beeper).
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/popups.h"
#include "logger/log/qso_record.h"
#include "platform/core/console.h"
#include "platform/core/short_text.h"
#include "platform/linux/printer.h"

namespace zk {

constexpr std::string_view labels_version = "1.0";

// Label sizes, in the order of the size list.
constexpr std::uint8_t size_a = 0;  // 1 x 3.5 inches
constexpr std::uint8_t size_b = 1;  // 1.5 x 3.5
constexpr std::uint8_t size_c = 2;  // 1 x 4
constexpr std::uint8_t size_d = 3;  // 1.5 x 4
constexpr std::uint8_t size_e = 4;  // 2 x 4
constexpr std::uint8_t size_f = 5;  // user defined rows

constexpr std::uint8_t font_standard = 0;
constexpr std::uint8_t font_condensed = 1;  // any other value counts as standard

constexpr std::uint8_t target_printer = 0;
constexpr std::uint8_t target_file = 1;

constexpr int min_user_rows = 5;
constexpr int max_user_rows = 20;

// Printer control bytes sent in front of every label: reset, then the pitch.
inline const std::string condensed_init = "\x1B\x40\x0F";
inline const std::string standard_init = "\x1B\x40\x12";

// The attribute in force when the program started; every way out restores it.
constexpr std::uint8_t start_attr = 0x07;

// The print mark kept in a contact's mult field while the log is loaded.
constexpr std::string_view print_mark = "-";

struct OperatorInfo {
  ShortText<16> call;
  ShortText<16> rig;
  ShortText<16> antenna;
  ShortText<8> name;
};

// Base names of .USR or .LOG files found in the current folder.
constexpr int name_table_size = 22;
struct NameTable {
  std::array<ShortText<8>, name_table_size> names;
  int last = -1;  // index of the last name, -1 when empty
};

struct LabelState {
  // The loaded log in file order; contact k (1-based) is contacts[k - 1].
  std::vector<QsoRecord> contacts;
  int contact_count = 0;
  int current = 0;
  int list_row = 1;

  std::uint8_t label_size = size_a;
  int user_rows = 8;
  std::uint8_t font = font_standard;
  std::uint8_t target = target_file;
  ShortText<4> printer_device{"LPT1"};
  int printer_port = 0;
  int port_count = 0;
  ShortText<4> printer_init{condensed_init};

  std::uint8_t last_port_choice = 0;
  std::uint8_t last_operator_choice = 0;
  std::uint8_t last_log_choice = 0;

  ShortText<16> search_text;
  OperatorInfo operator_info;  // the operator's data printed on labels
  ShortText<12> operator_file_name;
  ShortText<12> qsl_file_name;
  ShortText<12> log_file_name;
  NameTable operator_files;
  NameTable log_files;
  bool printer_error = false;

  QsoRecord& Contact(int k) { return contacts[static_cast<std::size_t>(k - 1)]; }
  const QsoRecord& Contact(int k) const { return contacts[static_cast<std::size_t>(k - 1)]; }
};

// What the operations need from the outside world.
struct LabelIo {
  Console console;
  PopupStack& popups;
  PrinterPorts& printers;
  // Sounds the speaker at hz for ms milliseconds and returns after that time.
  std::function<void(int hz, int ms)> beep;

  CellScreen& Screen() { return console.screen; }
  Keyboard& Keys() { return console.keyboard; }
};

// Cursor shapes of the label printer.
inline void CursorLow(CellScreen& screen) { screen.SetCursorShape(0x1E, 0x1F); }
inline void CursorFull(CellScreen& screen) { screen.SetCursorShape(0x00, 0x1F); }

}  // namespace zk
