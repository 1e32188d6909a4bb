// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finding and reading the super-check-partial list at start-up.
#include <cstddef>
#include <string>
#include <string_view>

#include "logger/scp/scp_list.h"
#include "logger/scp/scp_state.h"

namespace zk {

constexpr std::string_view scp_file_name = "MASTER.SCP";
// More than a list of scp_max_lines calls ever needs; the rest of a bigger
// file is not read.
constexpr std::size_t scp_max_file_bytes = std::size_t{16} << 20;

// The list from the file named by path_setting (the value of ZK_SCP; null or
// empty when unset), else from MASTER.SCP of the current folder in any letter
// case. A missing file leaves the list empty and off (a file ZK_SCP names
// is told missing in setting_problem); a damaged one gives the calls read
// before the damage and a notice.
void LoadScp(ScpState& scp, const char* path_setting);

// The list from the bytes of the file; cut tells that the file went on
// beyond them.
void SetScpList(ScpState& scp, std::string_view bytes, bool cut);

// The notice for a damaged list that gave this many calls.
std::string ScpDamageNotice(std::size_t calls);

}  // namespace zk
