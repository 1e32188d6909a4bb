// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/keying_parport.h"

#include <fcntl.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <utility>

#include "platform/linux/console_devices.h"
#include "platform/linux/keying_safety.h"

namespace zk {
namespace {

constexpr std::uint8_t control_lines = 0x0F;  // the writable bits of the control register
constexpr std::uint8_t select_in = 0x08;

}  // namespace

std::unique_ptr<ParportKeyingDevice> ParportKeyingDevice::Open(SysCalls& calls, const std::string& path,
                                                               std::uint8_t key_up_image, std::string& error) {
  // A console or the program's own terminal named here by mistake is not
  // opened either: opening a serial line would raise its lines.
  if (std::string refused = RefusedKeyingPath(calls, path); !refused.empty()) {
    error = std::move(refused);
    return nullptr;
  }
  const int fd = calls.Open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    error = DeviceProblem(path, "cannot open the parallel port", errno);
    return nullptr;
  }
  if (std::string refused = RefusedKeyingDescriptor(calls, fd, path); !refused.empty()) {
    error = std::move(refused);
    calls.Close(fd);
    return nullptr;
  }
  calls.Ioctl(fd, PPEXCL, nullptr);  // optional: another driver may share the port
  if (calls.Ioctl(fd, PPCLAIM, nullptr) != 0) {
    error = DeviceProblem(path, "cannot claim the parallel port", errno);
    calls.Close(fd);
    return nullptr;
  }
  const std::uint8_t up = static_cast<std::uint8_t>((key_up_image | select_in) & control_lines);
  unsigned char control = up;
  if (calls.Ioctl(fd, PPWCONTROL, &control) != 0) {
    error = DeviceProblem(path, "cannot write the control lines", errno);
    calls.Ioctl(fd, PPRELEASE, nullptr);
    calls.Close(fd);
    return nullptr;
  }
  return std::unique_ptr<ParportKeyingDevice>(new ParportKeyingDevice(calls, path, fd, up));
}

ParportKeyingDevice::ParportKeyingDevice(SysCalls& calls, const std::string& path, int fd,
                                         std::uint8_t key_up_image)
    : KeyingDevice(path), calls_(calls), fd_(fd), key_up_image_(key_up_image) {
  safety_slot_ = AddSafetyAction(calls_, SafetyAction::parport_control, fd_, key_up_image_);
}

ParportKeyingDevice::~ParportKeyingDevice() {
  RemoveSafetyAction(safety_slot_);
  unsigned char control = key_up_image_;
  calls_.Ioctl(fd_, PPWCONTROL, &control);
  calls_.Ioctl(fd_, PPRELEASE, nullptr);
  calls_.Close(fd_);
}

bool ParportKeyingDevice::Apply(std::uint8_t image, std::int64_t) {
  unsigned char control = image & control_lines;
  if (calls_.Ioctl(fd_, PPWCONTROL, &control) != 0) {
    problem_ = DeviceProblem(name_, "stopped keying", errno);
    return false;
  }
  // What a crash leaves behind: these lines with the key up.
  key_up_image_ = static_cast<std::uint8_t>(control | select_in);
  SetSafetyValue(safety_slot_, key_up_image_);
  return true;
}

}  // namespace zk
