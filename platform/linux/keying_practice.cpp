#include "platform/linux/keying_practice.h"

#include <fcntl.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace zk {

bool KeyDownIn(KeyLine line, std::uint8_t image) {
  return line == KeyLine::dtr ? (image & 0x01) != 0 : (image & 0x08) == 0;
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
    : KeyingDevice(file_name), calls_(calls), fd_(fd), line_(line), start_ns_(start_ns) {}

PracticeKeyingDevice::~PracticeKeyingDevice() { calls_.Close(fd_); }

bool PracticeKeyingDevice::Apply(std::uint8_t image, std::int64_t at_ns) {
  const int down = KeyDownIn(line_, image) ? 1 : 0;
  if (down == down_) return true;
  const std::int64_t us = at_ns > start_ns_ ? (at_ns - start_ns_) / 1000 : 0;
  char line[64];
  const int n = std::snprintf(line, sizeof line, "%" PRId64 ".%06" PRId64 " %s\n", us / 1000000, us % 1000000,
                              down ? "DOWN" : "UP");
  if (calls_.Write(fd_, line, static_cast<size_t>(n)) != n) {
    problem_ = name_ + ": cannot write the practice keying file (" + std::strerror(errno) + ")";
    return false;
  }
  down_ = down;
  return true;
}

}  // namespace zk
