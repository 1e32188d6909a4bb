// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/console_devices.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include <filesystem>
#include <fstream>

namespace zk {
namespace {

namespace fs = std::filesystem;

TEST(ConsoleDevices, AreDevConsoleAndEveryActiveConsoleByNumber) {
  std::string templ = (fs::temp_directory_path() / "zk_console_XXXXXX").string();
  ASSERT_NE(::mkdtemp(templ.data()), nullptr);
  const fs::path root = templ;
  const auto write = [&](const std::string& file, const std::string& text) {
    fs::create_directories((root / file).parent_path());
    std::ofstream(root / file) << text;
  };
  // netcon0 has no tty of its own; ttyS0 and tty0 do.
  write("sys/class/tty/console/active", "netcon0 tty0 ttyS0\n");
  write("sys/class/tty/tty0/dev", "4:0\n");
  write("sys/class/tty/ttyS0/dev", "4:64\n");
  write("sys/class/tty/ttyS1/dev", "4:65\n");
  EXPECT_EQ(ConsoleDeviceNumbers(root.string()), (std::vector<dev_t>{makedev(5, 1), makedev(4, 0), makedev(4, 64)}));
  // Without the kernel's list only /dev/console itself is known.
  EXPECT_EQ(ConsoleDeviceNumbers((root / "nothing").string()), std::vector<dev_t>{makedev(5, 1)});
  fs::remove_all(root);
}

TEST(ConsoleDevices, OnlyCharacterDevicesOfTheListCount) {
  const std::vector<dev_t> consoles{makedev(5, 1), makedev(4, 64)};
  struct stat port {};
  port.st_mode = S_IFCHR | 0600;
  port.st_rdev = makedev(4, 64);
  EXPECT_TRUE(IsConsoleDevice(port, consoles));
  port.st_rdev = makedev(4, 65);
  EXPECT_FALSE(IsConsoleDevice(port, consoles));
  struct stat file {};  // a block device or file with the same numbers is no console
  file.st_mode = S_IFBLK | 0600;
  file.st_rdev = makedev(4, 64);
  EXPECT_FALSE(IsConsoleDevice(file, consoles));
}

// The terminal on standard input (a pseudo-terminal here) and /dev/tty,
// which always stands for the program's own terminal.
TEST(OwnTerminal, IsTheTerminalOfTheStandardDescriptorsAndDevTty) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  struct stat st {};
  ASSERT_EQ(::fstat(terminal, &st), 0);
  const int saved_input = ::dup(STDIN_FILENO);
  ::dup2(terminal, STDIN_FILENO);
  const std::vector<dev_t> own = OwnTerminalDeviceNumbers();
  ::dup2(saved_input, STDIN_FILENO);
  ::close(saved_input);
  ::close(terminal);
  ::close(master);
  EXPECT_EQ(own.front(), makedev(5, 0));
  EXPECT_NE(std::find(own.begin(), own.end(), st.st_rdev), own.end());
}

}  // namespace
}  // namespace zk
