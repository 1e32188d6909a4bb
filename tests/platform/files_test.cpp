// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/files.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>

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
  EXPECT_FALSE(ReadFileIfExists("missing.dat", 1 << 20));
  EXPECT_THROW(ReadWholeFile("missing.dat", 1 << 20), FatalErrorThrown);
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
  EXPECT_EQ(ReadWholeFile("KEEP.DAT", 1 << 20), "old contents");
  std::filesystem::remove("KEEP.DAT.$$$");
  ReplaceFile("keep.dat", "new");
  EXPECT_EQ(ReadWholeFile("KEEP.DAT", 1 << 20), "new");
  EXPECT_EQ(ListFiles("*"), std::vector<std::string>{"KEEP.DAT"});  // no temporary file left
}

TEST_F(FilesTest, WriteAtPlacesBytesAndCutsBackAHalfWrittenRecord) {
  WriteAt("LOG", 0, std::string(63, 'a'));
  WriteAt("LOG", 63, std::string(63, 'b'));
  WriteAt("LOG", 0, std::string(63, 'c'));
  EXPECT_EQ(ReadWholeFile("LOG", 1 << 20), std::string(63, 'c') + std::string(63, 'b'));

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
  EXPECT_EQ(ReadWholeFile("LOG", 1 << 20).size(), 126u);
}

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

int FatalNumberOf(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const FatalErrorThrown& e) {
    return e.error_number;
  }
  return 0;
}

TEST_F(FilesTest, ATemporaryNameIsNeverWrittenThrough) {
  std::ofstream("outside") << "not to be touched";
  std::filesystem::create_directory("folder");
  std::filesystem::current_path("folder");
  ReplaceFile("KEEP.DAT", "old");
  // Links planted under the temporary name: to a file outside, and to a file not there yet.
  std::filesystem::create_symlink("../outside", "KEEP.DAT.$$$");
  ReplaceFile("KEEP.DAT", "new");
  EXPECT_EQ(ReadWholeFile("KEEP.DAT", 100), "new");
  std::filesystem::create_symlink("../planted", "KEEP.DAT.$$$");
  ReplaceFile("KEEP.DAT", "newer");
  EXPECT_EQ(ReadWholeFile("KEEP.DAT", 100), "newer");
  EXPECT_FALSE(std::filesystem::is_symlink("KEEP.DAT"));
  EXPECT_EQ(ListFiles("*"), std::vector<std::string>{"KEEP.DAT"});
  std::filesystem::current_path("..");
  EXPECT_EQ(Contents("outside"), "not to be touched");
  EXPECT_FALSE(std::filesystem::exists("planted"));
}

TEST_F(FilesTest, ASaveThroughALinkGoesToItsTargetAndTheLinkStays) {
  std::filesystem::create_directories("stick/logs");
  std::ofstream("stick/logs/TEST.LOG") << "old";
  std::filesystem::create_symlink("logs/TEST.LOG", "stick/current");  // a relative link to a link
  std::filesystem::create_symlink("stick/current", "TEST.LOG");
  ReplaceFile("test.log", "new");
  EXPECT_TRUE(std::filesystem::is_symlink("TEST.LOG"));
  EXPECT_TRUE(std::filesystem::is_symlink("stick/current"));
  EXPECT_EQ(Contents("stick/logs/TEST.LOG"), "new");
  EXPECT_EQ(ReadWholeFile("TEST.LOG", 100), "new");
  for (const char* folder : {".", "stick", "stick/logs"})
    for (const auto& e : std::filesystem::directory_iterator(folder))
      EXPECT_FALSE(e.path().string().ends_with("$$$")) << e.path();
  // A link to a file that is not there yet: the save makes it there.
  std::filesystem::create_symlink("stick/logs/NEW.PAR", "NEW.PAR");
  ReplaceFile("NEW.PAR", "made");
  EXPECT_TRUE(std::filesystem::is_symlink("NEW.PAR"));
  EXPECT_EQ(Contents("stick/logs/NEW.PAR"), "made");
  // A loop of links is refused, not followed for ever.
  std::filesystem::create_symlink("LOOP.B", "LOOP.A");
  std::filesystem::create_symlink("LOOP.A", "LOOP.B");
  EXPECT_EQ(FatalNumberOf([] { ReplaceFile("LOOP.A", "x"); }), ELOOP);
}

TEST_F(FilesTest, SpecialFilesAreRefusedWithoutWaitingAndNothingIsWritten) {
  alarm(10);  // a FIFO that blocks would hang here: the alarm ends the test instead
  ASSERT_EQ(::mkfifo("PIPE.DAT", 0644), 0);
  std::filesystem::create_symlink("/dev/zero", "ZERO.DAT");
  std::filesystem::create_symlink("/dev/null", "NULL.DAT");
  std::filesystem::create_directory("DIR.DAT");
  for (const char* name : {"PIPE.DAT", "ZERO.DAT", "NULL.DAT", "DIR.DAT"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(FatalNumberOf([&] { ReadFileIfExists(name, 1 << 20); }), EINVAL);
    EXPECT_EQ(FatalNumberOf([&] { ReadFileStart(name, 1 << 20); }), EINVAL);
    EXPECT_EQ(FatalNumberOf([&] { ReplaceFile(name, "x"); }), EINVAL);
    EXPECT_EQ(FatalNumberOf([&] { AppendToFile(name, "x"); }), EINVAL);
    EXPECT_EQ(FatalNumberOf([&] { WriteAt(name, 0, "x"); }), EINVAL);
    try {
      ReadFileIfExists(name, 1 << 20);
    } catch (const FatalErrorThrown& e) {
      EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
    }
  }
  // Each stays what it was; no temporary file is left.
  EXPECT_EQ(std::filesystem::status("PIPE.DAT").type(), std::filesystem::file_type::fifo);
  EXPECT_TRUE(std::filesystem::is_symlink("ZERO.DAT"));
  EXPECT_TRUE(std::filesystem::is_directory("DIR.DAT"));
  EXPECT_FALSE(std::filesystem::exists("PIPE.DAT.$$$"));
  // A FIFO with a writer at its other end is refused just the same.
  const int writer = ::open("PIPE.DAT", O_RDWR | O_NONBLOCK);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(::write(writer, "data", 4), 4);
  EXPECT_EQ(FatalNumberOf([] { ReadFileIfExists("PIPE.DAT", 1 << 20); }), EINVAL);
  ::close(writer);
  alarm(0);
}

TEST_F(FilesTest, ReadsStopAtTheSizeAFileMayHave) {
  std::ofstream("SMALL.DAT") << "0123456789";
  EXPECT_EQ(ReadWholeFile("SMALL.DAT", 10), "0123456789");  // exactly the limit
  EXPECT_EQ(FatalNumberOf([] { ReadWholeFile("SMALL.DAT", 9); }), EFBIG);
  EXPECT_EQ(ReadFileStart("SMALL.DAT", 4), "0123");
  EXPECT_EQ(ReadFileStart("SMALL.DAT", 100), "0123456789");
  // A 2 GB sparse file: refused by its size at once, or only its start read.
  {
    std::ofstream("HUGE.DAT") << "";
  }
  std::filesystem::resize_file("HUGE.DAT", 2ull << 30);
  try {
    ReadFileIfExists("HUGE.DAT", 1 << 20);
    ADD_FAILURE() << "a 2 GB file was read";
  } catch (const FatalErrorThrown& e) {
    EXPECT_EQ(e.error_number, EFBIG);
    EXPECT_NE(std::string(e.what()).find("HUGE.DAT"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("1048576"), std::string::npos);
  }
  EXPECT_EQ(ReadFileStart("HUGE.DAT", 14000), std::string(14000, '\0'));
  EXPECT_EQ(FileSize("HUGE.DAT"), 2ull << 30);
  EXPECT_FALSE(FileSize("MISSING.DAT"));
}

}  // namespace
}  // namespace zk
