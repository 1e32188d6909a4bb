#pragma once
// File-name rules of the programs: every file lives in the current folder,
// names compare without regard to case, new files get upper-case names.
#include <string>
#include <string_view>

namespace zk {

// True for a name that can only mean a file in the current folder.
bool IsPlainFileName(std::string_view name);
std::string UpperName(std::string_view name);
bool SameFileName(std::string_view a, std::string_view b);
// DOS-style pattern with '*' and '?', compared without regard to case.
bool MatchesPattern(std::string_view name, std::string_view pattern);

}  // namespace zk
