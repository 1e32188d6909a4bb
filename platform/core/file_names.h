// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// File-name rules of the programs: every file lives in the current folder,
// names compare without regard to case, new files get upper-case names.
#include <cstdint>
#include <string>
#include <string_view>

namespace zk {

// The file that keeps a contest folder to one logger; no other use is made of the name.
inline constexpr std::string_view folder_lock_file_name = "ZKVLOCK.PID";

// The country prefix file, which zkv-ctyconv writes (as ZKVCTY.NEW) and
// zkv-logger reads: the most the logger reads of it, which the converter
// never writes past. A file converted from the whole of today's CTY.DAT
// holds about 240 kB.
inline constexpr std::string_view country_file_name = "ZKVCTY.DAT";
inline constexpr std::uint64_t country_file_max_bytes = 4 * 1024 * 1024;

// True for a name that can only mean a file in the current folder.
bool IsPlainFileName(std::string_view name);
std::string UpperName(std::string_view name);
bool SameFileName(std::string_view a, std::string_view b);
// DOS-style pattern with '*' and '?', compared without regard to case.
bool MatchesPattern(std::string_view name, std::string_view pattern);
// True for a name the programs use for their own files (contest files,
// reports, setups, operator and label files, the member and country files,
// backups and temporary files, the folder lock), in any letter case.
bool IsProgramFileName(std::string_view name);

}  // namespace zk
