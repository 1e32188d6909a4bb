// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The new-contest form: station data, category and keying port, then the
// default CW messages and the parameter file.
namespace zk {

struct LoggerState;

enum class FormResult { accepted, escaped };

// On acceptance the parameter file is written; Esc leaves the screen cleared
// and writes nothing.
FormResult RunNewContestForm(LoggerState& state);

}  // namespace zk
