// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/log/frequency_file.h"

#include <algorithm>

#include "logger/log/band_ranges.h"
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

ContactFrequencies LoadContactFrequencies(const ContestFiles& files, StoredLog& stored, const QsoLog& log) {
  const std::size_t most = static_cast<std::size_t>(log.log_capacity) * frequency_record_size;
  const std::optional<std::string> bytes = ReadOptionalFile(files.frq_name, most);
  stored.frq_records = bytes ? static_cast<int>(bytes->size() / frequency_record_size) : 0;
  return bytes ? ParseFrequencyFile(*bytes, log) : ContactFrequencies{};
}

void WriteFrequencyRecord(const ContestFiles& files, StoredLog& stored, const QsoLog& log,
                          ContactFrequencies& frequencies, int n) {
  if (n < 1) return;
  const std::uint64_t hz = frequencies.At(n);
  if (hz != 0 && BandOfFrequency(hz) != BandIndex(log.Slot(n).band.view())) frequencies.Set(n, 0);
  if (!stored.keep_frequencies) return;
  // From the first record the file lacks, so that no hole is left before n.
  const int first = std::min(stored.frq_records + 1, n);
  std::string bytes;
  for (int k = first; k <= n; ++k) bytes += FrequencyRecord(frequencies.At(k));
  WriteAt(files.frq_name, static_cast<std::uint64_t>(first - 1) * frequency_record_size, bytes);
  stored.frq_records = std::max(stored.frq_records, n);
}

}  // namespace zk
