// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/rules/member_db.h"

#include <gtest/gtest.h>
#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/fatal.h"
#include "tests/logger/rules/rules_fixture.h"

namespace zk {
namespace {

using test::RulesData;

std::vector<std::string> Entries(const MemberDb& db) {
  std::vector<std::string> out;
  for (const MemberRecord& e : db.member_table) out.push_back(e.str());
  return out;
}

TEST(ReadMemberLines, KeepsEighteenCharactersAndUpperCasesTheCall) {
  MemberDb db;
  ReadMemberLines(db,
                  "dl1abc        0123\r\n"
                  "; a comment\r\n"
                  "ok1xyz        0077 and some notes\n"
                  "\r\n"
                  "s5\x82x          12ab\r\n"
                  "w1aw\r\n"
                  "last          9\x1A"
                  "after the end of file\r\n");
  EXPECT_EQ(Entries(db), (std::vector<std::string>{"DL1ABC        0123", "OK1XYZ        0077", "",
                                                   "S5\x82X          12ab", "W1AW", "LAST          9"}));
}

TEST(ReadMemberLines, StopsAtAFullTable) {
  MemberDb db;
  db.member_capacity = 2;
  ReadMemberLines(db, "A1\r\nB1\r\nC1\r\n");
  EXPECT_EQ(Entries(db), (std::vector<std::string>{"A1", "B1"}));
}

TEST(FindMemberNumber, WholeCallMatchesAndTheLastEntryWins) {
  MemberDb db;
  ReadMemberLines(db,
                  "DL1ABC        0123\r\n"
                  "DL1ABCD       0999\r\n"
                  "OK1XYZ        0077\r\n"
                  "DL1ABC        0456\r\n"
                  "SHORT\r\n");
  struct Case {
    const char* call;
    bool found;
    const char* number;
  };
  const Case cases[] = {{"DL1ABC", true, "0456"}, {"DL1AB", false, ""}, {"OK1XYZ", true, "0077"},
                        {"SHORT", false, ""},     {"", false, ""},      {"dl1abc", false, ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(FindMemberNumber(db, c.call), c.number) << c.call;
    EXPECT_EQ(db.member_found, c.found) << c.call;
  }
}

TEST(FindMemberNumber, AnEntryWithoutNumberStillCountsAsFound) {
  MemberDb db;
  ReadMemberLines(db, "DL1ABC        0123\r\nDL1ABC        \r\n");
  EXPECT_EQ(FindMemberNumber(db, "DL1ABC"), "");
  EXPECT_TRUE(db.member_found);
}

struct LookupTest : RulesData {
  LookupTest() { ReadMemberLines(rules.members, "DL1ABC        0123\r\n"); }
};

TEST_F(LookupTest, FillsOnlyAnEmptyNumberOfANewContact) {
  LookupMember(rules.members, log, "DL1ABC");
  EXPECT_EQ(log.Current().member_nr.str(), "0123");

  log.Current().member_nr = "55";  // typed before the call was entered
  LookupMember(rules.members, log, "DL1ABC");
  EXPECT_EQ(log.Current().member_nr.str(), "55");
  EXPECT_TRUE(rules.members.member_found);

  log.Current().member_nr = "";
  LookupMember(rules.members, log, "OK1XYZ");
  EXPECT_EQ(log.Current().member_nr.str(), "");
  EXPECT_FALSE(rules.members.member_found);
}

TEST_F(LookupTest, LeavesALoggedContactAlone) {
  Add("OK1XYZ");
  Add("OK1ZZZ");
  log.current_qso = 1;
  LookupMember(rules.members, log, "DL1ABC");
  EXPECT_TRUE(rules.members.member_found);
  EXPECT_EQ(log.Slot(1).member_nr.str(), "");
}

TEST(LearnMember, AppendsThePaddedCallAndNumberUntilFull) {
  MemberDb db;
  db.member_capacity = max_member_capacity;
  for (int i = 0; i < max_member_capacity - 1; ++i) db.member_table.emplace_back("X");
  LearnMember(db, "OK1XYZ", "77");
  EXPECT_EQ(db.member_table.back().str(), "OK1XYZ        77");
  EXPECT_TRUE(db.member_db_changed);
  EXPECT_EQ(db.member_count(), max_member_capacity);
  LearnMember(db, "OK1ZZZ", "78");
  EXPECT_EQ(db.member_count(), max_member_capacity);
  EXPECT_EQ(db.member_table.back().str(), "OK1XYZ        77");
}

// Each test runs in a folder of its own.
struct MemberFileTest : ::testing::Test {
  std::filesystem::path old_dir = std::filesystem::current_path();
  std::filesystem::path dir;
  MemberFileTest() {
    std::string templ = (std::filesystem::temp_directory_path() / "member_db_XXXXXX").string();
    dir = ::mkdtemp(templ.data());
    std::filesystem::current_path(dir);
    SetFatalHandler([](int error, const std::string& what) { throw FatalErrorThrown(error, what); });
  }
  ~MemberFileTest() override {
    SetFatalHandler(nullptr);
    std::filesystem::current_path(old_dir);
    std::filesystem::remove_all(dir);
  }
  static void Put(const std::string& name, const std::string& bytes) { std::ofstream(name, std::ios::binary) << bytes; }
  static std::string Get(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(MemberFileTest, AMissingFileIsCreatedEmpty) {
  MemberDb db;
  db.member_table.emplace_back("OLD");
  LoadMemberDb(db);
  EXPECT_EQ(db.member_count(), 0);
  ASSERT_TRUE(std::filesystem::exists("CALL_ZKV.DAT"));
  EXPECT_EQ(std::filesystem::file_size("CALL_ZKV.DAT"), 0u);
}

TEST_F(MemberFileTest, ALearnedEntryIsSavedAndCommentsAreDropped) {
  Put("call_zkv.dat", "; club list\r\ndl1abc        0123\r\n;\r\nOK1AA         0001\r\n");
  MemberDb db;
  LoadMemberDb(db);
  EXPECT_EQ(db.member_count(), 2);

  SaveMemberDb(db);  // nothing learned: the file stays as it was
  EXPECT_EQ(Get("call_zkv.dat"), "; club list\r\ndl1abc        0123\r\n;\r\nOK1AA         0001\r\n");

  LearnMember(db, "OK1XYZ", "77");
  SaveMemberDb(db);
  EXPECT_EQ(Get("call_zkv.dat"), "DL1ABC        0123\r\nOK1AA         0001\r\nOK1XYZ        77\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 1);
}

}  // namespace
}  // namespace zk
