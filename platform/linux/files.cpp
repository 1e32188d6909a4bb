// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <ctime>
#include <mutex>

#include "platform/core/fatal.h"
#include "platform/core/file_names.h"
#include "platform/linux/held_files.h"

namespace zk {
namespace {

[[noreturn]] void Fail(std::string_view what, std::string_view name) {
  const int err = errno ? errno : EIO;
  FatalError(err, std::string(what) + " " + std::string(name));
}

std::vector<std::string> FolderNames() {
  std::vector<std::string> names;
  DIR* dir = opendir(".");
  if (!dir) Fail("cannot list", ".");
  while (dirent* e = readdir(dir)) {
    std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    names.push_back(std::move(n));
  }
  closedir(dir);
  return names;
}

// Writes all bytes; false with errno set when a write fails, done telling how
// many bytes reached the file before.
bool WriteBytes(int fd, std::string_view bytes, std::size_t& done) {
  done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

void WriteAll(int fd, std::string_view bytes, std::string_view name) {
  std::size_t done = 0;
  if (!WriteBytes(fd, bytes, done)) {
    const int err = errno;
    ::close(fd);
    errno = err;
    Fail("cannot write", name);
  }
}

// Reads up to max_bytes; false with errno set when a read fails.
bool ReadUpTo(int fd, std::size_t max_bytes, std::string& data) {
  char buf[65536];
  while (data.size() < max_bytes) {
    const ssize_t n = ::read(fd, buf, std::min(sizeof buf, max_bytes - data.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    data.append(buf, static_cast<std::size_t>(n));
  }
  return true;
}

void SyncAndClose(int fd, std::string_view name) {
  if (::fsync(fd) != 0) {
    const int err = errno;
    ::close(fd);
    errno = err;
    Fail("cannot flush", name);
  }
  if (::close(fd) != 0) Fail("cannot close", name);
}

void CheckPlain(std::string_view name) {
  if (!IsPlainFileName(name)) {
    errno = EINVAL;
    Fail("not a file of the current folder:", name);
  }
}

[[noreturn]] void CloseAndFail(int fd, std::string_view what, std::string_view name) {
  const int err = errno;
  ::close(fd);
  errno = err;
  Fail(what, name);
}

[[noreturn]] void FailNotRegular(std::string_view path) {
  errno = EINVAL;
  Fail("not a regular file:", path);
}

// Opens a regular file, and nothing else, without waiting. A device under a
// file's name is refused before it is opened (opening a serial port raises
// its lines); the check after the open covers a name changed meanwhile, and
// a FIFO opened without blocking returns at once.
int OpenRegularFile(const std::string& path, int flags) {
  struct stat before {};
  if (::stat(path.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) FailNotRegular(path);
  const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) Fail("cannot open", path);
  struct stat st {};
  if (::fstat(fd, &st) != 0) CloseAndFail(fd, "cannot open", path);
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    FailNotRegular(path);
  }
  if (::fcntl(fd, F_SETFL, flags & O_APPEND) != 0) CloseAndFail(fd, "cannot open", path);
  return fd;
}

// Reads up to max_bytes + 1 bytes, so that a file that is too big shows,
// and closes the file.
std::string ReadAtMost(int fd, std::size_t max_bytes, const std::string& path) {
  std::string data;
  if (!ReadUpTo(fd, max_bytes + 1, data)) CloseAndFail(fd, "cannot read", path);
  ::close(fd);
  return data;
}

// A path that names nothing (no file, or a folder on the way missing).
bool PathMissing(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

[[noreturn]] void FailTooBig(std::string_view name, std::uint64_t max_bytes) {
  errno = EFBIG;
  Fail("cannot read", std::string(name) + ": more than the " + std::to_string(max_bytes) + " bytes it may hold");
}

// The whole file at the path, of at most max_bytes; any failure, a missing
// file included, is fatal. A huge (or sparse) file is refused by its size,
// before anything is read.
std::string ReadWholePath(const std::string& path, std::uint64_t max_bytes) {
  const int fd = OpenRegularFile(path, O_RDONLY);
  struct stat st {};
  if (::fstat(fd, &st) != 0) CloseAndFail(fd, "cannot read", path);
  if (static_cast<std::uint64_t>(st.st_size) > max_bytes) {
    ::close(fd);
    FailTooBig(path, max_bytes);
  }
  std::string data = ReadAtMost(fd, max_bytes, path);
  if (data.size() > max_bytes) FailTooBig(path, max_bytes);  // it grew while being read
  return data;
}

// Follows symbolic links to the file they lead to (which need not exist yet).
std::string LinkTarget(std::string path) {
  constexpr int max_links = 40;
  for (int i = 0; i < max_links; ++i) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string link(PATH_MAX, '\0');
    const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
    if (n < 0) Fail("cannot read the link", path);
    link.resize(static_cast<std::size_t>(n));
    const std::size_t slash = path.rfind('/');
    path = (link.starts_with('/') || slash == std::string::npos) ? link : path.substr(0, slash + 1) + link;
  }
  errno = ELOOP;
  Fail("cannot follow the link", path);
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

void FailWritesBeyondSizeLimit() {
  static std::once_flag once;
  std::call_once(once, [] { std::signal(SIGXFSZ, SIG_IGN); });
}

std::optional<std::string> FindFile(std::string_view name) {
  if (!IsPlainFileName(name)) return std::nullopt;
  struct stat st {};
  const std::string exact(name);
  if (::stat(exact.c_str(), &st) == 0) return exact;
  for (const std::string& n : FolderNames())
    if (SameFileName(n, name)) return n;
  return std::nullopt;
}

bool FileExists(std::string_view name) { return FindFile(name).has_value(); }

std::string NameForWriting(std::string_view name) {
  if (auto found = FindFile(name)) return *found;
  return UpperName(name);
}

std::vector<std::string> ListFiles(std::string_view pattern) {
  std::vector<std::string> out;
  for (std::string& n : FolderNames()) {
    struct stat st {};
    // A name no other file operation accepts (control bytes) is never offered.
    if (IsPlainFileName(n) && MatchesPattern(n, pattern) && ::stat(n.c_str(), &st) == 0 && S_ISREG(st.st_mode))
      out.push_back(std::move(n));
  }
  std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) { return UpperName(a) < UpperName(b); });
  return out;
}

std::uint64_t FreeSpace() {
  struct statvfs vfs {};
  if (::statvfs(".", &vfs) != 0) return 0;
  return static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
}

std::optional<DateTime> ModificationDate(std::string_view name) {
  auto found = FindFile(name);
  if (!found) return std::nullopt;
  return PathModificationDate(*found);
}

std::optional<DateTime> PathModificationDate(std::string_view path) {
  struct stat st {};
  if (::stat(std::string(path).c_str(), &st) != 0) return std::nullopt;
  std::tm tm {};
  const std::time_t t = st.st_mtime;
  ::localtime_r(&t, &tm);
  DateTime d;
  d.year = tm.tm_year + 1900;
  d.month = tm.tm_mon + 1;
  d.day = tm.tm_mday;
  d.hour = tm.tm_hour;
  d.minute = tm.tm_min;
  d.second = tm.tm_sec;
  d.weekday = tm.tm_wday;
  return d;
}

std::optional<std::uint64_t> FileSize(std::string_view name) {
  auto found = FindFile(name);
  if (!found) return std::nullopt;
  struct stat st {};
  if (::stat(found->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(st.st_size);
}

bool NamesNoRegularFile(std::string_view name) {
  const auto found = FindFile(name);
  struct stat st {};
  return found && ::stat(found->c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

std::optional<std::string> ReadFileIfExists(std::string_view name, std::uint64_t max_bytes) {
  auto found = FindFile(name);
  if (!found) return std::nullopt;
  return ReadWholePath(*found, max_bytes);
}

std::optional<std::string> ReadPathIfExists(std::string_view path, std::uint64_t max_bytes) {
  const std::string p(path);
  if (PathMissing(p)) return std::nullopt;
  return ReadWholePath(p, max_bytes);
}

std::optional<std::string> ReadOptionalFile(std::string_view name, std::size_t max_bytes) {
  auto found = FindFile(name);
  if (!found) return std::nullopt;
  // Only a plain file: a fifo or a device of that name would never end, and a
  // device is not even opened.
  struct stat st {};
  if (::stat(found->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  const int fd = ::open(found->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  std::string data;
  const bool read = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ReadUpTo(fd, max_bytes, data);
  ::close(fd);
  if (!read) return std::nullopt;
  return data;
}

std::string ReadWholeFile(std::string_view name, std::uint64_t max_bytes) {
  auto data = ReadFileIfExists(name, max_bytes);
  if (!data) {
    errno = ENOENT;
    Fail("cannot open", name);
  }
  return *data;
}

std::optional<FileHead> ReadFileHead(std::string_view path, std::size_t max_bytes) {
  const std::string name(path);
  if (PathMissing(name)) return std::nullopt;
  FileHead head;
  head.bytes = ReadAtMost(OpenRegularFile(name, O_RDONLY), max_bytes, name);
  if (head.bytes.size() > max_bytes) {
    head.bytes.resize(max_bytes);
    head.cut = true;
  }
  return head;
}

std::optional<std::string> ReadFileStart(std::string_view name, std::uint64_t max_bytes) {
  auto found = FindFile(name);
  if (!found) return std::nullopt;
  std::optional<FileHead> head = ReadFileHead(*found, static_cast<std::size_t>(max_bytes));
  if (!head) return std::nullopt;
  return std::move(head->bytes);
}

void ReplaceFile(std::string_view name, std::string_view bytes) {
  CheckPlain(name);
  FailWritesBeyondSizeLimit();
  const std::string target = LinkTarget(NameForWriting(name));
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) FailNotRegular(target);
  // A leftover temporary name is removed, and the new one must be made
  // afresh: a link planted under that name is never written through.
  const std::string temp = target + ".$$$";
  if (::lstat(temp.c_str(), &st) == 0 && ::unlink(temp.c_str()) != 0) Fail("cannot remove", temp);
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) Fail("cannot create", temp);
  // A failed write removes the temporary file before the program ends; the old file stays.
  std::size_t done = 0;
  if (!WriteBytes(fd, bytes, done)) {
    const int err = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    errno = err;
    Fail("cannot write", target);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    errno = err;
    Fail("cannot flush", target);
  }
  // A file kept to this program is the new one's lock before it has the name.
  const int held_fd = HoldReplacement(name, temp);
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    if (held_fd >= 0) ::close(held_fd);
    errno = err;
    Fail("cannot rename", target);
  }
  ReplacementInPlace(name, held_fd);
  const int dir = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

void WriteAt(std::string_view name, std::uint64_t offset, std::string_view bytes) {
  CheckPlain(name);
  FailWritesBeyondSizeLimit();
  const std::string target = NameForWriting(name);
  const int fd = OpenRegularFile(target, O_WRONLY | O_CREAT);
  HoldCreatedFile(name, target, fd);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || ::lseek(fd, static_cast<off_t>(offset), SEEK_SET) < 0) {
    const int err = errno;
    ::close(fd);
    errno = err;
    Fail("cannot seek", target);
  }
  // A write that fails half-way (a full disk) is cut back, so the file never
  // ends in a partial record.
  std::size_t done = 0;
  if (!WriteBytes(fd, bytes, done)) {
    const int err = errno;
    if (static_cast<std::uint64_t>(st.st_size) < offset + done) {
      // The write's own error is reported below, whether or not the cut-back works.
      [[maybe_unused]] const int cut = ::ftruncate(fd, st.st_size);
    }
    ::close(fd);
    errno = err;
    Fail("cannot write", target);
  }
  SyncAndClose(fd, target);
}

void AppendToFile(std::string_view name, std::string_view bytes) {
  CheckPlain(name);
  FailWritesBeyondSizeLimit();
  const std::string target = NameForWriting(name);
  const int fd = OpenRegularFile(target, O_WRONLY | O_CREAT | O_APPEND);
  HoldCreatedFile(name, target, fd);
  WriteAll(fd, bytes, target);
  SyncAndClose(fd, target);
}

void RemoveFile(std::string_view name) {
  auto found = FindFile(name);
  if (!found) return;
  if (::unlink(found->c_str()) != 0) Fail("cannot remove", *found);
}

}  // namespace zk
