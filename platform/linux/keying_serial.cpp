// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/keying_serial.h"

#include <fcntl.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <utility>

#include "platform/linux/console_devices.h"
#include "platform/linux/keying_safety.h"

namespace zk {

int OpenSerialPort(SysCalls& calls, const std::string& path, std::string& error) {
  // Opening a serial port raises its lines: the console's port and the
  // program's own terminal are never opened.
  if (std::string refused = RefusedKeyingPath(calls, path); !refused.empty()) {
    error = std::move(refused);
    return -1;
  }
  const int fd = calls.Open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = DeviceProblem(path, "cannot open the serial port", errno);
    return -1;
  }
  if (std::string refused = RefusedKeyingDescriptor(calls, fd, path); !refused.empty()) {  // the path changed
    error = std::move(refused);
    calls.Close(fd);
    return -1;
  }
  return fd;
}

std::unique_ptr<SerialKeyingDevice> SerialKeyingDevice::Open(SysCalls& calls, const std::string& path,
                                                             std::string& error) {
  const int fd = OpenSerialPort(calls, path, error);
  if (fd < 0) return nullptr;
  // The kernel raised DTR and RTS inside open(): take them down before anything else.
  int lines = TIOCM_DTR | TIOCM_RTS;
  if (calls.Ioctl(fd, TIOCMBIC, &lines) != 0) {
    error = DeviceProblem(path, "is not a serial port with modem lines", errno);
    calls.Close(fd);
    return nullptr;
  }
  termios attributes{};
  if (calls.GetAttr(fd, &attributes) != 0) {
    error = DeviceProblem(path, "cannot read the serial settings", errno);
    calls.Close(fd);
    return nullptr;
  }
  attributes.c_cflag |= CLOCAL | HUPCL;
  attributes.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
  if (calls.SetAttr(fd, &attributes) != 0) {
    error = DeviceProblem(path, "cannot set the serial settings", errno);
    calls.Close(fd);
    return nullptr;
  }
  return std::unique_ptr<SerialKeyingDevice>(new SerialKeyingDevice(calls, path, fd));
}

SerialKeyingDevice::SerialKeyingDevice(SysCalls& calls, const std::string& path, int fd)
    : KeyingDevice(path), calls_(calls), fd_(fd) {
  safety_slot_ = AddSafetyAction(calls_, SafetyAction::serial_lines_low, fd_);
}

SerialKeyingDevice::~SerialKeyingDevice() {
  RemoveSafetyAction(safety_slot_);
  int lines = TIOCM_DTR | TIOCM_RTS;
  calls_.Ioctl(fd_, TIOCMBIC, &lines);
  calls_.Close(fd_);
}

bool SerialKeyingDevice::ChangeLines(unsigned long request, int lines) {
  if (lines == 0) return true;
  if (calls_.Ioctl(fd_, request, &lines) == 0) return true;
  problem_ = DeviceProblem(name_, "stopped keying", errno);
  return false;
}

bool SerialKeyingDevice::Apply(std::uint8_t image, std::int64_t) {
  const int wanted = ((image & 0x01) ? TIOCM_DTR : 0) | ((image & 0x02) ? TIOCM_RTS : 0);
  const int raise = lines_ < 0 ? wanted : wanted & ~lines_;
  const int lower = lines_ < 0 ? (TIOCM_DTR | TIOCM_RTS) & ~wanted : lines_ & ~wanted;
  if (!ChangeLines(TIOCMBIC, lower) || !ChangeLines(TIOCMBIS, raise)) return false;
  lines_ = wanted;
  return true;
}

}  // namespace zk
