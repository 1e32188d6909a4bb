// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/console_devices.h"

#include <sys/sysmacros.h>

#include <algorithm>
#include <fstream>

namespace zk {
namespace {

constexpr unsigned console_major = 5, console_minor = 1;  // /dev/console on every Linux system

void AddUnique(std::vector<dev_t>& devices, dev_t device) {
  if (std::find(devices.begin(), devices.end(), device) == devices.end()) devices.push_back(device);
}

}  // namespace

std::vector<dev_t> ConsoleDeviceNumbers(const std::string& root) {
  std::vector<dev_t> devices{makedev(console_major, console_minor)};
  struct stat st {};
  if (::stat((root + "/dev/console").c_str(), &st) == 0 && S_ISCHR(st.st_mode)) AddUnique(devices, st.st_rdev);
  // "tty0 ttyS0": names of /sys/class/tty, each with its "major:minor" in dev.
  std::ifstream active(root + "/sys/class/tty/console/active");
  std::string name;
  while (active >> name) {
    std::ifstream dev_file(root + "/sys/class/tty/" + name + "/dev");
    unsigned major = 0, minor = 0;
    char colon = 0;
    if (dev_file >> major >> colon >> minor && colon == ':') AddUnique(devices, makedev(major, minor));
  }
  return devices;
}

bool IsConsoleDevice(const struct stat& st, const std::vector<dev_t>& consoles) {
  return S_ISCHR(st.st_mode) && std::find(consoles.begin(), consoles.end(), st.st_rdev) != consoles.end();
}

bool PathIsConsole(SysCalls& calls, const std::string& path) {
  struct stat st {};
  return calls.Stat(path.c_str(), &st) == 0 && IsConsoleDevice(st, calls.ConsoleDevices());
}

bool DescriptorIsConsole(SysCalls& calls, int fd) {
  struct stat st {};
  return calls.Fstat(fd, &st) == 0 && IsConsoleDevice(st, calls.ConsoleDevices());
}

std::string ConsoleRefusal(const std::string& path) { return path + ": is the system console, not used for keying"; }

}  // namespace zk
