// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What zkv-ctyconv tells about itself on --help, --version and a usage error.
#include "platform/core/program_args.h"

namespace zk {

extern const ProgramInfo ctyconv_program;

}  // namespace zk
