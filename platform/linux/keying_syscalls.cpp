// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/keying_syscalls.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/linux/console_devices.h"

namespace zk {
namespace {

class RealCalls : public SysCalls {
 public:
  int Open(const char* path, int flags, mode_t mode) override { return ::open(path, flags, mode); }
  int Close(int fd) override { return ::close(fd); }
  int Ioctl(int fd, unsigned long request, void* arg) override { return ::ioctl(fd, request, arg); }
  int IoctlValue(int fd, unsigned long request, unsigned long value) override { return ::ioctl(fd, request, value); }
  ssize_t Write(int fd, const void* data, size_t size) override { return ::write(fd, data, size); }
  ssize_t Read(int fd, void* data, size_t size) override { return ::read(fd, data, size); }
  int Poll(pollfd* fds, nfds_t count, int timeout_ms) override { return ::poll(fds, count, timeout_ms); }
  ssize_t Pread(int fd, void* data, size_t size, off_t offset) override { return ::pread(fd, data, size, offset); }
  int Ftruncate(int fd, off_t length) override { return ::ftruncate(fd, length); }
  int GetAttr(int fd, termios* attributes) override { return ::tcgetattr(fd, attributes); }
  int SetAttr(int fd, const termios* attributes) override { return ::tcsetattr(fd, TCSANOW, attributes); }
  int Stat(const char* path, struct stat* out) override { return ::stat(path, out); }
  int Fstat(int fd, struct stat* out) override { return ::fstat(fd, out); }
  std::vector<dev_t> ConsoleDevices() override { return ConsoleDeviceNumbers(); }
  std::vector<dev_t> OwnTerminalDevices() override { return OwnTerminalDeviceNumbers(); }
};

}  // namespace

SysCalls& RealSysCalls() {
  static RealCalls calls;
  return calls;
}

}  // namespace zk
