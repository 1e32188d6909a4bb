// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// NAME.FRQ, the rig's frequency of each contact beside the log: one 44-byte
// line per contact at offset 44 x (n - 1) that names the contact it was
// taken for, its number, date, time and call, and then the frequency in Hz
// as 11 digits with leading zeros ("  12 070326 1405 DL1ABC         00014025000\n");
// all zeros when none is known. A line that names another contact (a file
// of an earlier contest of the name, a file longer than the log) or is not
// of that form knows no frequency.
#include <cstdint>
#include <string>
#include <string_view>

#include "logger/log/contact_frequencies.h"
#include "logger/log/contest_files.h"
#include "logger/log/qso_log.h"

namespace zk {

constexpr std::size_t frequency_record_size = 44;
// The form before: 11 digits and a line feed, naming no contact.
constexpr std::size_t untied_frequency_record_size = 12;

// Contact n's line with the frequency.
std::string FrequencyRecord(int n, const QsoRecord& contact, std::uint64_t hz);
// The frequencies of the lines that name their contact. A frequency that
// lies outside its contact's band (a band changed since) is no frequency of
// that contact. A file of the form before, whose lines name no contact, is
// taken only when it holds exactly one line for each logged contact (a file
// kept with this log); any other is no file of this log.
ContactFrequencies ParseFrequencyFile(std::string_view bytes, const QsoLog& log);
// Whether the bytes are of the form before.
bool IsUntiedFrequencyFile(std::string_view bytes);
// Start-up, after the log is read back: NAME.FRQ when there is one. A file
// that cannot be read for any reason knows nothing; the logger goes on.
// While frequencies are kept, a file of the form before is written anew in
// this form at once, with what it knew.
ContactFrequencies LoadContactFrequencies(const ContestFiles& files, StoredLog& stored, const QsoLog& log);
// Beside contact n's log record: a frequency that its band no longer holds
// (the contact was moved to another band) is dropped; then, while frequencies
// are kept, its line is written and flushed, with lines of earlier contacts
// missing from the file written as unknown. Without rig control only a line
// the file holds with a frequency is written again, so that it still names
// its contact after a correction.
void WriteFrequencyRecord(const ContestFiles& files, StoredLog& stored, const QsoLog& log,
                          ContactFrequencies& frequencies, int n);

}  // namespace zk
