// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/held_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "platform/linux/files.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

// Folders A and B of one scratch folder; the test runs in B.
class HeldFilesTest : public ::testing::Test {
 protected:
  // The process id and the test name in the folder name keep test programs that run side by side
  // apart.
  void SetUp() override {
    old_dir_ = fs::current_path();
    dir_ = fs::temp_directory_path() /
           ("zk_held_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "A");
    fs::create_directories(dir_ / "B");
    std::ofstream(dir_ / "A" / "TEST.PAR") << "LA1ABC\r\n";
    std::ofstream(dir_ / "A" / "TEST.LOG") << std::string(63, 'x');
    fs::current_path(dir_ / "B");
  }
  void TearDown() override {
    // Held files belong to the process, not to a fixture object, so a lock left here would reach
    // into the next test.
    ReleaseHeldFiles();
    // The check matters: kill with process 0 would signal the whole process group, the test
    // program included.
    if (holder_ > 0) {
      ::kill(holder_, SIGKILL);
      ::waitpid(holder_, nullptr, 0);
    }
    fs::current_path(old_dir_);
    fs::remove_all(dir_);
  }

  // Another logger, in folder A, holding the contest's files there.
  void StartHolderInA() {
    // The child writes its byte only after HoldFiles has returned, so the parent's read waits
    // until the locks are really taken.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    holder_ = ::fork();
    ASSERT_GE(holder_, 0);
    if (holder_ == 0) {
      ::prctl(PR_SET_NAME, "zkv-logger");
      if (::chdir("../A") != 0) _exit(2);
      // TEST.NOT does not exist in folder A: a missing name must not make HoldFiles refuse. An
      // empty text means success.
      const bool held = HoldFiles({"TEST.PAR", "TEST.LOG", "TEST.NOT"}).empty();
      [[maybe_unused]] const ssize_t n = ::write(ready[1], held ? "y" : "n", 1);
      // The locks last only as long as this process, so it sleeps until TearDown kills it.
      for (;;) ::pause();
    }
    ::close(ready[1]);
    char answer = 0;
    // The parent has closed its own write end, so a child that ends early makes this read return 0
    // instead of blocking.
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(answer, 'y');
  }

  // True when a process of its own cannot lock the file at the path.
  static bool Locked(const fs::path& path) {
    // Exit code 0 stands for locked. A file that cannot be opened gives 1, so a missing file
    // counts as not locked. A lock won by the probe goes away with the child.
    const pid_t child = ::fork();
    if (child == 0) {
      const int fd = ::open(path.c_str(), O_RDONLY);
      _exit(fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  // The holder set its process name to zkv-logger, which this wording depends on. The canonical
  // path resolves links in the temporary folder's own path.
  std::string InUse(const std::string& name) const {
    return "The file " + name + " is in use by another zkv-logger (process " + std::to_string(holder_) + " in " +
           fs::canonical(dir_ / "A").string() + "): one logger at a time writes a contest's files.";
  }

  fs::path old_dir_, dir_;
  pid_t holder_ = 0;
};

TEST_F(HeldFilesTest, AFileAnotherLoggerHoldsIsRefusedByWhateverPathItIsReached) {
  const struct {
    const char* what;
    void (*make)();
    // The name as it stands in folder B: the third case asks for TEST.LOG but is refused as
    // test.log.
    const char* refused;
    bool own_parameter_file;
  } cases[] = {
      {"symbolic links to the other folder's files",
       [] {
         fs::create_symlink("../A/TEST.PAR", "TEST.PAR");
         fs::create_symlink("../A/TEST.LOG", "TEST.LOG");
       },
       "TEST.PAR", false},
      {"hard links",
       [] {
         fs::create_hard_link("../A/TEST.PAR", "TEST.PAR");
         fs::create_hard_link("../A/TEST.LOG", "TEST.LOG");
       },
       "TEST.PAR", false},
      {"a parameter file of its own and the log by a link in lower case",
       [] {
         std::ofstream("TEST.PAR") << "OK1ABC\r\n";
         fs::create_symlink(fs::absolute("../A/TEST.LOG"), "test.log");
       },
       "test.log", true},
  };
  StartHolderInA();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    EXPECT_EQ(HoldFiles({"TEST.PAR", "TEST.LOG", "TEST.NOT"}), InUse(c.refused));
    if (c.own_parameter_file) {
      EXPECT_FALSE(Locked("TEST.PAR"));  // nothing is kept of a refused start
    }
    // Removing a link leaves its target alone, so the holder's files in A survive for the next
    // case.
    for (const fs::directory_entry& e : fs::directory_iterator(".")) fs::remove(e.path());
  }
  // Files of its own are taken.
  std::ofstream("TEST.PAR") << "OK1ABC\r\n";
  EXPECT_EQ(HoldFiles({"TEST.PAR", "TEST.LOG", "TEST.NOT"}), "");
  EXPECT_TRUE(Locked("TEST.PAR"));
}

TEST_F(HeldFilesTest, TheLockFollowsASavedFileAndComesWithACreatedOne) {
  std::ofstream("TEST.PAR") << "OK1ABC\r\n";
  ASSERT_EQ(HoldFiles({"TEST.PAR", "TEST.LOG"}), "");
  EXPECT_TRUE(Locked("TEST.PAR"));
  EXPECT_FALSE(fs::exists("TEST.LOG"));

  // A flock lock sits on the file, not on its name, so the replacement needs a lock of its own.
  ReplaceFile("TEST.PAR", "OK1ABC\r\nNEW\r\n");  // a new file under the name
  EXPECT_TRUE(Locked("TEST.PAR"));
  WriteAt("TEST.LOG", 0, std::string(63, 'y'));  // made here
  EXPECT_TRUE(Locked("TEST.LOG"));
  AppendToFile("OTHER.TXT", "not held\n");
  EXPECT_FALSE(Locked("OTHER.TXT"));

  // A second logger reaching them by links from folder A is refused.
  const pid_t second = ::fork();
  if (second == 0) {
    if (::chdir("../A") != 0) _exit(2);
    fs::remove("TEST.PAR");
    fs::remove("TEST.LOG");
    fs::create_symlink("../B/TEST.PAR", "TEST.PAR");
    fs::create_symlink("../B/TEST.LOG", "TEST.LOG");
    // The holder is now the test program, which does not bear the logger's name, hence "by
    // process". The exit code carries the result, as a failed expectation in the child would not
    // reach the parent.
    _exit(HoldFiles({"TEST.PAR", "TEST.LOG"}).starts_with("The file TEST.PAR is in use by process ") ? 0 : 1);
  }
  int status = 0;
  ::waitpid(second, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  ReleaseHeldFiles();
  EXPECT_FALSE(Locked("TEST.PAR"));
  EXPECT_FALSE(Locked("TEST.LOG"));
}

}  // namespace
}  // namespace zk
