// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/keying_practice.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/linux/keying_safety.h"

namespace zk {

bool KeyDownIn(KeyLine line, std::uint8_t image) {
  return line == KeyLine::dtr ? (image & 0x01) != 0 : (image & 0x08) == 0;
}

std::size_t FormatPracticeLine(std::int64_t us, bool down, PracticeLine& out) {
  if (us < 0) us = 0;
  char digits[24];
  std::size_t n = 0;
  std::int64_t seconds = us / 1000000;
  do {
    digits[n++] = static_cast<char>('0' + seconds % 10);
    seconds /= 10;
  } while (seconds > 0);
  std::size_t length = 0;
  while (n > 0) out[length++] = digits[--n];
  out[length++] = '.';
  std::int64_t fraction = us % 1000000;
  for (std::size_t i = 6; i > 0; --i) {
    out[length + i - 1] = static_cast<char>('0' + fraction % 10);
    fraction /= 10;
  }
  length += 6;
  for (char c : std::string_view(down ? " DOWN\n" : " UP\n")) out[length++] = c;
  return length;
}

namespace {

// Why the open file may not become the practice file; empty when it may.
std::string Refusal(SysCalls& calls, int fd) {
  struct stat st {};
  if (calls.Fstat(fd, &st) != 0) return std::string("cannot read the file (") + std::strerror(errno) + ")";
  if (!S_ISREG(st.st_mode)) return "not a regular file";
  if (st.st_size == 0) return "";
  std::string start(practice_file_first_line.size(), '\0');
  const ssize_t n = calls.Pread(fd, start.data(), start.size(), 0);
  if (n != static_cast<ssize_t>(start.size()) || start != practice_file_first_line)
    return "not a practice file, left as it is";
  return "";
}

}  // namespace

std::unique_ptr<PracticeKeyingDevice> PracticeKeyingDevice::Open(SysCalls& calls, const std::string& file_name,
                                                                 KeyLine line, std::int64_t start_ns,
                                                                 std::string& error) {
  // Never through a link, never waiting on a FIFO; emptied only once it is
  // known to be a practice file of an earlier run.
  const int fd =
      calls.Open(file_name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = file_name + (errno == ELOOP ? std::string(": a link, not followed")
                                        : ": cannot create the practice keying file (" + std::string(std::strerror(errno)) + ")");
    return nullptr;
  }
  std::string refusal = Refusal(calls, fd);
  if (refusal.empty() && (calls.Ftruncate(fd, 0) != 0 ||
                          calls.Write(fd, practice_file_first_line.data(), practice_file_first_line.size()) !=
                              static_cast<ssize_t>(practice_file_first_line.size())))
    refusal = std::string("cannot write the practice keying file (") + std::strerror(errno) + ")";
  if (!refusal.empty()) {
    calls.Close(fd);
    error = file_name + ": " + refusal;
    return nullptr;
  }
  return std::unique_ptr<PracticeKeyingDevice>(new PracticeKeyingDevice(calls, file_name, fd, line, start_ns));
}

PracticeKeyingDevice::PracticeKeyingDevice(SysCalls& calls, const std::string& file_name, int fd, KeyLine line,
                                           std::int64_t start_ns)
    : KeyingDevice(file_name), calls_(calls), fd_(fd), line_(line), start_ns_(start_ns) {
  safety_slot_ = AddSafetyAction(calls_, SafetyAction::practice_key_up, fd_, 0, start_ns_);
}

PracticeKeyingDevice::~PracticeKeyingDevice() {
  RemoveSafetyAction(safety_slot_);
  calls_.Close(fd_);
}

bool PracticeKeyingDevice::Apply(std::uint8_t image, std::int64_t at_ns) {
  const int down = KeyDownIn(line_, image) ? 1 : 0;
  if (down == down_) return true;
  // The key-up line of a fatal end may have been written already.
  const bool already_up = !down && down_ == 1 && safety_slot_ >= 0 && SafetyValue(safety_slot_) == 0;
  if (down) SetSafetyValue(safety_slot_, 1);  // before the line, so a crash after it keys up
  if (!already_up) {
    const std::int64_t us = at_ns > start_ns_ ? (at_ns - start_ns_) / 1000 : 0;
    PracticeLine line;
    const std::size_t n = FormatPracticeLine(us, down != 0, line);
    if (calls_.Write(fd_, line.data(), n) != static_cast<ssize_t>(n)) {
      problem_ = name_ + ": cannot write the practice keying file (" + std::strerror(errno) + ")";
      return false;
    }
  }
  if (!down) SetSafetyValue(safety_slot_, 0);
  down_ = down;
  return true;
}

}  // namespace zk
