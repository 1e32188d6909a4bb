#include "platform/linux/files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "platform/core/fatal.h"

namespace zk {
namespace {

// Each test runs in a scratch folder of its own; failures throw instead of ending the program.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_dir_ = std::filesystem::current_path();
    dir_ = std::filesystem::temp_directory_path() / ("zk_files_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
    SetFatalHandler([](int err, const std::string& what) { throw FatalErrorThrown(err, what); });
  }
  void TearDown() override {
    SetFatalHandler(nullptr);
    std::filesystem::current_path(old_dir_);
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path old_dir_, dir_;
};

TEST_F(FilesTest, NamesAreFoundWithoutRegardToCaseAndNewOnesAreUpperCase) {
  ReplaceFile("Test.Log", "x");  // a new file gets the upper-case name
  EXPECT_TRUE(std::filesystem::exists("TEST.LOG"));
  EXPECT_EQ(FindFile("test.log"), "TEST.LOG");
  EXPECT_EQ(NameForWriting("test.LOG"), "TEST.LOG");  // an existing file keeps its own name
  AppendToFile("b.par", "1");
  AppendToFile("A.PAR", "2");
  AppendToFile("c.txt", "3");
  std::filesystem::create_directory("D.PAR");  // folders are no files
  EXPECT_EQ(ListFiles("*.par"), (std::vector<std::string>{"A.PAR", "B.PAR"}));
  EXPECT_FALSE(FindFile("../etc/passwd"));
  EXPECT_FALSE(ReadFileIfExists("missing.dat"));
  EXPECT_THROW(ReadWholeFile("missing.dat"), FatalErrorThrown);
  EXPECT_THROW(ReplaceFile("../escape", "x"), FatalErrorThrown);
}

TEST_F(FilesTest, ListingsLeaveOutNamesWithControlBytes) {
  AppendToFile("GOOD.LOG", "");
  std::ofstream(std::string("E\x1b]0;\x07.LOG")) << "x";  // no file operation would open it
  std::ofstream(std::string("T\tAB.LOG")) << "x";
  EXPECT_EQ(ListFiles("*.LOG"), std::vector<std::string>{"GOOD.LOG"});
}

TEST_F(FilesTest, ReplaceKeepsTheOldFileWhenTheNewOneCannotBeWritten) {
  ReplaceFile("KEEP.DAT", "old contents");
  std::filesystem::create_directory("KEEP.DAT.$$$");  // the temporary file cannot be made
  EXPECT_THROW(ReplaceFile("KEEP.DAT", "new"), FatalErrorThrown);
  EXPECT_EQ(ReadWholeFile("KEEP.DAT"), "old contents");
  std::filesystem::remove("KEEP.DAT.$$$");
  ReplaceFile("keep.dat", "new");
  EXPECT_EQ(ReadWholeFile("KEEP.DAT"), "new");
  EXPECT_EQ(ListFiles("*"), std::vector<std::string>{"KEEP.DAT"});  // no temporary file left
}

TEST_F(FilesTest, WriteAtPlacesBytesAndCutsBackAHalfWrittenRecord) {
  WriteAt("LOG", 0, std::string(63, 'a'));
  WriteAt("LOG", 63, std::string(63, 'b'));
  WriteAt("LOG", 0, std::string(63, 'c'));
  EXPECT_EQ(ReadWholeFile("LOG"), std::string(63, 'c') + std::string(63, 'b'));

  // A file size limit makes the next record's write stop half-way, as a full disk does.
  struct sigaction ignore {}, old_action {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &old_action);
  rlimit old_limit{};
  getrlimit(RLIMIT_FSIZE, &old_limit);
  rlimit limit = old_limit;
  limit.rlim_cur = 150;
  setrlimit(RLIMIT_FSIZE, &limit);
  EXPECT_THROW(WriteAt("LOG", 126, std::string(63, 'd')), FatalErrorThrown);
  setrlimit(RLIMIT_FSIZE, &old_limit);
  sigaction(SIGXFSZ, &old_action, nullptr);
  EXPECT_EQ(ReadWholeFile("LOG").size(), 126u);
}

}  // namespace
}  // namespace zk
