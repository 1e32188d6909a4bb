// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The contest's log file: one 63-byte record per contact, contact n at byte
// offset 63 x (n - 1), no header.
#include <cstdint>
#include <string>
#include <string_view>

#include "logger/log/qso_log.h"

namespace zk {

struct LoggerState;

// Thrown to end the program from deep inside it, after everything that had
// to be saved is saved; main restores the terminal and exits with the code.
struct ProgramExit {
  int code = 0;
  std::string message;  // printed after the terminal is restored, if any
};

// Writes contact n's record at its place and flushes it to disk; with rig
// control its frequency record goes to NAME.FRQ in the same way. Keying goes
// on meanwhile: the tick thread touches no file, so it never waits on the disk.
// The read-back, this and the whole save keep log_file_records up to date.
void WriteLogRecord(LoggerState& state, int n);
// Reads the log back at start-up. A file with more records than the log
// holds is refused (ProgramExit, nothing touched); bytes after the last
// whole record are kept in a copy of the whole file, and the operator is told.
void ReadLogBack(LoggerState& state);
// The whole log through a temporary file and a rename.
void SaveWholeLog(LoggerState& state);
// A name for the copy of a damaged log: contest name + ".BAK", or ".BK1" .. ".BK9"
// when taken; empty when all are taken.
std::string FreeBackupName(std::string_view contest_name);

}  // namespace zk
