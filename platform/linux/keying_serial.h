// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A serial port's DTR and RTS lines following a UART modem control register
// image (bit 0 DTR, bit 1 RTS; OUT2 has no line and stays in the image).
#include <memory>
#include <string>

#include "platform/linux/keying_device.h"
#include "platform/linux/keying_syscalls.h"

namespace zk {

// Opens a serial port for reading and writing without waiting on it and
// without making it the program's terminal; the console is refused before
// and after the open. The descriptor, or -1 with the reason in error.
int OpenSerialPort(SysCalls& calls, const std::string& path, std::string& error);

class SerialKeyingDevice : public KeyingDevice {
 public:
  // Opens the port with DTR and RTS low at once, modem control lines ignored
  // (CLOCAL), no hardware flow control and hang-up on the last close (HUPCL),
  // so that the kernel drops the lines when the program ends in any way.
  // Null with the reason in error when the device is missing, refused or no serial port.
  static std::unique_ptr<SerialKeyingDevice> Open(SysCalls& calls, const std::string& path, std::string& error);
  ~SerialKeyingDevice() override;

  bool Apply(std::uint8_t image, std::int64_t at_ns) override;
  void Forget() override { lines_ = -1; }

 private:
  SerialKeyingDevice(SysCalls& calls, const std::string& path, int fd);
  bool ChangeLines(unsigned long request, int lines);

  SysCalls& calls_;
  int fd_;
  int lines_ = 0;  // TIOCM_DTR / TIOCM_RTS as last set, -1 when not known
  int safety_slot_ = -1;
};

}  // namespace zk
