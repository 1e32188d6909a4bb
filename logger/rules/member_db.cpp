// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/rules/member_db.h"

#include <algorithm>

#include "common/text_utils.h"
#include "platform/linux/files.h"

namespace zk {

namespace {

constexpr char comment_mark = ';';
// A DOS text file may end with Ctrl-Z; nothing after it is read.
constexpr char dos_end_of_file = '\x1A';

std::string MemberKey(std::string_view call) {
  return PadRight(call.substr(0, std::min(call.size(), member_call_width)), member_call_width);
}

}  // namespace

void ReadMemberLines(MemberDb& db, std::string_view text) {
  if (const std::size_t end = text.find(dos_end_of_file); end != std::string_view::npos) text = text.substr(0, end);
  std::size_t pos = 0;
  while (pos < text.size() && !db.Full()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = line.substr(0, std::min(line.size(), member_line_width));
    if (!line.empty() && line.front() == comment_mark) continue;
    const std::size_t call_part = std::min(line.size(), member_call_width);
    db.member_table.emplace_back(UpperText(line.substr(0, call_part)) + std::string(line.substr(call_part)));
  }
}

void LoadMemberDb(MemberDb& db, int capacity) {
  db.member_table.clear();
  db.member_capacity = std::min(capacity, max_member_capacity);
  db.member_found = false;
  db.member_db_changed = false;
  const std::optional<std::string> text = ReadFileIfExists(member_file_name, member_file_max_bytes);
  if (!text) {
    ReplaceFile(member_file_name, "");
    return;
  }
  ReadMemberLines(db, *text);
}

std::optional<std::string> MemberNumberOf(const MemberDb& db, std::string_view call) {
  const std::string key = MemberKey(call);
  std::optional<std::string> number;
  // Every entry is looked at: when several match, the last one gives the number.
  for (const MemberRecord& entry : db.member_table) {
    const std::string_view text = entry.view();
    if (text.substr(0, std::min(text.size(), member_call_width)) == key)
      number = std::string(text.substr(member_call_width));
  }
  return number;
}

std::string FindMemberNumber(MemberDb& db, std::string_view call) {
  const std::optional<std::string> number = MemberNumberOf(db, call);
  db.member_found = number.has_value();
  return number.value_or("");
}

void LookupMember(MemberDb& db, QsoLog& log, std::string_view call) {
  const std::string number = FindMemberNumber(db, call);
  QsoRecord& contact = log.Current();
  if (log.IsNewContact() && contact.member_nr.empty()) contact.member_nr = number;
}

void LearnMember(MemberDb& db, std::string_view call, std::string_view member_nr) {
  if (db.Full()) return;
  db.member_table.emplace_back(MemberKey(call) + std::string(member_nr.substr(0, std::min<std::size_t>(member_nr.size(), 4))));
  db.member_db_changed = true;
}

std::string MemberFileText(const MemberDb& db) {
  std::string text;
  for (const MemberRecord& entry : db.member_table) {
    if (!entry.empty() && entry[0] == comment_mark) continue;
    text += entry.view();
    text += "\r\n";
  }
  return text;
}

void SaveMemberDb(MemberDb& db) {
  if (!db.member_db_changed) return;
  ReplaceFile(member_file_name, MemberFileText(db));
  db.member_db_changed = false;
}

}  // namespace zk
