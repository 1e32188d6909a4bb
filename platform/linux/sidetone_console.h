// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sidetone on the Linux console's own speaker (KIOCSOUND; beeps with
// KDMKTONE, which ends by itself). Works on the process's own virtual console.
#include <memory>
#include <string>

#include "platform/linux/keying_syscalls.h"
#include "platform/linux/sidetone_output.h"

namespace zk {

class ConsoleToneOutput : public ToneOutput {
 public:
  // Null with the reason when the terminal is no virtual console (a pty) or refuses.
  static std::unique_ptr<ConsoleToneOutput> Open(SysCalls& calls, const std::string& path, std::string& error);
  ~ConsoleToneOutput() override;
  bool SetTone(std::uint16_t divisor, std::int64_t at_ns) override;
  bool Beep(std::uint16_t divisor, int ms, std::int64_t at_ns) override;

 private:
  ConsoleToneOutput(SysCalls& calls, const std::string& path, int fd);
  SysCalls& calls_;
  int fd_;
  int safety_slot_ = -1;
};

class PcSpeakerToneOutput : public ToneOutput {
 public:
  // The PC-speaker input device (usually /dev/input/by-path/platform-pcspkr-event-spkr).
  static std::unique_ptr<PcSpeakerToneOutput> Open(SysCalls& calls, const std::string& path, std::string& error);
  ~PcSpeakerToneOutput() override;
  bool SetTone(std::uint16_t divisor, std::int64_t at_ns) override;

 private:
  PcSpeakerToneOutput(SysCalls& calls, const std::string& path, int fd);
  SysCalls& calls_;
  int fd_;
  int safety_slot_ = -1;
};

}  // namespace zk
