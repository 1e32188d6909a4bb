// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The operator files (.USR): the station data printed on every label.
#include <string>
#include <string_view>

#include "labels/label_state.h"

namespace zk {

// The four lines of a .USR file (call, rig, antenna, name), each cut to its
// field; a missing line gives an empty field.
OperatorInfo ParseOperatorFile(std::string_view text);
std::string OperatorFileText(const OperatorInfo& info);

void ReadOperatorFile(LabelState& state);
void DrawOperatorBox(LabelState& state, CellScreen& screen);
void EnterOperator(LabelState& state, LabelIo& io);
// Needs state.operator_files freshly scanned.
void ChooseOperator(LabelState& state, LabelIo& io);

// A base name typed for an operator file: up to 8 characters, the part from
// the first dot on dropped, upper case; empty when it cannot name a plain
// file of the current folder.
std::string OperatorBaseName(std::string_view typed);

}  // namespace zk
