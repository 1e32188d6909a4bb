// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opens the device behind a COM or LPT port from its setting:
//   a device path  a serial port (COM) or a ppdev parallel port (LPT)
//   "practice" or "practice:FILE"  the practice device writing FILE
//                  (default PRACTICE.TXT) in the current folder
//   "" or "none"   no device: the port keys nothing
#include <memory>
#include <string>

#include "platform/linux/keying_device.h"
#include "platform/linux/keying_practice.h"
#include "platform/linux/keying_syscalls.h"

namespace zk {

inline constexpr const char* practice_default_file = "PRACTICE.TXT";

// Null with an empty error for no device, null with the reason when the device cannot be used.
std::unique_ptr<KeyingDevice> OpenKeyingDevice(const std::string& setting, KeyLine line, std::uint8_t key_up_image,
                                               SysCalls& calls, std::int64_t start_ns, std::string& error);

}  // namespace zk
