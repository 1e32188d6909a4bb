// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A keying device without hardware: it keys nothing and writes every key-down
// and key-up with its time to a text file, one line each:
//   12.345678 DOWN
// (seconds since the device was opened, then DOWN or UP), so that what was
// sent can be read back. The file's first line marks it as a practice file:
// only such a file is ever replaced by the next run.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/linux/keying_device.h"
#include "platform/linux/keying_syscalls.h"

namespace zk {

enum class KeyLine : std::uint8_t {
  dtr,        // COM: bit 0 set is key down
  select_in,  // LPT: bit 3 cleared is key down
};

bool KeyDownIn(KeyLine line, std::uint8_t image);

inline constexpr std::string_view practice_file_first_line =
    "# zkv-logger practice keying: seconds since the port opened, then DOWN or UP\n";

// One line of the file for a time in microseconds; returns its length.
// Safe in a signal handler (no library formatting, no memory taken).
using PracticeLine = std::array<char, 32>;
std::size_t FormatPracticeLine(std::int64_t us, bool down, PracticeLine& out);

class PracticeKeyingDevice : public KeyingDevice {
 public:
  // Creates the file, or empties one that is a practice file; start_ns is
  // the time that counts as 0. Any other file is left as it is: null then,
  // with the reason in error.
  static std::unique_ptr<PracticeKeyingDevice> Open(SysCalls& calls, const std::string& file_name, KeyLine line,
                                                    std::int64_t start_ns, std::string& error);
  ~PracticeKeyingDevice() override;

  bool Apply(std::uint8_t image, std::int64_t at_ns) override;

 private:
  PracticeKeyingDevice(SysCalls& calls, const std::string& file_name, int fd, KeyLine line, std::int64_t start_ns);

  SysCalls& calls_;
  int fd_;
  KeyLine line_;
  std::int64_t start_ns_;
  int down_ = -1;  // the key as last written, -1 before the first
  // A crash or a fatal end writes the key-up line while the key is down.
  int safety_slot_ = -1;
};

}  // namespace zk
