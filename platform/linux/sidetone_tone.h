// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sound card's sidetone as samples: a sine that starts and stops with a
// raised-cosine ramp at the sample each key edge is placed on, so keying does
// not click and edges keep their timing whatever the audio block size.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zk {

struct ToneEdge {
  std::int64_t sample;  // the first sample the change applies to
  double hz;            // 0 stops the tone
};

class ToneGenerator {
 public:
  ToneGenerator(int sample_rate, double ramp_ms, double level);

  // Edges must come in the order of their samples; an edge for a sample
  // already rendered applies from the next rendered sample.
  void AddEdge(ToneEdge edge);
  // Renders the next count samples.
  void Render(std::int16_t* out, std::size_t count);
  std::int64_t NextSample() const { return next_sample_; }
  int RampSamples() const { return ramp_samples_; }

 private:
  int sample_rate_;
  int ramp_samples_;
  double level_;
  std::vector<ToneEdge> pending_;
  std::size_t pending_head_ = 0;
  std::int64_t next_sample_ = 0;
  double hz_ = 0;       // frequency of the tone, kept while it ramps down
  bool on_ = false;     // where the ramp is heading
  int ramp_pos_ = 0;    // 0 silent .. ramp_samples_ full
  double phase_ = 0;    // in cycles, 0..1
};

// The sample an edge at at_ns is placed on: the playback position now_sample
// seen at now_ns, moved by the edge's distance in time and a fixed lead that
// keeps it ahead of what is already written; never before first_free.
std::int64_t EdgeSample(std::int64_t at_ns, std::int64_t now_ns, std::int64_t now_sample, int sample_rate,
                        std::int64_t lead_samples, std::int64_t first_free);

}  // namespace zk
