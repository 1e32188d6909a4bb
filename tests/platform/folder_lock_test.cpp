// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/folder_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "platform/core/file_names.h"

namespace zk {
namespace {

class FolderLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_dir_ = std::filesystem::current_path();
    dir_ = std::filesystem::temp_directory_path() / ("zk_lock_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(old_dir_);
    std::filesystem::remove_all(dir_);
  }
  static std::string LockFileText() {
    std::ifstream in{std::string(folder_lock_file_name)};
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::filesystem::path old_dir_, dir_;
};

TEST_F(FolderLockTest, ASecondTakerIsRefusedWithTheFolderAndTheHolder) {
  std::string refusal;
  auto lock = FolderLock::Take(refusal);
  ASSERT_TRUE(lock) << refusal;
  const std::string pid = std::to_string(::getpid());
  EXPECT_EQ(LockFileText(), pid + "\n");

  // A second open of the file takes a lock of its own, as another process does.
  std::string second;
  EXPECT_FALSE(FolderLock::Take(second));
  EXPECT_EQ(second, "The folder " + dir_.string() + " is in use by another zkv-logger (process " + pid +
                        "): one logger at a time works in a contest folder.");
  EXPECT_EQ(LockFileText(), pid + "\n");  // the refused one wrote nothing

  lock.reset();
  EXPECT_FALSE(std::filesystem::exists(folder_lock_file_name));
  EXPECT_TRUE(FolderLock::Take(refusal)) << refusal;
}

TEST_F(FolderLockTest, ALockOfAKilledLoggerIsFreeAndItsFileIsTakenOver) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::string refusal;
    auto lock = FolderLock::Take(refusal);
    ::pause();  // until killed, the lock held
    _exit(lock ? 0 : 1);
  }
  std::string refusal;
  for (int i = 0; i < 500 && LockFileText() != std::to_string(child) + "\n"; ++i) ::usleep(10000);
  EXPECT_FALSE(FolderLock::Take(refusal));
  EXPECT_NE(refusal.find("(process " + std::to_string(child) + ")"), std::string::npos) << refusal;
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  EXPECT_TRUE(std::filesystem::exists(folder_lock_file_name));  // left behind, locking nothing
  auto lock = FolderLock::Take(refusal);
  ASSERT_TRUE(lock) << refusal;
  EXPECT_EQ(LockFileText(), std::to_string(::getpid()) + "\n");
}

TEST_F(FolderLockTest, ALockFileThatIsNoRegularFileIsReportedWithWhatToRemove) {
  const std::string name(folder_lock_file_name);
  std::ofstream("CALL_ZKV.DAT") << "DL1AB         12\r\n";
  const struct {
    const char* what;
    void (*make)(const std::string& name);
  } cases[] = {
      {"a link", [](const std::string& n) { std::filesystem::create_symlink("CALL_ZKV.DAT", n); }},
      {"a folder", [](const std::string& n) { std::filesystem::create_directory(n); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.make(name);
    std::string refusal;
    EXPECT_FALSE(FolderLock::Take(refusal));
    EXPECT_TRUE(refusal.starts_with("Runtime error ")) << refusal;
    EXPECT_NE(refusal.find(name + " is "), std::string::npos) << refusal;
    EXPECT_NE(refusal.find("remove it"), std::string::npos) << refusal;
    std::filesystem::remove(name);
  }
  std::ifstream in("CALL_ZKV.DAT");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "DL1AB         12\r\n");
}

// A leftover lock file with a second name (a backup made with cp -al): the
// name is taken off it and a file of its own is made, the other name keeps
// the old text. While another logger holds it, it is in use as any lock is.
TEST_F(FolderLockTest, ALeftoverWithASecondNameIsReplacedUnlessItIsHeld) {
  const std::string name(folder_lock_file_name);
  std::ofstream(name) << "4242\n";
  std::filesystem::create_hard_link(name, "BACKUP.PID");
  {
    std::string refusal;
    auto lock = FolderLock::Take(refusal);
    ASSERT_TRUE(lock) << refusal;
    EXPECT_EQ(LockFileText(), std::to_string(::getpid()) + "\n");
    EXPECT_EQ(std::filesystem::hard_link_count(name), 1u);
    std::ifstream backup("BACKUP.PID");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(backup), {}), "4242\n");
  }

  // The backup's name links to the lock of a running logger.
  std::string refusal;
  auto lock = FolderLock::Take(refusal);
  ASSERT_TRUE(lock) << refusal;
  std::filesystem::remove("BACKUP.PID");
  std::filesystem::create_hard_link(name, "BACKUP.PID");
  std::filesystem::create_directory("copy");
  std::filesystem::create_hard_link(name, "copy/" + name);
  std::filesystem::current_path("copy");
  std::string second;
  EXPECT_FALSE(FolderLock::Take(second));
  EXPECT_NE(second.find("in use by another zkv-logger (process " + std::to_string(::getpid()) + ")"),
            std::string::npos)
      << second;
  EXPECT_EQ(std::filesystem::hard_link_count(name), 3u);  // nothing removed
  std::filesystem::current_path(dir_);
}

}  // namespace
}  // namespace zk
