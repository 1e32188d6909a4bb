// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The converter run in the current folder: reads CTY.DAT (or the file at the
// path given), writes ZKVCTY.NEW and shows its messages on the given stream.
#include <optional>
#include <ostream>
#include <string>

namespace zk {

// Returns the exit code: orderly when ZKVCTY.NEW was written, a failure when
// the input is missing or its layout is wrong.
int RunCtyConversion(std::ostream& screen, const std::optional<std::string>& input_path = std::nullopt);

}  // namespace zk
