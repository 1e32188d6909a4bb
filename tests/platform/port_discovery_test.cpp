// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/port_discovery.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/scratch_folder.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

// Checks how device paths become numbered COM and LPT ports, and how those paths are found.
// FindPortDevices gathers serial and parallel candidates under a given root, NumberPorts gives
// them numbers and base addresses in list order, and PortNameForRegister goes back from a register
// address to a name. The search runs on a scratch folder, so the machine's own ports play no part.
TEST(PortDiscovery, DevicesAreNumberedWithTheStandardBases) {
  const PortTables t = NumberPorts({{"/dev/ttyS0", "/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyACM0", "/dev/ttyACM1"},
                                    {"/dev/parport0", "/dev/parport1", "/dev/parport2"}});
  EXPECT_EQ(t.com_count, 4);
  EXPECT_EQ(t.com_base[1], 0x3F8);
  EXPECT_EQ(t.com_base[2], 0x2F8);
  EXPECT_EQ(t.com_base[3], 0x3E8);
  EXPECT_EQ(t.com_base[4], 0x2E8);
  EXPECT_EQ(t.com_device[4], "/dev/ttyACM0");
  EXPECT_EQ(t.lpt_count, 2);
  EXPECT_EQ(t.lpt_base[1], 0x378);
  EXPECT_EQ(t.lpt_base[2], 0x278);
  EXPECT_EQ(PortNameForRegister(t, 0x3FC), "COM1");
  EXPECT_EQ(PortNameForRegister(t, 0x2EC), "COM4");
  EXPECT_EQ(PortNameForRegister(t, 0x27A), "LPT2");
  // A name belongs to one register, not to the whole range: base + 4 for a COM (0x2E8 + 4 = 0x2EC)
  // and base + 2 for an LPT (0x278 + 2 = 0x27A). The base itself gives none.
  EXPECT_EQ(PortNameForRegister(t, 0x2E8), "");
  const PortTables none = NumberPorts({});
  EXPECT_EQ(none.com_count + none.lpt_count, 0);
  EXPECT_EQ(PortNameForRegister(none, 2), "");
}

TEST(PortDiscovery, FindsPresentSerialPortsUsbAdaptersAndParallelPorts) {
  testing::ScratchFolder folder;
  const fs::path root = folder.Path();
  // ttyS0 and ttyS10 exist (UART type not 0), ttyS1 is a phantom (type 0).
  for (auto [name, type] : {std::pair{"ttyS0", "4"}, {"ttyS1", "0"}, {"ttyS10", "4"}, {"ttyS2x", "4"}}) {
    fs::create_directories(root / "sys/class/tty" / name);
    std::ofstream(root / "sys/class/tty" / name / "type") << type << "\n";
  }
  fs::create_directories(root / "dev");
  for (const char* dev : {"ttyUSB1", "ttyUSB0", "ttyACM0", "parport0", "ttyS0", "lp0"}) std::ofstream(root / "dev" / dev);
  const PortCandidates c = FindPortDevices(root.string());
  // ttyS10 is listed from its sys entry alone, with no file in dev. ttyS2x is left out for its
  // suffix, and the USB adapters come in number order though created the other way round.
  EXPECT_EQ(c.serial, (std::vector<std::string>{"/dev/ttyS0", "/dev/ttyS10", "/dev/ttyUSB0", "/dev/ttyUSB1",
                                                "/dev/ttyACM0"}));
  EXPECT_EQ(c.parallel, std::vector<std::string>{"/dev/parport0"});
  EXPECT_TRUE(FindPortDevices((root / "nothing").string()).serial.empty());
}

}  // namespace
}  // namespace zk
