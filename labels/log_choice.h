// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The lists of operator and log files, and choosing and loading a log.
#include <string_view>

#include "labels/label_state.h"

namespace zk {

// Fills the table with the base names of the current folder's "*.<ext>"
// files (at most 22, sorted). Only names a DOS disk could hold are listed:
// a base of 1 to 8 characters without a dot, then the extension.
void ScanNames(NameTable& table, std::string_view ext);

// The log pick list; sets the file names, prepares the .QSL file for the FILE
// target and loads the log. Ends the program when there is no log to load.
void ChooseLog(LabelState& state, LabelIo& io);
// The most contacts a log can number (four digits); a longer file shows its first ones.
constexpr int max_label_contacts = 9999;
// Loads the log's whole records, up to the most a log can number; ends the
// program when it is missing.
void LoadLog(LabelState& state, CellScreen& screen, std::string_view name);
void FreeLog(LabelState& state);

}  // namespace zk
