// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/file_names.h"

#include <cctype>

namespace zk {
namespace {
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
}  // namespace

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == '\0' || static_cast<unsigned char>(c) < 32) return false;
  return true;
}

std::string UpperName(std::string_view name) {
  std::string s(name);
  for (char& c : s) c = Upper(c);
  return s;
}

bool SameFileName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

bool IsProgramFileName(std::string_view name) {
  static constexpr std::string_view patterns[] = {
      "*.LOG", "*.PAR", "*.NOT", "*.SET", "*.FIL", "*.RES", "*.ADI", "*.CBR", "*.FRQ", "*.NET", "*.QSL", "*.USR",
      "*.BAK", "*.BK?", "*.$$$", "CALL_ZKV.DAT", "ZKVCTY.DAT", "ZKVCTY.NEW", "ZKVCLOCK.DAT", "CTY.DAT", "MASTER.SCP",
      folder_lock_file_name,
  };
  for (std::string_view pattern : patterns)
    if (MatchesPattern(name, pattern)) return true;
  return false;
}

bool MatchesPattern(std::string_view name, std::string_view pattern) {
  // Iterative wildcard match with one backtrack point.
  std::size_t n = 0, p = 0, star = std::string_view::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || Upper(pattern[p]) == Upper(name[n]))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace zk
