// SPDX-License-Identifier: GPL-3.0-or-later
// A .USR operator file through its reader: the fields written back and read
// again unchanged, shown in the operator box and printed on every label size.
#include "fuzz/fuzz_support.h"
#include "fuzz/labels_rig.h"
#include "labels/operator_file.h"

namespace {

bool SameOperator(const zk::OperatorInfo& a, const zk::OperatorInfo& b) {
  return a.call == b.call && a.rig == b.rig && a.antenna == b.antenna && a.name == b.name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zk;
  const OperatorInfo info = ParseOperatorFile(fuzz::Bytes(data, size));
  fuzz::Require(SameOperator(ParseOperatorFile(OperatorFileText(info)), info), "written and read back unchanged");

  fuzz::LabelsRig rig;
  LabelState& state = rig.state;
  state.operator_info = info;
  QsoRecord contact;
  contact.qso_nr = QsoNumberText(1);
  contact.qso_date = "070326";
  contact.time_on = "1405";
  contact.band = "20 ";
  contact.call = "OK1ZZZ";
  contact.rst_sent = "599";
  state.contacts.push_back(contact);
  state.contact_count = 1;
  state.current = 1;
  DrawOperatorBox(state, rig.screen);
  rig.LayOutEverySize();
  return 0;
}
