// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sidetone on the sound card: 48 kHz mono samples from the tone generator,
// written by a thread of its own; each key edge is placed on the sample its
// time stamp gives, at a fixed latency.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/linux/sidetone_output.h"

namespace zk {

// The sound device as the output thread uses it.
class AudioSink {
 public:
  virtual ~AudioSink() = default;
  // Opens for 16-bit mono samples at rate and says the period and buffer it got.
  virtual bool Open(int rate, int& period_frames, int& buffer_frames, std::string& error) = 0;
  // Writes the frames, waiting for room; false when the device failed.
  virtual bool Write(const std::int16_t* samples, int frames, std::string& error) = 0;
  // Frames written and not yet played.
  virtual std::int64_t Delay() = 0;
};

// An ALSA playback device ("default", "hw:0", ...); null when the program was
// built without ALSA.
std::unique_ptr<AudioSink> MakeAlsaSink(const std::string& device);

class SoundCardToneOutput : public ToneOutput {
 public:
  static constexpr int sample_rate = 48000;
  static constexpr double ramp_ms = 5.0;

  static std::unique_ptr<SoundCardToneOutput> Open(std::unique_ptr<AudioSink> sink, const std::string& name,
                                                   std::string& error);
  ~SoundCardToneOutput() override;
  bool SetTone(std::uint16_t divisor, std::int64_t at_ns) override;

 private:
  SoundCardToneOutput(std::unique_ptr<AudioSink> sink, const std::string& name, int period, int buffer);
  void Run();

  struct Change {
    std::int64_t at_ns;
    double hz;
  };
  std::unique_ptr<AudioSink> sink_;
  int period_frames_;
  int buffer_frames_;
  std::mutex changes_mutex_;
  std::vector<Change> changes_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> failed_{false};
  std::string failure_;
  std::thread thread_;
};

}  // namespace zk
