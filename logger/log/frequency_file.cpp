// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/log/frequency_file.h"

#include <algorithm>
#include <optional>

#include "logger/log/band_ranges.h"
#include "platform/linux/files.h"

namespace zk {
namespace {

constexpr std::size_t hz_digits = 11;
// What is left for the contact's part of the line: 44 - 11 - 1 = 32, which Tie fills as 4 + 1 + 6
// + 1 + 4 + 1 + 14 + 1.
constexpr std::size_t tie_size = frequency_record_size - hz_digits - 1;
constexpr std::uint64_t max_record_hz = 99'999'999'999;

// Cuts as well as pads, so each field has exactly its width and the columns after it stay in
// place.
std::string PaddedRight(std::string_view text, std::size_t width) {
  std::string s(text.substr(0, std::min(text.size(), width)));
  s.resize(width, ' ');
  return s;
}

// What a line says of the contact it belongs to: "NNNN DDMMYY HHMM CALL... ".
std::string Tie(int n, const QsoRecord& contact) {
  std::string number = std::to_string(n);
  // The number is padded to four places but never cut, so the line keeps its 44 bytes for contacts
  // up to 9999.
  number.insert(0, number.size() < 4 ? 4 - number.size() : 0, ' ');
  return number + ' ' + PaddedRight(contact.qso_date.view(), 6) + ' ' + PaddedRight(contact.time_on.view(), 4) +
         ' ' + PaddedRight(contact.call.view(), 14) + ' ';
}

std::string HzDigits(std::uint64_t hz) {
  // The cap keeps the text within 11 digits; a longer one would make the unsigned count of zeros
  // below wrap round.
  const std::string digits = std::to_string(std::min(hz, max_record_hz));
  return std::string(hz_digits - digits.size(), '0') + digits;
}

// The Hz of 11 digits and a line feed; nothing when they are not of that form.
std::optional<std::uint64_t> DigitsHz(std::string_view digits_and_end) {
  // The length is tested first, so a line cut short at the end of the file is refused. Eleven
  // digits always fit 64 bits.
  if (digits_and_end.size() != hz_digits + 1 || digits_and_end.back() != '\n') return std::nullopt;
  std::uint64_t hz = 0;
  for (char c : digits_and_end.substr(0, hz_digits)) {
    if (c < '0' || c > '9') return std::nullopt;
    hz = hz * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return hz;
}

// Zero means not known and is refused by itself, because BandOfFrequency answers 0 for it, which
// is no band.
bool InItsBand(std::optional<std::uint64_t> hz, const QsoRecord& contact) {
  return hz && *hz != 0 && BandOfFrequency(*hz) == BandIndex(contact.band.view());
}

// n counts from 1 and must lie within the bytes, since substr throws when the start is past the
// end; both callers bound n first.
std::string_view Line(std::string_view bytes, int n, std::size_t size) {
  return bytes.substr(static_cast<std::size_t>(n - 1) * size, size);
}

// The form before names no contact: only a file in step with this log, one
// line for each contact, can be taken as its own.
ContactFrequencies ParseUntied(std::string_view bytes, const QsoLog& log) {
  ContactFrequencies kept;
  // With three contacts logged only a file of exactly 36 bytes passes; otherwise nothing is known.
  if (bytes.size() != static_cast<std::size_t>(log.LoggedCount()) * untied_frequency_record_size) return kept;
  for (int n = 1; n <= log.LoggedCount(); ++n)
    if (const auto hz = DigitsHz(Line(bytes, n, untied_frequency_record_size)); InItsBand(hz, log.Slot(n)))
      kept.Set(n, *hz);
  return kept;
}

// Both ends are included, and a first beyond last gives no bytes.
std::string RecordsFor(const QsoLog& log, const ContactFrequencies& frequencies, int first, int last) {
  std::string bytes;
  for (int k = first; k <= last; ++k) bytes += FrequencyRecord(k, log.Slot(k), frequencies.At(k));
  return bytes;
}

}  // namespace

std::string FrequencyRecord(int n, const QsoRecord& contact, std::uint64_t hz) {
  return Tie(n, contact) + HzDigits(hz) + "\n";
}

bool IsUntiedFrequencyFile(std::string_view bytes) {
  // The first twelve bytes decide for the whole file. A line of the present form has a blank, not
  // a line feed, as its twelfth byte, so the two cannot be confused.
  return DigitsHz(bytes.substr(0, untied_frequency_record_size)).has_value();
}

ContactFrequencies ParseFrequencyFile(std::string_view bytes, const QsoLog& log) {
  if (IsUntiedFrequencyFile(bytes)) return ParseUntied(bytes, log);
  ContactFrequencies kept;
  // Counts whole lines only, and no more than there are contacts: 100 bytes hold two lines, and
  // the odd 12 are ignored.
  const int records = static_cast<int>(std::min<std::size_t>(bytes.size() / frequency_record_size,
                                                             static_cast<std::size_t>(log.LoggedCount())));
  for (int n = 1; n <= records; ++n) {
    const std::string_view line = Line(bytes, n, frequency_record_size);
    const QsoRecord& contact = log.Slot(n);
    // The line is compared with what would be written for contact n today. A mismatch drops this
    // one frequency, and the lines after it are still read.
    if (line.substr(0, tie_size) != Tie(n, contact)) continue;
    if (const auto hz = DigitsHz(line.substr(tie_size)); InItsBand(hz, contact)) kept.Set(n, *hz);
  }
  return kept;
}

ContactFrequencies LoadContactFrequencies(const ContestFiles& files, StoredLog& stored, const QsoLog& log) {
  const std::size_t most = static_cast<std::size_t>(log.log_capacity) * frequency_record_size;
  const std::optional<std::string> bytes = ReadOptionalFile(files.frq_name, most);
  // Reset first, so that without a file the next line written starts from contact 1.
  stored.frq_records = 0;
  if (!bytes) return {};
  const ContactFrequencies kept = ParseFrequencyFile(*bytes, log);
  if (!IsUntiedFrequencyFile(*bytes)) {
    // Counts the lines on disk, including those that matched no contact, because
    // WriteFrequencyRecord needs to know how far the file reaches.
    stored.frq_records = static_cast<int>(bytes->size() / frequency_record_size);
  } else if (stored.keep_frequencies) {
    // Lines of this form written into the old ones would leave neither readable.
    ReplaceFile(files.frq_name, RecordsFor(log, kept, 1, log.LoggedCount()));
    stored.frq_records = log.LoggedCount();
  }
  return kept;
}

void WriteFrequencyRecord(const ContestFiles& files, StoredLog& stored, const QsoLog& log,
                          ContactFrequencies& frequencies, int n) {
  if (n < 1) return;
  // Taken before the drop below, so that without rig control a line whose frequency has just been
  // dropped is still rewritten, now with zeros.
  const bool known = frequencies.At(n) != 0;
  if (known && !InItsBand(frequencies.At(n), log.Slot(n))) frequencies.Set(n, 0);
  if (!stored.keep_frequencies && !(known && n <= stored.frq_records)) return;
  // From the first line the file lacks, so that no hole is left before n.
  const int first = std::min(stored.frq_records + 1, n);
  WriteAt(files.frq_name, static_cast<std::uint64_t>(first - 1) * frequency_record_size,
          RecordsFor(log, frequencies, first, n));
  // Rewriting an earlier line must not lower the count of lines the file holds.
  stored.frq_records = std::max(stored.frq_records, n);
}

}  // namespace zk
