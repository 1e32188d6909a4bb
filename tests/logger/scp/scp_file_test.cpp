// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/scp/scp_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/core/fatal.h"
#include "tests/support/scratch_folder.h"

namespace zk {
namespace {

using testing::WriteBytes;

class ScpFile : public ::testing::Test {
 protected:
  testing::ScratchFolder folder;
  testing::ThrowOnFatal fatal;
  ScpState scp;
  std::vector<std::string> Calls() const {
    std::vector<std::string> calls;
    for (std::size_t id = 0; id < scp.index.size(); ++id) calls.emplace_back(scp.index.Call(id));
    return calls;
  }
};

TEST_F(ScpFile, FoundInTheFolderInAnyLetterCase) {
  WriteBytes("master.Scp", "# list\nDL1ABC\nK1AB\n");
  LoadScp(scp, nullptr);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"DL1ABC", "K1AB"}));
  EXPECT_TRUE(scp.on);
  EXPECT_TRUE(scp.Active());
  EXPECT_EQ(scp.notice, "");
}

TEST_F(ScpFile, TheSettingNamesAFileAnywhereAndComesFirst) {
  WriteBytes("MASTER.SCP", "DL1ABC\n");
  std::filesystem::create_directory("elsewhere");
  WriteBytes("elsewhere/calls.txt", "OK1XYZ\n");
  const std::string path = (folder.Path() / "elsewhere" / "calls.txt").string();
  LoadScp(scp, path.c_str());
  EXPECT_EQ(Calls(), std::vector<std::string>{"OK1XYZ"});
  // An empty setting counts as none.
  ScpState from_folder;
  LoadScp(from_folder, "");
  EXPECT_EQ(from_folder.index.size(), 1u);
}

TEST_F(ScpFile, MissingOrEmptyListsAreNoErrorAndStayOff) {
  LoadScp(scp, nullptr);
  EXPECT_FALSE(scp.Loaded());
  EXPECT_FALSE(scp.on);
  EXPECT_EQ(scp.setting_problem, "") << "no list in the folder is nothing to tell";
  for (const std::string& path : {(folder.Path() / "none" / "MASTER.SCP").string(), (folder.Path() / "MISSING").string()}) {
    ScpState named;
    LoadScp(named, path.c_str());
    EXPECT_FALSE(named.Loaded());
    EXPECT_EQ(named.setting_problem, "ZK_SCP=" + path + ": no such file") << "a list named and missing is told";
  }
  WriteBytes("MASTER.SCP", "# only a comment\n\n");
  LoadScp(scp, nullptr);
  EXPECT_FALSE(scp.on);
  EXPECT_EQ(scp.notice, "");
}

TEST_F(ScpFile, ADamagedListKeepsWhatCameBeforeAndSaysSo) {
  WriteBytes("MASTER.SCP", std::string("DL1ABC\nK1AB\n\x01\x02\x03\nOK1XYZ\n"));
  LoadScp(scp, nullptr);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"DL1ABC", "K1AB"}));
  EXPECT_TRUE(scp.on);
  EXPECT_EQ(scp.notice, "SCP file damaged: 2 calls read");
  // A file read only in part: its cut last line is no call.
  ScpState cut;
  SetScpList(cut, "DL1ABC\nK1AB\nOK1XY", true);
  EXPECT_EQ(cut.index.size(), 2u);
  EXPECT_EQ(cut.notice, "SCP file damaged: 2 calls read");
}

TEST_F(ScpFile, AFileBiggerThanTheCapIsReadOnlyToTheCap) {
  std::string big(scp_max_file_bytes + 10, '#');
  big.replace(0, 7, "DL1ABC\n");
  WriteBytes("MASTER.SCP", big);
  LoadScp(scp, nullptr);
  EXPECT_EQ(Calls(), std::vector<std::string>{"DL1ABC"});
  EXPECT_EQ(scp.notice, "SCP file damaged: 1 calls read");
}

TEST_F(ScpFile, SomethingThatIsNoFileIsAnErrorNotAHang) {
  std::filesystem::create_directory("folder");
  ASSERT_EQ(::mkfifo("pipe", 0600), 0);
  for (const char* name : {"folder", "pipe"}) {
    const std::string path = (folder.Path() / name).string();
    try {
      LoadScp(scp, path.c_str());
      ADD_FAILURE() << name << " was read";
    } catch (const FatalErrorThrown& e) {
      EXPECT_EQ(e.error_number, EINVAL) << name;
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace zk
