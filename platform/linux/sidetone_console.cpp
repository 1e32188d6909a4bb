// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/sidetone_console.h"

#include <fcntl.h>
#include <linux/input.h>
#include <linux/kd.h>

#include <cerrno>
#include <cstring>

#include "platform/linux/keying_safety.h"

namespace zk {
namespace {

std::string Reason(const std::string& path, const char* what, int error_number) {
  return path + ": " + what + " (" + std::strerror(error_number) + ")";
}

}  // namespace

std::unique_ptr<ConsoleToneOutput> ConsoleToneOutput::Open(SysCalls& calls, const std::string& path,
                                                           std::string& error) {
  const int fd = calls.Open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = Reason(path, "cannot open the console", errno);
    return nullptr;
  }
  if (calls.IoctlValue(fd, KIOCSOUND, 0) != 0) {
    error = Reason(path, "gives no console tone", errno);
    calls.Close(fd);
    return nullptr;
  }
  return std::unique_ptr<ConsoleToneOutput>(new ConsoleToneOutput(calls, path, fd));
}

ConsoleToneOutput::ConsoleToneOutput(SysCalls& calls, const std::string& path, int fd)
    : ToneOutput("console " + path), calls_(calls), fd_(fd) {
  safety_slot_ = AddSafetyAction(calls_, SafetyAction::console_tone_off, fd_);
}

ConsoleToneOutput::~ConsoleToneOutput() {
  RemoveSafetyAction(safety_slot_);
  calls_.IoctlValue(fd_, KIOCSOUND, 0);
  calls_.Close(fd_);
}

bool ConsoleToneOutput::SetTone(std::uint16_t divisor, std::int64_t) {
  if (calls_.IoctlValue(fd_, KIOCSOUND, divisor) == 0) return true;
  problem_ = Reason(name_, "stopped sounding", errno);
  return false;
}

bool ConsoleToneOutput::Beep(std::uint16_t divisor, int ms, std::int64_t) {
  const unsigned long tone = (static_cast<unsigned long>(ms) << 16) | divisor;
  if (calls_.IoctlValue(fd_, KDMKTONE, tone) == 0) return true;
  problem_ = Reason(name_, "stopped sounding", errno);
  return false;
}

std::unique_ptr<PcSpeakerToneOutput> PcSpeakerToneOutput::Open(SysCalls& calls, const std::string& path,
                                                               std::string& error) {
  const int fd = calls.Open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) {
    error = Reason(path, "cannot open the PC speaker", errno);
    return nullptr;
  }
  return std::unique_ptr<PcSpeakerToneOutput>(new PcSpeakerToneOutput(calls, path, fd));
}

PcSpeakerToneOutput::PcSpeakerToneOutput(SysCalls& calls, const std::string& path, int fd)
    : ToneOutput("PC speaker " + path), calls_(calls), fd_(fd) {
  safety_slot_ = AddSafetyAction(calls_, SafetyAction::pcspkr_tone_off, fd_);
}

PcSpeakerToneOutput::~PcSpeakerToneOutput() {
  RemoveSafetyAction(safety_slot_);
  SetTone(0, 0);
  calls_.Close(fd_);
}

bool PcSpeakerToneOutput::SetTone(std::uint16_t divisor, std::int64_t) {
  input_event event;
  std::memset(&event, 0, sizeof event);
  event.type = EV_SND;
  event.code = SND_TONE;
  event.value = divisor == 0 ? 0 : static_cast<int>(pc_timer_hz / divisor);
  if (calls_.Write(fd_, &event, sizeof event) == static_cast<ssize_t>(sizeof event)) return true;
  problem_ = Reason(name_, "stopped sounding", errno);
  return false;
}

}  // namespace zk
