// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Chooses the sidetone output from a setting:
//   "" or "auto"      the console, else the PC-speaker device, else the sound card, else none
//   "console[:PATH]"  the console tone of PATH (default /dev/tty)
//   "pcspkr[:PATH]"   the PC-speaker input device
//   "alsa[:DEVICE]"   the sound card (ALSA device, default "default")
//   "none"            no sidetone
// An automatic choice falls back quietly; a named output that fails gives a
// message and no sidetone.
#include <memory>
#include <string>

#include "platform/linux/keying_syscalls.h"
#include "platform/linux/sidetone_output.h"

namespace zk {

inline constexpr const char* pcspkr_default_path = "/dev/input/by-path/platform-pcspkr-event-spkr";

std::unique_ptr<ToneOutput> OpenToneOutput(const std::string& setting, SysCalls& calls, std::string& message);

}  // namespace zk
