// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/rig/frequency_file.h"

#include <algorithm>

#include "logger/contest/logger_state.h"
#include "logger/rig/rig_bands.h"
#include "platform/linux/files.h"

namespace zk {
namespace {

constexpr std::size_t hz_digits = frequency_record_size - 1;
constexpr std::uint64_t max_record_hz = 99'999'999'999;

// The Hz of one record, 0 when it is not of the record's form.
std::uint64_t RecordHz(std::string_view record) {
  if (record.size() != frequency_record_size || record.back() != '\n') return 0;
  std::uint64_t hz = 0;
  for (char c : record.substr(0, hz_digits)) {
    if (c < '0' || c > '9') return 0;
    hz = hz * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return hz;
}

}  // namespace

std::string FrequencyRecord(std::uint64_t hz) {
  std::string digits = std::to_string(std::min(hz, max_record_hz));
  return std::string(hz_digits - digits.size(), '0') + digits + "\n";
}

ContactFrequencies ParseFrequencyFile(std::string_view bytes, const QsoLog& log) {
  ContactFrequencies kept;
  const int records = static_cast<int>(std::min<std::size_t>(bytes.size() / frequency_record_size,
                                                             static_cast<std::size_t>(log.LoggedCount())));
  for (int n = 1; n <= records; ++n) {
    const std::uint64_t hz = RecordHz(bytes.substr(static_cast<std::size_t>(n - 1) * frequency_record_size,
                                                   frequency_record_size));
    if (hz != 0 && BandOfFrequency(hz) == BandIndex(log.Slot(n).band.view())) kept.Set(n, hz);
  }
  return kept;
}

void LoadContactFrequencies(LoggerState& state) {
  const std::size_t most = static_cast<std::size_t>(state.log.log_capacity) * frequency_record_size;
  const std::optional<std::string> bytes = ReadOptionalFile(state.files.frq_name, most);
  state.rig.frq_records = bytes ? static_cast<int>(bytes->size() / frequency_record_size) : 0;
  state.frequencies = bytes ? ParseFrequencyFile(*bytes, state.log) : ContactFrequencies{};
}

void WriteFrequencyRecord(LoggerState& state, int n) {
  RigState& rig = state.rig;
  if (n < 1) return;
  const std::uint64_t hz = state.frequencies.At(n);
  if (hz != 0 && BandOfFrequency(hz) != BandIndex(state.log.Slot(n).band.view())) state.frequencies.Set(n, 0);
  if (!rig.on) return;
  // From the first record the file lacks, so that no hole is left before n.
  const int first = std::min(rig.frq_records + 1, n);
  std::string bytes;
  for (int k = first; k <= n; ++k) bytes += FrequencyRecord(state.frequencies.At(k));
  WriteAt(state.files.frq_name, static_cast<std::uint64_t>(first - 1) * frequency_record_size, bytes);
  rig.frq_records = std::max(rig.frq_records, n);
}

}  // namespace zk
