// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/keying_device.h"

#include <cstring>

namespace zk {

std::string DeviceProblem(const std::string& path, const char* what, int error_number) {
  return path + ": " + what + " (" + std::strerror(error_number) + ")";
}

}  // namespace zk
