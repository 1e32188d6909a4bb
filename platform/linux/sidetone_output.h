// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the speaker's tone goes: the console, the PC-speaker input device, the
// sound card, or nowhere. Tones are given as divisors of the PC timer clock.
#include <cstdint>
#include <string>
#include <utility>

namespace zk {

constexpr std::uint32_t pc_timer_hz = 1193182;

class ToneOutput {
 public:
  explicit ToneOutput(std::string name) : name_(std::move(name)) {}
  virtual ~ToneOutput() = default;
  // Starts a tone (divisor > 0) or stops it (0); at_ns is the monotonic time
  // the change belongs to. Called outside the tick lock. False when the output
  // failed: Problem() then says why.
  virtual bool SetTone(std::uint16_t divisor, std::int64_t at_ns) = 0;
  // A tone that the output ends by itself after ms where it can; the caller
  // still stops it after waiting.
  virtual bool Beep(std::uint16_t divisor, int ms, std::int64_t at_ns) {
    (void)ms;
    return SetTone(divisor, at_ns);
  }
  const std::string& Name() const { return name_; }
  const std::string& Problem() const { return problem_; }

 protected:
  std::string name_;
  std::string problem_;
};

// Keeps quiet: the choice when no sound output works or none is wanted.
class SilentToneOutput : public ToneOutput {
 public:
  SilentToneOutput() : ToneOutput("none") {}
  bool SetTone(std::uint16_t, std::int64_t) override { return true; }
};

}  // namespace zk
