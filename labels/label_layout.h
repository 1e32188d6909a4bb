// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text of a QSL label: the contact's fields as labels show them, and the
// line sequence of each label size.
#include <string>
#include <string_view>
#include <vector>

#include "labels/label_state.h"

namespace zk {

// DDMMYY as DD-MM-YY; an empty date stays empty.
std::string FormatDate(std::string_view qso_date);
// The band text as labels show it: "1G3" is 1296, any other text as stored.
std::string LabelBandText(std::string_view band);

// The kinds of line a label is made of.
enum class LabelLine : std::uint8_t {
  empty,
  to_radio,     // "To radio :      " + call
  confirm_cw,   // "Confirming 2-way CW contact"
  confirm,      // "Confirming 2-way contact"
  date_line,    // date " at " time "Z on " band "m  RST " report
  rig,          // "RIG :  " + rig
  antenna,      // "ANT :  " + antenna
  rig_antenna,  // "RIG: " + rig + " ANT: " + antenna
  date,         // "DATE  : " + date
  time,         // "TIME  : " + time + "Z"
  band,         // "BAND  : " + band + "m"
  report,       // "RS(T) : " + report
  mode,         // "MODE  :  CW"
  greeting,     // "Vy 73 & GL de " + name + " - " + operator call
};
using LabelLines = std::vector<LabelLine>;

std::string LabelLineText(LabelLine line, const QsoRecord& contact, const OperatorInfo& op);

// The text block of a user-defined label of the given rows: 5, 7 or 11 lines.
LabelLines UserDefinedBlock(int rows);
// Every line of a printed label, trailing empty lines included.
LabelLines LabelLayout(std::uint8_t label_size, int rows);

// Appends the label of label_size for contact current, each line ended by CR
// LF; user-defined labels are indented by three blanks.
void WriteLabel(const LabelState& state, std::string& out);

// The printer control bytes for the settings: condensed for sizes A and B and
// whenever the condensed font was chosen, standard otherwise.
std::string_view PrinterInitFor(std::uint8_t label_size, std::uint8_t font);

}  // namespace zk
