// SPDX-License-Identifier: GPL-3.0-or-later
#include "labels/label_layout.h"

namespace zk {

namespace {

using L = LabelLine;

std::string Part(std::string_view text, std::size_t pos, std::size_t count) {
  return pos < text.size() ? std::string(text.substr(pos, count)) : std::string();
}

const LabelLines compact_block = {L::to_radio, L::confirm_cw, L::date_line, L::rig_antenna, L::greeting};
const LabelLines spaced_block = {L::to_radio, L::empty,   L::confirm_cw, L::date_line,
                                 L::rig,      L::antenna, L::greeting};
const LabelLines full_block = {L::to_radio, L::empty, L::confirm, L::date,    L::time,    L::band,
                               L::report,   L::mode,  L::rig,     L::antenna, L::greeting};

LabelLines Padded(LabelLines lines, int total) {
  while (static_cast<int>(lines.size()) < total) lines.push_back(L::empty);
  return lines;
}

}  // namespace

std::string FormatDate(std::string_view qso_date) {
  if (qso_date.empty()) return {};
  return Part(qso_date, 0, 2) + "-" + Part(qso_date, 2, 2) + "-" + Part(qso_date, 4, 2);
}

std::string LabelBandText(std::string_view band) { return band == "1G3" ? "1296" : std::string(band); }

std::string LabelLineText(LabelLine line, const QsoRecord& c, const OperatorInfo& op) {
  switch (line) {
    case L::empty:
      return {};
    case L::to_radio:
      return "To radio :      " + c.call.str();
    case L::confirm_cw:
      return "Confirming 2-way CW contact";
    case L::confirm:
      return "Confirming 2-way contact";
    case L::date_line:
      return FormatDate(c.qso_date.view()) + " at " + c.time_on.str() + "Z on " + LabelBandText(c.band.view()) +
             "m  RST " + c.rst_sent.str();
    case L::rig:
      return "RIG :  " + op.rig.str();
    case L::antenna:
      return "ANT :  " + op.antenna.str();
    case L::rig_antenna:
      return "RIG: " + op.rig.str() + " ANT: " + op.antenna.str();
    case L::date:
      return "DATE  : " + FormatDate(c.qso_date.view());
    case L::time:
      return "TIME  : " + c.time_on.str() + "Z";
    case L::band:
      return "BAND  : " + LabelBandText(c.band.view()) + "m";
    case L::report:
      return "RS(T) : " + c.rst_sent.str();
    case L::mode:
      return "MODE  :  CW";
    case L::greeting:
      return "Vy 73 & GL de " + op.name.str() + " - " + op.call.str();
  }
  return {};
}

LabelLines UserDefinedBlock(int rows) {
  if (rows <= 10) return compact_block;
  if (rows <= 15) return spaced_block;
  return full_block;
}

LabelLines LabelLayout(std::uint8_t label_size, int rows) {
  const LabelLines plain = {L::to_radio, L::confirm_cw, L::date_line, L::rig, L::antenna, L::greeting};
  switch (label_size) {
    case size_a:
      return Padded(plain, 8);
    case size_b:
    case size_d:
      return Padded(plain, 11);
    case size_c:
      return Padded(compact_block, 8);
    case size_e:
      return Padded({L::to_radio, L::confirm, L::date, L::time, L::band, L::report, L::mode, L::rig, L::antenna,
                     L::greeting},
                    15);
    default:
      return Padded(UserDefinedBlock(rows), rows);
  }
}

void WriteLabel(const LabelState& state, std::string& out) {
  if (state.current < 1 || state.current > state.contact_count) return;
  const QsoRecord& contact = state.Contact(state.current);
  const bool indented = state.label_size >= size_f;
  for (LabelLine line : LabelLayout(state.label_size, state.user_rows)) {
    if (indented && line != L::empty) out += "   ";
    out += LabelLineText(line, contact, state.operator_info);
    out += "\r\n";
  }
}

std::string_view PrinterInitFor(std::uint8_t label_size, std::uint8_t font) {
  const bool condensed = label_size == size_a || label_size == size_b || font == font_condensed;
  return condensed ? condensed_init : standard_init;
}

}  // namespace zk
