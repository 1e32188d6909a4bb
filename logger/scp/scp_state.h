// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The super-check-partial list of the running logger: read once at start-up,
// switched off and on by the operator.
#include <string>

#include "logger/scp/scp_index.h"

namespace zk {

struct ScpState {
  ScpIndex index;      // empty without a list
  bool on = false;     // on whenever a list was read, until the operator switches it
  std::string notice;  // shown once the entry screen stands: the list was damaged
  std::string setting_problem;  // told once the entry screen stands: ZK_SCP names no file

  bool Loaded() const { return !index.empty(); }
  bool Active() const { return on && Loaded(); }
};

}  // namespace zk
