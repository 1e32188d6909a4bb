// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Corrections to logged contacts reach the log file at once, not only with the
// whole save at quit: a changed field, points, time, band or part, a cancel,
// a contact logged again. What the screen shows as logged is on disk.
namespace zk {

struct LoggerState;

// Rebuilds the multipliers, counts and points, the bands that pending
// corrections touched taken afresh from their calls.
void RecountCorrections(LoggerState& state);
// Writes and flushes every logged record that differs from the file's, and
// redraws those of them the log window shows.
void WriteChangedRecords(LoggerState& state);
// With a correction pending: the recount, the writes and the statistics
// panel. Called whenever a logged contact is changed or the entry line leaves it.
void WriteCorrections(LoggerState& state);

}  // namespace zk
