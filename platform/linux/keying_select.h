// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opens the device behind a COM or LPT port from its setting:
//   a device path  a serial port (COM) or a ppdev parallel port (LPT)
//   "practice" or "practice:FILE"  the practice device writing FILE
//                  (default PRACTICE.TXT) in the current folder
//   "winkeyer:PATH"  a Winkeyer on the serial port PATH (COM ports only): it
//                  keys from text, so it has no lines (keying_winkeyer.h)
//   "" or "none"   no device: the port keys nothing
#include <memory>
#include <string>

#include "platform/linux/keying_device.h"
#include "platform/linux/keying_practice.h"
#include "platform/linux/keying_syscalls.h"
#include "platform/linux/keying_winkeyer.h"

namespace zk {

inline constexpr const char* practice_default_file = "PRACTICE.TXT";

// Null with an empty error for no device, null with the reason when the
// device cannot be used (a Winkeyer is no line device: see OpenWinkeyer).
std::unique_ptr<KeyingDevice> OpenKeyingDevice(const std::string& setting, KeyLine line, std::uint8_t key_up_image,
                                               SysCalls& calls, std::int64_t start_ns, std::string& error);

bool IsWinkeyerSetting(const std::string& setting);
// The Winkeyer of a "winkeyer:PATH" setting in host mode; null with the reason in error.
std::unique_ptr<WinkeyerDevice> OpenWinkeyer(const std::string& setting, SysCalls& calls, std::string& error);

}  // namespace zk
