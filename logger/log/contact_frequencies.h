// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The radio's frequency of each logged contact, where one is known (from rig
// control). Kept beside the log, never in the 63-byte record; empty without a rig.
#include <cstdint>
#include <vector>

namespace zk {

struct ContactFrequencies {
  std::vector<std::uint64_t> hz;  // index qso_nr - 1; 0 means not known

  std::uint64_t At(int qso_nr) const {
    if (qso_nr < 1 || static_cast<std::size_t>(qso_nr) > hz.size()) return 0;
    return hz[static_cast<std::size_t>(qso_nr - 1)];
  }
  void Set(int qso_nr, std::uint64_t frequency_hz) {
    if (qso_nr < 1) return;
    if (hz.size() < static_cast<std::size_t>(qso_nr)) hz.resize(static_cast<std::size_t>(qso_nr), 0);
    hz[static_cast<std::size_t>(qso_nr - 1)] = frequency_hz;
  }
};

}  // namespace zk
