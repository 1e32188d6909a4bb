// SPDX-License-Identifier: GPL-3.0-or-later
// Converts the CTY.DAT that Debian's hamradio-files package ships and reads the
// result back the way the logger reads its country prefix file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "ctyconv/cty_conversion.h"
#include "ctyconv/cty_lines.h"

namespace zk {
namespace {

constexpr const char* debian_cty_path = "/usr/share/hamradio-files/cty.dat";

struct LoadedPrefix {
  char points;
  std::string main_prefix;  // 5 characters
  std::string prefix;
};

// The logger's reading of a prefix line: points in column 1, main prefix in
// columns 3-7, from column 10 every comma ends one prefix of at most 9 characters.
std::vector<LoadedPrefix> LoadPrefixFile(std::string_view text, std::string& problems) {
  std::vector<LoadedPrefix> table;
  std::size_t line_nr = 0;
  for (std::string_view line : SplitLines(text)) {
    ++line_nr;
    if (line.empty() || line[0] == '#') continue;
    const auto problem = [&](const char* what) { problems += "line " + std::to_string(line_nr) + ": " + what + "\n"; };
    if (line[0] < '0' || line[0] > '3' || line.size() < 10) {
      problem("neither comment nor prefix line");
      continue;
    }
    if (line[1] != ' ' || line[8] != ',' || line.back() != ',') problem("not the prefix line layout");
    std::string pending;
    for (std::size_t i = 9; i < line.size(); ++i) {
      if (line[i] != ',') {
        if (pending.size() < 9) pending += line[i];
        continue;
      }
      if (pending.empty()) problem("empty prefix");
      table.push_back({line[0], std::string(line.substr(2, 5)), pending});
      pending.clear();
    }
  }
  return table;
}

// Longest leading part of the call that is listed; the first listing wins.
const LoadedPrefix* Resolve(const std::vector<LoadedPrefix>& table, std::string call) {
  std::map<std::string, const LoadedPrefix*> first;
  for (const LoadedPrefix& p : table) first.emplace(p.prefix, &p);
  for (; !call.empty(); call.pop_back())
    if (auto it = first.find(call); it != first.end()) return it->second;
  return nullptr;
}

TEST(DebianCtyDat, ConvertsIntoAFileTheLoggerReadsWhole) {
  if (!std::filesystem::exists(debian_cty_path)) GTEST_SKIP() << "hamradio-files is not installed";
  std::ifstream in(debian_cty_path, std::ios::binary);
  std::ostringstream input;
  input << in.rdbuf();

  const CtyConversion result = ConvertCtyDat(input.str(), {2023, 5, 3});
  ASSERT_TRUE(result.output) << result.lines_before_writing.back();
  const std::string& output = *result.output;

  std::size_t countries = 0, longest = 0;
  std::set<std::string> main_prefixes;
  for (std::string_view line : SplitLines(output)) {
    longest = std::max(longest, line.size());
    if (line.size() > 1 && line[0] == '#' && line[1] != '#' && line[1] != ' ') ++countries;
    if (!line.empty() && line[0] != '#') main_prefixes.insert(std::string(line.substr(2, 5)));
  }
  EXPECT_LE(longest, 80u);
  EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), std::count(output.begin(), output.end(), '\r'));
  EXPECT_EQ(countries, 340u);
  EXPECT_EQ(main_prefixes.size(), 340u);

  std::string problems;
  const std::vector<LoadedPrefix> table = LoadPrefixFile(output, problems);
  EXPECT_EQ(problems, "");
  EXPECT_EQ(table.size(), result.prefix_count);
  EXPECT_GT(result.prefix_count, 25000u);
  EXPECT_LT(result.prefix_count, 30000u);
  EXPECT_EQ(result.lines_after_writing.at(0),
            "Conversion ready ->  ZKVCTY.NEW  " + std::to_string(table.size()) + " prefix. writen.");

  const struct {
    const char* call;
    const char* main_prefix;
    char points;
  } calls[] = {
      {"DL1ABC", "DL   ", '1'}, {"UA9ABC", "UA9  ", '3'}, {"UA3ABC", "UA   ", '1'},
      {"N5XY", "K    ", '3'},   {"OK1ABC/P", "OK   ", '1'},
  };
  for (const auto& c : calls) {
    const LoadedPrefix* found = Resolve(table, c.call);
    ASSERT_NE(found, nullptr) << c.call;
    EXPECT_EQ(found->main_prefix, c.main_prefix) << c.call;
    EXPECT_EQ(found->points, c.points) << c.call;
  }
}

}  // namespace
}  // namespace zk
