// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The printer ports LPT1 and LPT2 as a PC program sees them: DOS devices that
// open even with no printer attached, and the status byte of the PC printer
// service (0x90: not busy, selected, no error). On Linux each port is backed by
// a printer device node (/dev/lp0, /dev/lp1 by default) or by any path the user
// names in the environment variables ZK_PRINTER_LPT1 and ZK_PRINTER_LPT2.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zk {

constexpr int printer_port_count = 2;  // port 0 is LPT1, port 1 is LPT2

constexpr std::uint8_t printer_status_ready = 0x90;
constexpr std::uint8_t printer_status_io_error = 0x08;
constexpr std::uint8_t printer_status_timeout = 0x01;

// The ports as the programs use them; tests put a recording stand-in in place.
class PrinterPorts {
 public:
  virtual ~PrinterPorts() = default;
  // Number of installed ports, 0 to 2, as the PC equipment word counts them.
  virtual int PortCount() = 0;
  // Opens the port's device for writing and closes it again, as a DOS program
  // does with "LPT1"; a port with no printer behind it opens all the same.
  virtual void OpenDevice(int port) = 0;
  virtual std::uint8_t Status(int port) = 0;
  // Prints one byte; returns the status afterwards (timeout bit on failure).
  virtual std::uint8_t PutByte(int port, std::uint8_t byte) = 0;
  // Text written through the DOS device; a failure ends the program.
  virtual void WriteText(int port, std::string_view bytes) = 0;
};

// The PC printer-service status for a raw Linux printer status register.
constexpr std::uint8_t PcPrinterStatus(int raw) { return static_cast<std::uint8_t>((raw & 0xF8) ^ 0x48); }

// What stands behind a path.
enum class PathKind { missing, char_device, other };

// The system calls of the Linux ports, replaceable in tests.
class PrinterSystem {
 public:
  virtual ~PrinterSystem() = default;
  virtual PathKind Kind(const std::string& path);
  // Returns a descriptor or -1 with errno set.
  virtual int Open(const std::string& path, int flags);
  virtual int Close(int fd);
  virtual long Write(int fd, const void* data, std::size_t size);
  // LPGETSTATUS: 0 and the raw status register, or -1 with errno set.
  virtual int GetStatus(int fd, int& raw);
  virtual int Sync(int fd);
  virtual void SleepMs(int ms);
};

struct PrinterPaths {
  std::array<std::string, printer_port_count> path{"/dev/lp0", "/dev/lp1"};
  std::array<bool, printer_port_count> user_named{false, false};
};

// Default paths, replaced by ZK_PRINTER_LPT1 / ZK_PRINTER_LPT2 when set and not empty.
PrinterPaths PrinterPathsFromEnvironment();

class LinuxPrinterPorts : public PrinterPorts {
 public:
  // A printer that takes no byte for this long fails the write.
  static constexpr int stall_limit_ms = 30000;

  LinuxPrinterPorts(PrinterPaths paths, PrinterSystem& system) : paths_(std::move(paths)), system_(system) {}
  int PortCount() override;
  void OpenDevice(int port) override;
  std::uint8_t Status(int port) override;
  std::uint8_t PutByte(int port, std::uint8_t byte) override;
  void WriteText(int port, std::string_view bytes) override;

 private:
  int OpenPort(int port);  // -1 with errno set when it cannot be opened
  bool WriteAllBytes(int fd, std::string_view bytes);

  PrinterPaths paths_;
  PrinterSystem& system_;
};

}  // namespace zk
