// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Rig control as the logger holds it: switched on by ZK_RIG, the mailbox the
// rig thread fills, and what the foreground made of it.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "logger/log/qso_record.h"
#include "logger/rig/rig_link.h"

namespace zk {

struct RigState {
  bool on = false;             // ZK_RIG was given: without it nothing of this is used
  RigAddress address;          // where rigctld listens
  std::string address_text;    // the same, for the notices
  std::string setting_problem;  // ZK_RIG could not be read: no link then
  std::shared_ptr<RigMailbox> mailbox = std::make_shared<RigMailbox>();
  std::unique_ptr<RigLink> link;  // the thread; tests publish into the mailbox themselves

  std::uint64_t seen_sequence = 0;  // the last report the foreground took in
  RigReport seen;
  std::uint64_t tunes_requested = 0;
  std::uint64_t refusals_noticed = 0;
  bool loss_noticed = false;
  bool setting_noticed = false;
  std::array<std::uint64_t, band_count + 1> last_hz_on_band{};  // index 1..6, 0: not yet in this run
  std::string place_text;       // what the frequency place shows
};

}  // namespace zk
