// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The member call database: known club stations with their member numbers,
// kept in a text file of the current folder, one entry a line (the call
// padded to 14 characters, then the number).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logger/log/qso_log.h"
#include "platform/core/short_text.h"

namespace zk {

inline constexpr std::string_view member_file_name = "CALL_ZKV.DAT";
constexpr int max_member_capacity = 5500;
// 5500 members take 110 kB; the rest leaves room for comment lines.
constexpr std::uint64_t member_file_max_bytes = 1024 * 1024;
constexpr std::size_t member_call_width = 14;
constexpr std::size_t member_line_width = 18;

using MemberRecord = ShortText<18>;

struct MemberDb {
  std::vector<MemberRecord> member_table;  // file order, then the learned entries
  int member_capacity = max_member_capacity;
  bool member_found = false;       // the last look-up matched an entry
  bool member_db_changed = false;  // something was learned: save at quit
  bool dbase_on = true;            // look-up switched on

  int member_count() const { return static_cast<int>(member_table.size()); }
  bool Full() const { return member_count() >= member_capacity; }
};

// Entries from the file's text: the first 18 characters of each line, ';'
// lines skipped, the call part upper-cased; reading stops at a full table.
void ReadMemberLines(MemberDb& db, std::string_view text);
// Empties the table, then reads the file, or creates it empty when missing.
void LoadMemberDb(MemberDb& db, int capacity = max_member_capacity);
// The member number of the last entry that begins with the call padded to 14
// characters; nullopt when no entry does.
std::optional<std::string> MemberNumberOf(const MemberDb& db, std::string_view call);
// The same as a look-up: "" when nothing matched; sets member_found.
std::string FindMemberNumber(MemberDb& db, std::string_view call);
// The look-up of the entry loop: also fills an empty member_nr of a new
// contact on the entry line (a typed number is never overwritten).
void LookupMember(MemberDb& db, QsoLog& log, std::string_view call);
// Appends the call padded to 14 characters and the number, unless the table is full.
void LearnMember(MemberDb& db, std::string_view call, std::string_view member_nr);
// The file's text as SaveMemberDb writes it: every entry but ';' lines, CR LF ended.
std::string MemberFileText(const MemberDb& db);
// Writes the file anew (through a temporary file) when something was learned.
void SaveMemberDb(MemberDb& db);

}  // namespace zk
