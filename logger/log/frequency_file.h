// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// NAME.FRQ, the rig's frequency of each contact beside the log: one 12-byte
// record per contact at offset 12 x (n - 1), the frequency in Hz as 11 digits
// with leading zeros and a line feed ("00014025000\n"); all zeros when none
// is known. A record that is short or not of that form knows no frequency.
#include <cstdint>
#include <string>
#include <string_view>

#include "logger/log/contact_frequencies.h"
#include "logger/log/contest_files.h"
#include "logger/log/qso_log.h"

namespace zk {

constexpr std::size_t frequency_record_size = 12;

std::string FrequencyRecord(std::uint64_t hz);
// The frequencies of the whole records in the bytes; a frequency that lies
// outside its contact's band (a file of another log, a band changed since)
// is no frequency of that contact.
ContactFrequencies ParseFrequencyFile(std::string_view bytes, const QsoLog& log);
// Start-up, after the log is read back: NAME.FRQ when there is one. A file
// that cannot be read for any reason knows nothing; the logger goes on.
ContactFrequencies LoadContactFrequencies(const ContestFiles& files, StoredLog& stored, const QsoLog& log);
// Beside contact n's log record: a frequency that its band no longer holds
// (the contact was moved to another band) is dropped; then, while frequencies
// are kept, its record is written and flushed, with records of earlier
// contacts missing from the file written as unknown.
void WriteFrequencyRecord(const ContestFiles& files, StoredLog& stored, const QsoLog& log,
                          ContactFrequencies& frequencies, int n);

}  // namespace zk
