#pragma once
// What zkv-logger tells about itself on --help, --version and a usage error.
#include "platform/core/program_args.h"

namespace zk {

extern const ProgramInfo logger_program;

}  // namespace zk
