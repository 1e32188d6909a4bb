// SPDX-License-Identifier: GPL-3.0-or-later
// A contest's .FRQ file as start-up reads it beside a small log: every
// frequency taken lies in its contact's band and comes from a whole line
// that names that contact (or, of the form before, from a file of exactly
// one line per contact); lines beyond the log are left alone.
#include "fuzz/fuzz_support.h"
#include "logger/log/band_ranges.h"
#include "logger/log/frequency_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zk;
  static const QsoLog log = [] {
    QsoLog made;
    InitLog(made, 8);
    std::vector<QsoRecord> records(6);
    for (std::size_t k = 0; k < records.size(); ++k) records[k].band = band_texts[k + 1];
    PlaceRecords(made, records);
    return made;
  }();
  const std::string_view bytes = fuzz::Bytes(data, size);
  const ContactFrequencies kept = ParseFrequencyFile(bytes, log);
  fuzz::Require(kept.hz.size() <= static_cast<std::size_t>(log.LoggedCount()), "no frequency beyond the log");
  for (int n = 1; n <= log.LoggedCount(); ++n) {
    const std::uint64_t hz = kept.At(n);
    if (hz == 0) continue;
    fuzz::Require(BandOfFrequency(hz) == BandIndex(log.Slot(n).band.view()), "a kept frequency lies in its band");
    if (IsUntiedFrequencyFile(bytes)) {
      fuzz::Require(bytes.size() == static_cast<std::size_t>(log.LoggedCount()) * untied_frequency_record_size,
                    "a file of the form before counts only in step with the log");
      continue;
    }
    const std::string_view record = bytes.substr(static_cast<std::size_t>(n - 1) * frequency_record_size,
                                                 frequency_record_size);
    fuzz::Require(record == FrequencyRecord(n, log.Slot(n), hz), "a kept frequency is its contact's whole line");
  }
  return 0;
}
