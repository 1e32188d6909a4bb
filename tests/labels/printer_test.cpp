// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <map>

#include "labels_fixture.h"

namespace zk {
namespace {

// Device paths that exist only in the test; every call is answered from the tables.
class FakePrinterSystem : public PrinterSystem {
 public:
  struct Node {
    PathKind kind = PathKind::char_device;
    int open_errno = 0;   // refuse opening with this errno
    int raw_status = 0xD8;
    int status_errno = 0;  // LPGETSTATUS fails with this errno
    int busy_writes = 0;   // EAGAIN answers before bytes are taken
    int write_errno = 0;
    std::string written;
  };
  std::map<std::string, Node> nodes;
  std::vector<int> open_flags;
  int open_fds = 0;
  int slept_ms = 0;

  PathKind Kind(const std::string& path) override {
    auto it = nodes.find(path);
    return it == nodes.end() ? PathKind::missing : it->second.kind;
  }
  int Open(const std::string& path, int flags) override {
    open_flags.push_back(flags);
    auto it = nodes.find(path);
    if (it == nodes.end()) {
      if (!(flags & O_CREAT)) {
        errno = ENOENT;
        return -1;
      }
      Node file;
      file.kind = PathKind::other;
      it = nodes.emplace(path, file).first;
    }
    if (it->second.open_errno) {
      errno = it->second.open_errno;
      return -1;
    }
    fds_[next_fd_] = &it->second;
    ++open_fds;
    return next_fd_++;
  }
  int Close(int fd) override {
    fds_.erase(fd);
    --open_fds;
    return 0;
  }
  long Write(int fd, const void* data, std::size_t size) override {
    Node& n = *fds_.at(fd);
    if (n.write_errno) {
      errno = n.write_errno;
      return -1;
    }
    if (n.busy_writes != 0) {
      if (n.busy_writes > 0) --n.busy_writes;
      errno = EAGAIN;
      return -1;
    }
    // Takes at most four bytes a call, like a device with a small buffer.
    const std::size_t taken = std::min<std::size_t>(size, 4);
    n.written.append(static_cast<const char*>(data), taken);
    return static_cast<long>(taken);
  }
  int GetStatus(int fd, int& raw) override {
    Node& n = *fds_.at(fd);
    if (n.status_errno) {
      errno = n.status_errno;
      return -1;
    }
    raw = n.raw_status;
    return 0;
  }
  int Sync(int) override { return 0; }
  void SleepMs(int ms) override { slept_ms += ms; }

 private:
  std::map<int, Node*> fds_;
  int next_fd_ = 10;
};

struct PrinterTest : ::testing::Test {
  FakePrinterSystem sys;
  PrinterPaths paths;
  PrinterTest() {
    SetFatalHandler([](int error_number, const std::string& what) { throw FatalErrorThrown(error_number, what); });
  }
  ~PrinterTest() override { SetFatalHandler(nullptr); }
};

TEST_F(PrinterTest, StatusFollowsThePcPrinterService) {
  const struct {
    int raw;
    std::uint8_t status;
  } cases[] = {{0xD8, 0x90}, {0x58, 0x10}, {0x78, 0x30}, {0xD0, 0x98}, {0xDF, 0x90}};
  for (const auto& c : cases) {
    sys.nodes["/dev/lp0"].raw_status = c.raw;
    LinuxPrinterPorts ports(paths, sys);
    EXPECT_EQ(ports.Status(0), c.status) << std::hex << c.raw;
  }
  EXPECT_EQ(sys.open_flags.back() & O_NONBLOCK, O_NONBLOCK);
  EXPECT_EQ(sys.open_fds, 0);
}

TEST_F(PrinterTest, MissingPrinterOpensButIsNotReady) {
  LinuxPrinterPorts ports(paths, sys);
  EXPECT_EQ(ports.PortCount(), 0);
  ports.OpenDevice(0);
  EXPECT_NE(ports.Status(0), printer_status_ready);
  EXPECT_NE(ports.PutByte(0, 0x1B) & printer_status_timeout, 0);
  EXPECT_THROW(ports.WriteText(0, "label"), FatalErrorThrown);
  EXPECT_TRUE(sys.nodes.empty());  // a default device node is never created

  sys.nodes["/dev/lp0"].open_errno = EACCES;
  ports.OpenDevice(0);
  EXPECT_EQ(ports.Status(0), printer_status_io_error);
  EXPECT_EQ(ports.Status(7), printer_status_io_error);
}

TEST_F(PrinterTest, DeviceWithoutStatusRegisterIsReady) {
  sys.nodes["/dev/lp0"].status_errno = ENOTTY;
  sys.nodes["/dev/lp1"].status_errno = EIO;
  LinuxPrinterPorts ports(paths, sys);
  EXPECT_EQ(ports.PortCount(), 2);
  EXPECT_EQ(ports.Status(0), printer_status_ready);
  EXPECT_EQ(ports.Status(1), printer_status_io_error);
}

TEST_F(PrinterTest, BytesReachTheDeviceAndABusyPrinterIsWaitedFor) {
  sys.nodes["/dev/lp1"].busy_writes = 3;
  LinuxPrinterPorts ports(paths, sys);
  EXPECT_EQ(ports.PortCount(), 2);
  EXPECT_EQ(ports.PutByte(1, 0x1B), printer_status_ready);
  ports.WriteText(1, "To radio :      DL1ABC\r\n");
  EXPECT_EQ(sys.nodes["/dev/lp1"].written, "\x1BTo radio :      DL1ABC\r\n");
  EXPECT_EQ(sys.slept_ms, 30);
  EXPECT_EQ(sys.open_fds, 0);
}

TEST_F(PrinterTest, StalledOrFailingPrinterEndsTheWrite) {
  sys.nodes["/dev/lp0"].busy_writes = -1;
  sys.nodes["/dev/lp1"].write_errno = EIO;
  LinuxPrinterPorts ports(paths, sys);
  try {
    ports.WriteText(0, "x");
    FAIL() << "no error";
  } catch (const FatalErrorThrown& e) {
    EXPECT_EQ(e.error_number, ETIMEDOUT);
    EXPECT_NE(std::string(e.what()).find("LPT1 (/dev/lp0)"), std::string::npos);
  }
  EXPECT_GE(sys.slept_ms, LinuxPrinterPorts::stall_limit_ms);
  EXPECT_THROW(ports.WriteText(1, "x"), FatalErrorThrown);
  EXPECT_EQ(ports.PutByte(1, 'x'), printer_status_io_error | printer_status_timeout);
  EXPECT_EQ(sys.open_fds, 0);
}

TEST_F(PrinterTest, UserNamedFileIsCreatedAndAppendedTo) {
  paths.path[1] = "/spool/labels.prn";
  paths.user_named[1] = true;
  LinuxPrinterPorts ports(paths, sys);
  EXPECT_EQ(ports.PortCount(), 2);
  ports.OpenDevice(1);
  EXPECT_EQ(sys.open_flags.back() & (O_CREAT | O_APPEND), O_CREAT | O_APPEND);
  EXPECT_EQ(ports.Status(1), printer_status_ready);
  ports.WriteText(1, "one\r\n");
  ports.WriteText(1, "two\r\n");
  EXPECT_EQ(sys.nodes["/spool/labels.prn"].written, "one\r\ntwo\r\n");
}

TEST_F(PrinterTest, EnvironmentNamesTheDevices) {
  setenv("ZK_PRINTER_LPT1", "/dev/usb/lp0", 1);
  setenv("ZK_PRINTER_LPT2", "", 1);
  const PrinterPaths named = PrinterPathsFromEnvironment();
  unsetenv("ZK_PRINTER_LPT1");
  unsetenv("ZK_PRINTER_LPT2");
  EXPECT_EQ(named.path[0], "/dev/usb/lp0");
  EXPECT_TRUE(named.user_named[0]);
  EXPECT_EQ(named.path[1], "/dev/lp1");
  EXPECT_FALSE(named.user_named[1]);
}

}  // namespace
}  // namespace zk
