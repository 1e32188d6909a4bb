// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/console_devices.h"

#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

namespace zk {
namespace {

constexpr unsigned console_major = 5, console_minor = 1;  // /dev/console on every Linux system
constexpr unsigned own_terminal_major = 5, own_terminal_minor = 0;  // /dev/tty

void AddUnique(std::vector<dev_t>& devices, dev_t device) {
  if (std::find(devices.begin(), devices.end(), device) == devices.end()) devices.push_back(device);
}

bool Listed(const struct stat& st, const std::vector<dev_t>& devices) {
  return S_ISCHR(st.st_mode) && std::find(devices.begin(), devices.end(), st.st_rdev) != devices.end();
}

std::string Refusal(SysCalls& calls, const struct stat& st, const std::string& path) {
  if (Listed(st, calls.ConsoleDevices())) return path + ": is the system console, not used for keying";
  if (Listed(st, calls.OwnTerminalDevices())) return path + ": is the program's own terminal";
  return "";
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

bool IsConsoleDevice(const struct stat& st, const std::vector<dev_t>& consoles) { return Listed(st, consoles); }

std::vector<dev_t> OwnTerminalDeviceNumbers() {
  std::vector<dev_t> devices{makedev(own_terminal_major, own_terminal_minor)};
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    struct stat st {};
    if (::isatty(fd) && ::fstat(fd, &st) == 0 && S_ISCHR(st.st_mode)) AddUnique(devices, st.st_rdev);
  }
  return devices;
}

std::string RefusedKeyingPath(SysCalls& calls, const std::string& path) {
  struct stat st {};
  if (calls.Stat(path.c_str(), &st) != 0) return "";
  return Refusal(calls, st, path);
}

std::string RefusedKeyingDescriptor(SysCalls& calls, int fd, const std::string& path) {
  struct stat st {};
  if (calls.Fstat(fd, &st) != 0) return "";
  return Refusal(calls, st, path);
}

}  // namespace zk
