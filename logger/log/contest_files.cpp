// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/log/contest_files.h"

namespace zk {

ContestFiles ContestFilesFor(std::string_view contest_name) {
  ContestFiles f;
  f.contest_name = contest_name;
  // The names are built from the stored name, already cut, so all five files share the same stem
  // even when the argument was longer.
  f.par_name = f.contest_name.str() + ".PAR";
  f.log_name = f.contest_name.str() + ".LOG";
  f.not_name = f.contest_name.str() + ".NOT";
  f.frq_name = f.contest_name.str() + ".FRQ";
  f.net_name = f.contest_name.str() + ".NET";
  return f;
}

}  // namespace zk
