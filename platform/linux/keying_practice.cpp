#include "platform/linux/keying_practice.h"

#include <fcntl.h>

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

std::unique_ptr<PracticeKeyingDevice> PracticeKeyingDevice::Open(SysCalls& calls, const std::string& file_name,
                                                                 KeyLine line, std::int64_t start_ns,
                                                                 std::string& error) {
  const int fd = calls.Open(file_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = file_name + ": cannot create the practice keying file (" + std::strerror(errno) + ")";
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
