#include "platform/linux/keying_syscalls.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace zk {
namespace {

class RealCalls : public SysCalls {
 public:
  int Open(const char* path, int flags, mode_t mode) override { return ::open(path, flags, mode); }
  int Close(int fd) override { return ::close(fd); }
  int Ioctl(int fd, unsigned long request, void* arg) override { return ::ioctl(fd, request, arg); }
  int IoctlValue(int fd, unsigned long request, unsigned long value) override { return ::ioctl(fd, request, value); }
  ssize_t Write(int fd, const void* data, size_t size) override { return ::write(fd, data, size); }
  int GetAttr(int fd, termios* attributes) override { return ::tcgetattr(fd, attributes); }
  int SetAttr(int fd, const termios* attributes) override { return ::tcsetattr(fd, TCSANOW, attributes); }

  // The kernel lists the consoles in /sys/class/tty/console/active ("tty0 ttyS0").
  bool IsSystemConsole(const char* path) override {
    char resolved[PATH_MAX];
    if (::realpath(path, resolved) == nullptr) return false;
    const std::string name = std::string(resolved).substr(std::string(resolved).rfind('/') + 1);
    std::ifstream active("/sys/class/tty/console/active");
    std::string console;
    while (active >> console)
      if (console == name) return true;
    return false;
  }
};

}  // namespace

SysCalls& RealSysCalls() {
  static RealCalls calls;
  return calls;
}

}  // namespace zk
