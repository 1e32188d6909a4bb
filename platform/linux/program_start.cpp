// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/program_start.h"

#include "platform/core/fatal.h"
#include "platform/linux/files.h"

namespace zk {

// Only installs process-wide behaviour and returns; the failures themselves are met later, as they
// occur.
void StartProgram() {
  FailWritesBeyondSizeLimit();
  EndUncaughtFailuresThroughFatalError();
}

}  // namespace zk
