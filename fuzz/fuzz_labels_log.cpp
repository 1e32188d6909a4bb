// SPDX-License-Identifier: GPL-3.0-or-later
// A .LOG file loaded by the label printer, in a scratch folder: every whole
// record is loaded (a part record at the end is not), shown in the contact
// list, searched, and laid out as a label.
#include <algorithm>

#include "fuzz/fuzz_support.h"
#include "fuzz/labels_rig.h"
#include "labels/contact_list.h"
#include "labels/contact_search.h"
#include "labels/log_choice.h"
#include "labels/program_end.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zk::fuzz::ThrowOnFatal();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zk;
  static const fuzz::ScratchFolder folder;
  const std::string_view bytes = fuzz::Bytes(data, size);
  fuzz::PutFile("FUZZ.LOG", bytes);

  fuzz::LabelsRig rig;
  LabelState& state = rig.state;
  LoadLog(state, rig.screen, "FUZZ.LOG");
  fuzz::Require(state.contact_count == static_cast<int>(std::min<std::size_t>(size / qso_record_size, max_label_contacts)),
                "every whole record is loaded");
  for (int k = 1; k <= state.contact_count; ++k) {
    const QsoBytes b = state.Contact(k).Encode();
    fuzz::Require(bytes.substr(static_cast<std::size_t>(k - 1) * qso_record_size, qso_record_size) ==
                      std::string_view(reinterpret_cast<const char*>(b.data()), b.size()),
                  "records loaded byte for byte");
  }

  DrawContactList(state, rig.screen);
  rig.LayOutEverySize();
  PageUp(state, rig.screen);
  StepUp(state, rig.screen);
  rig.LayOutEverySize();
  StepDown(state, rig.screen);
  PageDown(state, rig.screen);
  state.search_text = "A";
  for (int k = 1; k <= std::min(state.contact_count, 20); ++k) (void)MatchContact(state, rig.screen, k);
  fuzz::Require(state.current >= 0 && state.current <= state.contact_count, "the cursor stays on the list");
  return 0;
}
