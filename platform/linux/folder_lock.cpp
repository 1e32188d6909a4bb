// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "platform/core/fatal.h"
#include "platform/core/file_names.h"

namespace zk {
namespace {

constexpr int max_attempts = 10;
const char* const lock_name = folder_lock_file_name.data();  // the name is a C string literal

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Opens the lock file, never through a link and only when it is a regular
// file. -1 with the refusal set, which says what to remove.
int OpenLockFile(int flags, struct stat& st, std::string& refusal) {
  const int fd = ::open(lock_name, flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0 && errno == ELOOP) {
    refusal = FatalLine(ELOOP, std::string(lock_name) + " is a link: remove it, no logger is ever kept to it");
    return -1;
  }
  const bool regular = fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (!regular && (fd >= 0 || errno == EISDIR)) {
    if (fd >= 0) ::close(fd);
    refusal = FatalLine(EINVAL, std::string(lock_name) + " is not a regular file: remove it, no logger uses it");
    return -1;
  }
  if (fd < 0) refusal = FatalLine(errno, std::string("cannot open ") + lock_name);
  return fd;
}

// The process id at the start of the file; 0 when none can be read.
int HolderPid(int fd) {
  char text[24] = {};
  const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
  long pid = 0;
  for (ssize_t i = 0; i < n && text[i] >= '0' && text[i] <= '9' && pid < INT_MAX / 10; ++i)
    pid = pid * 10 + (text[i] - '0');
  return static_cast<int>(pid);
}

std::string CurrentFolder() {
  char path[PATH_MAX];
  return ::getcwd(path, sizeof path) != nullptr ? std::string(path) : std::string(".");
}

std::string InUseLine(int holder_pid) {
  const std::string holder = holder_pid > 0 ? " (process " + std::to_string(holder_pid) + ")" : "";
  return "The folder " + PrintableText(CurrentFolder()) + " is in use by another zkv-logger" + holder +
         ": one logger at a time works in a contest folder.";
}

// Replaces the file's contents with this process's id, through a second
// open of the locked file that is closed again at once.
bool WritePid(const struct stat& locked, std::string& refusal) {
  struct stat st {};
  const int fd = OpenLockFile(O_WRONLY, st, refusal);
  if (fd < 0) return false;
  const std::string pid = std::to_string(::getpid()) + "\n";
  errno = EIO;
  const bool written = SameFile(st, locked) && ::ftruncate(fd, 0) == 0 &&
                       ::pwrite(fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size());
  if (!written) refusal = FatalLine(errno, std::string("cannot write ") + lock_name);
  ::close(fd);
  return written;
}

}  // namespace

std::unique_ptr<FolderLock> FolderLock::Take(std::string& refusal) {
  for (int attempt = 0; attempt < max_attempts; ++attempt) {
    // The lock is held through a descriptor opened for reading only, so that
    // the run keeps no file of the folder open for writing (the folder's
    // file system can still be made read-only).
    struct stat opened {};
    int fd = OpenLockFile(O_RDONLY | O_CREAT, opened, refusal);
    if (fd < 0) return nullptr;
    int locked = ::flock(fd, LOCK_EX | LOCK_NB);
    if (locked != 0 && errno == EBADF) {
      // A network file system locks only a file opened for writing.
      ::close(fd);
      fd = OpenLockFile(O_RDWR, opened, refusal);
      if (fd < 0) return nullptr;
      locked = ::flock(fd, LOCK_EX | LOCK_NB);
    }
    if (locked != 0) {
      const int err = errno;
      refusal = err == EWOULDBLOCK ? InUseLine(HolderPid(fd)) : FatalLine(err, std::string("cannot lock ") + lock_name);
      ::close(fd);
      return nullptr;
    }
    // A holder that just ended removed the file after it was opened here:
    // the lock counts only on the file that has the name now.
    struct stat named {};
    if (::lstat(lock_name, &named) != 0 || !SameFile(opened, named)) {
      ::close(fd);
      continue;
    }
    // A leftover that has a second name too (a copy made with cp -al) locks
    // nothing and must not be written: its name is taken off it, the other
    // name keeps it as it is, and a file of its own is made in its place.
    if (opened.st_nlink != 1) {
      const bool removed = ::unlink(lock_name) == 0;
      const int err = errno;
      ::close(fd);
      if (!removed) {
        refusal = FatalLine(err, std::string("cannot remove the leftover ") + lock_name);
        return nullptr;
      }
      continue;
    }
    if (!WritePid(opened, refusal)) {
      // Nothing is left behind: the file made here goes again while it is still held.
      ::unlink(lock_name);
      ::close(fd);
      return nullptr;
    }
    return std::unique_ptr<FolderLock>(new FolderLock(fd));
  }
  refusal = FatalLine(EAGAIN, std::string("cannot lock ") + lock_name);
  return nullptr;
}

FolderLock::FolderLock(int fd) : fd_(fd) {
  exit_hook_ = AddExitHook([this] { Release(); });
}

FolderLock::~FolderLock() {
  RemoveExitHook(exit_hook_);
  Release();
}

void FolderLock::Release() {
  if (fd_ < 0) return;
  // Removed while still held, so that no other logger takes the old file in
  // between; one that opened it just before finds it gone and tries again.
  ::unlink(lock_name);
  ::close(fd_);
  fd_ = -1;
}

}  // namespace zk
