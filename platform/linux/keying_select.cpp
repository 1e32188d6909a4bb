// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/keying_select.h"

#include "platform/core/file_names.h"
#include "platform/linux/files.h"
#include "platform/linux/keying_parport.h"
#include "platform/linux/keying_serial.h"

namespace zk {

std::unique_ptr<KeyingDevice> OpenKeyingDevice(const std::string& setting, KeyLine line, std::uint8_t key_up_image,
                                               SysCalls& calls, std::int64_t start_ns, std::string& error) {
  error.clear();
  if (setting.empty() || setting == "none") return nullptr;
  if (setting == "practice" || setting.starts_with("practice:")) {
    const std::string file = setting == "practice" ? practice_default_file : setting.substr(9);
    if (!IsPlainFileName(file)) {
      error = "practice file \"" + file + "\" must be a file name in the current folder";
      return nullptr;
    }
    if (IsProgramFileName(file)) {
      error = file + ": one of the programs' files";
      return nullptr;
    }
    return PracticeKeyingDevice::Open(calls, NameForWriting(file), line, start_ns, error);
  }
  if (line == KeyLine::dtr) return SerialKeyingDevice::Open(calls, setting, error);
  return ParportKeyingDevice::Open(calls, setting, key_up_image, error);
}

}  // namespace zk
