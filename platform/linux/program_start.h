// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every program does first, before it writes or allocates anything of
// its own: the machine's limits lead to the one fatal path. A write past the
// file-size limit fails and is reported (SIGXFSZ ignored); memory that runs
// out, and any failure no code catches, ends the program through FatalError
// (key up, terminal back, one run-time error line, exit code 1).
namespace zk {

void StartProgram();

}  // namespace zk
