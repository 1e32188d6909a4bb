// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/keying_select.h"

#include "platform/core/file_names.h"
#include "platform/linux/files.h"
#include "platform/linux/keying_parport.h"
#include "platform/linux/keying_serial.h"

namespace zk {
namespace {

constexpr std::string_view winkeyer_prefix = "winkeyer:";

}  // namespace

bool IsWinkeyerSetting(const std::string& setting) { return setting.starts_with(winkeyer_prefix); }

std::unique_ptr<WinkeyerDevice> OpenWinkeyer(const std::string& setting, SysCalls& calls, std::string& error) {
  error.clear();
  const std::string path = setting.substr(winkeyer_prefix.size());
  if (path.empty()) {
    error = setting + " names no serial port";
    return nullptr;
  }
  return WinkeyerDevice::Open(calls, path, error);
}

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
  if (IsWinkeyerSetting(setting)) {
    error = setting + (line == KeyLine::dtr ? ": a Winkeyer has no keying line" : ": a Winkeyer keys through a COM port only");
    return nullptr;
  }
  if (line == KeyLine::dtr) return SerialKeyingDevice::Open(calls, setting, error);
  return ParportKeyingDevice::Open(calls, setting, key_up_image, error);
}

}  // namespace zk
