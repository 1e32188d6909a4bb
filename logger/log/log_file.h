// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The contest's log file: one 63-byte record per contact, contact n at byte
// offset 63 x (n - 1), no header.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "logger/log/contact_frequencies.h"
#include "logger/log/contest_files.h"
#include "logger/log/qso_log.h"
#include "platform/core/exit_codes.h"

namespace zk {

// Writes contact n's record at its place and flushes it to disk; with rig
// control its frequency record goes to NAME.FRQ in the same way. Keying goes
// on meanwhile: the tick thread touches no file, so it never waits on the disk.
// The read-back, this and the whole save keep `stored` up to date.
void WriteLogRecord(const ContestFiles& files, StoredLog& stored, const QsoLog& log, ContactFrequencies& frequencies,
                    int n);
// Reads the log back at start-up into the slots. A file with more records
// than the log holds is refused (ProgramExit, nothing touched); bytes after
// the last whole record are kept in a copy of the whole file. Returns what
// the operator is to be told of that copy, empty when the file was whole.
std::string ReadLogBack(const ContestFiles& files, StoredLog& stored, QsoLog& log);
// The whole log through a temporary file and a rename.
void SaveWholeLog(const ContestFiles& files, StoredLog& stored, const QsoLog& log);
// A name for the copy of a damaged log: contest name + ".BAK", or ".BK1" .. ".BK9"
// when taken; empty when all are taken.
std::string FreeBackupName(std::string_view contest_name);
// The logged contacts whose record differs from the file's, in number order.
std::vector<int> CorrectedContacts(const StoredLog& stored, const QsoLog& log);
// The file's record of contact n; nullptr when the file has none for it yet.
const QsoRecord* FileRecord(const StoredLog& stored, int n);

}  // namespace zk
