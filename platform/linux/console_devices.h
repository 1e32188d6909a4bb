// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The machine's console, told by device number rather than by name, so that
// /dev/console, a link or a mknod alias of the console's serial port is known
// for what it is. Keying devices refuse every one of them.
#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/linux/keying_syscalls.h"

namespace zk {

// /dev/console itself (5:1, and the device the file there stands for) and
// every console the kernel lists in /sys/class/tty/console/active, from its
// /sys/class/tty/NAME/dev. `root` prefixes /dev and /sys (empty for the
// machine, a scratch folder in tests).
std::vector<dev_t> ConsoleDeviceNumbers(const std::string& root = "");

bool IsConsoleDevice(const struct stat& st, const std::vector<dev_t>& consoles);

// Before a device is opened: true when the path leads to a console device.
bool PathIsConsole(SysCalls& calls, const std::string& path);
// After it was opened: true when the descriptor is a console device (the
// path may have been changed in between).
bool DescriptorIsConsole(SysCalls& calls, int fd);
// What a keying device says when its path is a console.
std::string ConsoleRefusal(const std::string& path);

}  // namespace zk
