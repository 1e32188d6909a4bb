// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A parallel port's control lines (STROBE, AUTO FEED, INIT, SELECT IN: bits 0
// to 3 of the control register image) through the kernel's ppdev driver.
#include <memory>
#include <string>

#include "platform/linux/keying_device.h"
#include "platform/linux/keying_syscalls.h"

namespace zk {

class ParportKeyingDevice : public KeyingDevice {
 public:
  // Claims the port and writes the key-up image (SELECT IN bit set) at once.
  // Closing does not reset the lines, so the key-up image is also kept for
  // the crash path. Null with the reason in error when the port cannot be used.
  static std::unique_ptr<ParportKeyingDevice> Open(SysCalls& calls, const std::string& path, std::uint8_t key_up_image,
                                                   std::string& error);
  ~ParportKeyingDevice() override;

  bool Apply(std::uint8_t image, std::int64_t at_ns) override;

 private:
  ParportKeyingDevice(SysCalls& calls, const std::string& path, int fd, std::uint8_t key_up_image);

  SysCalls& calls_;
  int fd_;
  std::uint8_t key_up_image_;
  int safety_slot_ = -1;
};

}  // namespace zk
