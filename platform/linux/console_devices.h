// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The machine's console and the program's own terminal, told by device
// number rather than by name, so that /dev/console, /dev/tty, a link or a
// mknod alias of the console's serial port or of the terminal is known for
// what it is. Keying devices refuse every one of them: opening a serial line
// for keying drops its DTR and RTS, which hangs up a serial terminal.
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

// The terminal behind standard input, output and error, and /dev/tty (5:0),
// which always stands for it.
std::vector<dev_t> OwnTerminalDeviceNumbers();

bool IsConsoleDevice(const struct stat& st, const std::vector<dev_t>& consoles);

// Before a device is opened: why the path may not be used for keying (it
// leads to a console or to the program's own terminal); empty when it may.
std::string RefusedKeyingPath(SysCalls& calls, const std::string& path);
// After it was opened: the same for the descriptor (the path may have been
// changed in between).
std::string RefusedKeyingDescriptor(SysCalls& calls, int fd, const std::string& path);

}  // namespace zk
