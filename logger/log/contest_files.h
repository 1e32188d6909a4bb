// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The contest's name and the files named after it, and what this run knows
// of what NAME.LOG and NAME.FRQ hold on disk.
#include <string>
#include <vector>

#include "logger/log/qso_record.h"
#include "platform/core/short_text.h"

namespace zk {

// The logger's own version as its screens and reports show it.
inline constexpr std::string_view version_text = "1.2\xE1";

struct ContestFiles {
  ShortText<8> contest_name;
  std::string par_name;  // contest_name + ".PAR"
  std::string log_name;  // contest_name + ".LOG"
  std::string not_name;  // contest_name + ".NOT"
  std::string frq_name;  // contest_name + ".FRQ", the contacts' frequencies with rig control
  std::string net_name;  // contest_name + ".NET", the other computers' contacts with the shared log
};

// The names of the contest's files (the name is cut to 8 characters).
ContestFiles ContestFilesFor(std::string_view contest_name);

// The files' contents as this run last wrote or read them.
struct StoredLog {
  // NAME.LOG's records, contact n at index n - 1: a logged contact that
  // differs holds a correction not yet on disk.
  std::vector<QsoRecord> records;
  bool keep_frequencies = false;  // rig control is on: NAME.FRQ is written
  int frq_records = 0;            // whole records of NAME.FRQ on disk
};

}  // namespace zk
