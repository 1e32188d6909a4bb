// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/held_files.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>

#include "platform/core/fatal.h"
#include "platform/core/file_names.h"
#include "platform/linux/files.h"

namespace zk {
namespace {

constexpr int max_attempts = 10;

struct HeldFile {
  std::string name;
  int fd = -1;  // -1 while the file does not exist
};

std::mutex held_mutex;
std::vector<HeldFile> held;
struct stat held_folder {};  // the folder the names were taken in

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The process holding a lock on the file, from the kernel's list of locks
// ("1: FLOCK  ADVISORY  WRITE 1234 fe:00:10953212 0 EOF"); 0 when unknown.
int LockHolder(const struct stat& st) {
  std::ifstream locks("/proc/locks");
  std::string line;
  while (std::getline(locks, line)) {
    std::istringstream fields(line);
    std::string id, kind, mode, access, device;
    int pid = 0;
    if (!(fields >> id >> kind) || kind == "->") continue;  // a waiter, not a holder
    if (!(fields >> mode >> access >> pid >> device)) continue;
    unsigned major = 0, minor = 0;
    unsigned long inode = 0;
    char colon1 = 0, colon2 = 0;
    std::istringstream numbers(device);
    if (numbers >> std::hex >> major >> colon1 >> minor >> colon2 >> std::dec >> inode && colon1 == ':' &&
        colon2 == ':' && makedev(major, minor) == st.st_dev && inode == st.st_ino)
      return pid;
  }
  return 0;
}

std::string HolderText(const struct stat& st) {
  const int pid = LockHolder(st);
  if (pid <= 0) return "another program";
  const std::string proc = "/proc/" + std::to_string(pid);
  std::string command;
  std::getline(std::ifstream(proc + "/comm"), command);
  char folder[PATH_MAX];
  const ssize_t n = ::readlink((proc + "/cwd").c_str(), folder, sizeof folder - 1);
  const std::string where = n > 0 ? " in " + PrintableText(std::string(folder, static_cast<std::size_t>(n))) : "";
  if (command != "zkv-logger") return "process " + std::to_string(pid) + " (" + PrintableText(command) + ")";
  return "another zkv-logger (process " + std::to_string(pid) + where + ")";
}

std::string InUseLine(std::string_view name, const struct stat& st) {
  return "The file " + PrintableText(name) + " is in use by " + HolderText(st) +
         ": one logger at a time writes a contest's files.";
}

// Opens the file at path for reading and locks it; -1 with errno set
// (EWOULDBLOCK: another holds it).
int LockFileAt(const std::string& path, int extra_flags) {
  const int flags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC | extra_flags;
  int fd = ::open(path.c_str(), O_RDONLY | flags);
  if (fd < 0) return -1;
  int locked = ::flock(fd, LOCK_EX | LOCK_NB);
  if (locked != 0 && errno == EBADF) {
    // A network file system locks only a file opened for writing.
    ::close(fd);
    fd = ::open(path.c_str(), O_RDWR | flags);
    if (fd < 0) return -1;
    locked = ::flock(fd, LOCK_EX | LOCK_NB);
  }
  if (locked != 0) {
    const int err = errno;
    ::close(fd);
    errno = err;
    return -1;
  }
  return fd;
}

enum class Taken { locked, absent, refused };

// Locks the regular file the name leads to, if there is one. A file that is
// no regular file is not opened here: its reader refuses it.
Taken TakeFile(HeldFile& file, std::string& refusal) {
  const std::optional<std::string> found = FindFile(file.name);
  if (!found) return Taken::absent;
  for (int attempt = 0; attempt < max_attempts; ++attempt) {
    struct stat named {};
    if (::stat(found->c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return Taken::absent;
    const int fd = LockFileAt(*found, 0);
    if (fd < 0) {
      refusal = errno == EWOULDBLOCK ? InUseLine(*found, named) : FatalLine(errno, "cannot lock " + *found);
      return Taken::refused;
    }
    // A save of the holder may have put a new file under the name meanwhile:
    // the lock counts only on the file that has the name now.
    struct stat locked {}, now {};
    if (::fstat(fd, &locked) == 0 && ::stat(found->c_str(), &now) == 0 && SameFile(locked, now)) {
      file.fd = fd;
      return Taken::locked;
    }
    ::close(fd);
  }
  refusal = FatalLine(EAGAIN, "cannot lock " + *found);
  return Taken::refused;
}

void ReleaseLocked() {
  for (HeldFile& file : held)
    if (file.fd >= 0) ::close(file.fd);
  held.clear();
}

HeldFile* HeldNamed(std::string_view name) {
  for (HeldFile& file : held)
    if (SameFileName(file.name, name)) return &file;
  return nullptr;
}

}  // namespace

std::string HoldFiles(const std::vector<std::string>& names) {
  std::lock_guard lock(held_mutex);
  // Taken already in this folder: kept, never let go of for a moment.
  struct stat folder {};
  ::stat(".", &folder);
  if (SameFile(folder, held_folder) &&
      std::equal(names.begin(), names.end(), held.begin(), held.end(),
                 [](const std::string& name, const HeldFile& file) { return name == file.name; }))
    return "";
  ReleaseLocked();
  held_folder = folder;
  for (const std::string& name : names) {
    held.push_back({name, -1});
    std::string refusal;
    if (TakeFile(held.back(), refusal) == Taken::refused) {
      ReleaseLocked();
      return refusal;
    }
  }
  return "";
}

void ReleaseHeldFiles() {
  std::lock_guard lock(held_mutex);
  ReleaseLocked();
}

void HoldCreatedFile(std::string_view name, const std::string& path, int fd) {
  std::unique_lock lock(held_mutex);
  HeldFile* file = HeldNamed(name);
  struct stat written {};
  if (file == nullptr || file->fd >= 0 || ::fstat(fd, &written) != 0) return;
  const int held_fd = LockFileAt(path, 0);
  if (held_fd < 0) {
    const int err = errno;
    lock.unlock();
    FatalError(err, err == EWOULDBLOCK ? InUseLine(name, written) : "cannot lock " + path);
  }
  struct stat locked {};
  if (::fstat(held_fd, &locked) != 0 || !SameFile(locked, written)) {
    ::close(held_fd);  // the name changed under the writer; its next write locks it
    return;
  }
  file->fd = held_fd;
}

int HoldReplacement(std::string_view name, const std::string& temp_path) {
  std::unique_lock lock(held_mutex);
  if (HeldNamed(name) == nullptr) return -1;
  const int fd = LockFileAt(temp_path, O_NOFOLLOW);
  if (fd < 0) {
    const int err = errno;
    lock.unlock();
    FatalError(err, "cannot lock " + temp_path);
  }
  return fd;
}

void ReplacementInPlace(std::string_view name, int held_fd) {
  if (held_fd < 0) return;
  std::lock_guard lock(held_mutex);
  HeldFile* file = HeldNamed(name);
  if (file == nullptr) {
    ::close(held_fd);
    return;
  }
  if (file->fd >= 0) ::close(file->fd);
  file->fd = held_fd;
}

}  // namespace zk
