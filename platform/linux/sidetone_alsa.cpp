// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/sidetone_alsa.h"

#include <algorithm>

#include "platform/linux/sidetone_tone.h"
#include "platform/linux/ticker.h"

#ifdef ZK_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace zk {

#ifdef ZK_HAVE_ALSA
namespace {

// ALSA writes its complaints to stderr, which would land on the screen.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

class AlsaSink : public AudioSink {
 public:
  explicit AlsaSink(std::string device) : device_(std::move(device)) {}
  ~AlsaSink() override {
    if (pcm_ != nullptr) {
      snd_pcm_drop(pcm_);
      snd_pcm_close(pcm_);
    }
  }

  bool Open(int rate, int& period_frames, int& buffer_frames, std::string& error) override {
    snd_lib_error_set_handler(QuietAlsa);
    int rc = snd_pcm_open(&pcm_, device_.c_str(), SND_PCM_STREAM_PLAYBACK, 0);
    if (rc < 0) {
      pcm_ = nullptr;
      error = "sound card " + device_ + ": " + snd_strerror(rc);
      return false;
    }
    rc = snd_pcm_set_params(pcm_, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, static_cast<unsigned>(rate),
                            1, 10000);
    snd_pcm_uframes_t buffer = 0, period = 0;
    if (rc >= 0) rc = snd_pcm_get_params(pcm_, &buffer, &period);
    if (rc < 0) {
      error = "sound card " + device_ + ": " + snd_strerror(rc);
      return false;
    }
    period_frames = static_cast<int>(std::clamp<snd_pcm_uframes_t>(period, 64, 1024));
    buffer_frames = static_cast<int>(buffer);
    return true;
  }

  bool Write(const std::int16_t* samples, int frames, std::string& error) override {
    while (frames > 0) {
      snd_pcm_sframes_t n = snd_pcm_writei(pcm_, samples, static_cast<snd_pcm_uframes_t>(frames));
      if (n < 0) n = snd_pcm_recover(pcm_, static_cast<int>(n), 1);
      if (n < 0) {
        error = "sound card " + device_ + ": " + snd_strerror(static_cast<int>(n));
        return false;
      }
      samples += n;
      frames -= static_cast<int>(n);
    }
    return true;
  }

  std::int64_t Delay() override {
    snd_pcm_sframes_t delay = 0;
    return snd_pcm_delay(pcm_, &delay) < 0 ? 0 : delay;
  }

 private:
  std::string device_;
  snd_pcm_t* pcm_ = nullptr;
};

}  // namespace

std::unique_ptr<AudioSink> MakeAlsaSink(const std::string& device) { return std::make_unique<AlsaSink>(device); }
#else
std::unique_ptr<AudioSink> MakeAlsaSink(const std::string&) { return nullptr; }
#endif

std::unique_ptr<SoundCardToneOutput> SoundCardToneOutput::Open(std::unique_ptr<AudioSink> sink,
                                                               const std::string& name, std::string& error) {
  if (!sink) {
    error = "sound card: this build has no ALSA support";
    return nullptr;
  }
  int period = 0, buffer = 0;
  if (!sink->Open(sample_rate, period, buffer, error)) return nullptr;
  return std::unique_ptr<SoundCardToneOutput>(new SoundCardToneOutput(std::move(sink), name, period, buffer));
}

SoundCardToneOutput::SoundCardToneOutput(std::unique_ptr<AudioSink> sink, const std::string& name, int period,
                                         int buffer)
    : ToneOutput("sound card " + name), sink_(std::move(sink)), period_frames_(period), buffer_frames_(buffer) {
  changes_.reserve(256);
  thread_ = std::thread([this] { Run(); });
}

SoundCardToneOutput::~SoundCardToneOutput() {
  stop_.store(true);
  if (thread_.joinable()) thread_.join();
}

bool SoundCardToneOutput::SetTone(std::uint16_t divisor, std::int64_t at_ns) {
  if (failed_.load()) {
    problem_ = failure_;
    return false;
  }
  std::lock_guard lock(changes_mutex_);
  changes_.push_back({at_ns, divisor == 0 ? 0.0 : static_cast<double>(pc_timer_hz) / divisor});
  return true;
}

void SoundCardToneOutput::Run() {
  ToneGenerator generator(sample_rate, ramp_ms, 0.3);
  std::vector<std::int16_t> block(static_cast<std::size_t>(period_frames_));
  std::vector<Change> taken;
  taken.reserve(256);
  // Edges land one buffer and one period after their time: behind everything
  // already written, at a latency that stays the same.
  const std::int64_t lead = buffer_frames_ + period_frames_;
  std::int64_t written = 0;
  std::int64_t last_edge = 0;
  while (!stop_.load()) {
    const std::int64_t now_ns = MonotonicNowNs();
    const std::int64_t playing = written - sink_->Delay();
    {
      std::lock_guard lock(changes_mutex_);
      taken.swap(changes_);
    }
    for (const Change& c : taken) {
      last_edge = std::max(last_edge, EdgeSample(c.at_ns, now_ns, playing, sample_rate, lead, written));
      generator.AddEdge({last_edge, c.hz});
    }
    taken.clear();
    generator.Render(block.data(), block.size());
    if (!sink_->Write(block.data(), period_frames_, failure_)) {
      failed_.store(true);
      return;
    }
    written += period_frames_;
  }
}

}  // namespace zk
