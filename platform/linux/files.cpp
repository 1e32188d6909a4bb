#include "platform/linux/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <mutex>

#include "platform/core/fatal.h"
#include "platform/core/file_names.h"

namespace zk {
namespace {

void Fail(std::string_view what, std::string_view name) {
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

// A write beyond the file-size limit must fail like any other (EFBIG), so
// that it is cut back and reported, instead of ending the program by SIGXFSZ.
void FailWritesBeyondSizeLimit() {
  static std::once_flag once;
  std::call_once(once, [] { std::signal(SIGXFSZ, SIG_IGN); });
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

// The whole file at the path; any failure, a missing file included, is fatal.
std::string ReadWholePath(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail("cannot open", path);
  std::string data;
  if (!ReadUpTo(fd, std::string::npos, data)) {
    const int err = errno;
    ::close(fd);
    errno = err;
    Fail("cannot read", path);
  }
  ::close(fd);
  return data;
}

}  // namespace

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

std::optional<std::string> ReadFileIfExists(std::string_view name) {
  auto found = FindFile(name);
  if (!found) return std::nullopt;
  return ReadWholePath(*found);
}

std::optional<std::string> ReadPathIfExists(std::string_view path) {
  const std::string p(path);
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR)) return std::nullopt;
  return ReadWholePath(p);
}

std::optional<std::string> ReadOptionalFile(std::string_view name, std::size_t max_bytes) {
  auto found = FindFile(name);
  if (!found) return std::nullopt;
  const int fd = ::open(found->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  std::string data;
  // Only a plain file: a fifo or a device of that name would never end.
  const bool read = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ReadUpTo(fd, max_bytes, data);
  ::close(fd);
  if (!read) return std::nullopt;
  return data;
}

std::string ReadWholeFile(std::string_view name) {
  auto data = ReadFileIfExists(name);
  if (!data) {
    errno = ENOENT;
    Fail("cannot open", name);
  }
  return *data;
}

std::optional<FileHead> ReadFileHead(std::string_view path, std::size_t max_bytes) {
  const std::string name(path);
  // Without blocking, so that a FIFO cannot hold the program in open().
  const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0 && (errno == ENOENT || errno == ENOTDIR)) return std::nullopt;
  if (fd < 0) Fail("cannot open", name);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    errno = err;
    Fail("cannot check", name);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = EINVAL;
    Fail("not a regular file:", name);
  }
  FileHead head;
  char buf[65536];
  while (head.bytes.size() <= max_bytes) {
    const std::size_t want = std::min(sizeof buf, max_bytes + 1 - head.bytes.size());
    const ssize_t n = ::read(fd, buf, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      errno = err;
      Fail("cannot read", name);
    }
    if (n == 0) break;
    head.bytes.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (head.bytes.size() > max_bytes) {
    head.bytes.resize(max_bytes);
    head.cut = true;
  }
  return head;
}

void ReplaceFile(std::string_view name, std::string_view bytes) {
  CheckPlain(name);
  FailWritesBeyondSizeLimit();
  const std::string target = NameForWriting(name);
  const std::string temp = target + ".$$$";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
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
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    errno = err;
    Fail("cannot rename", target);
  }
  const int dir = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

void WriteAt(std::string_view name, std::uint64_t offset, std::string_view bytes) {
  CheckPlain(name);
  FailWritesBeyondSizeLimit();
  const std::string target = NameForWriting(name);
  const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) Fail("cannot open", target);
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
  const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) Fail("cannot open", target);
  WriteAll(fd, bytes, target);
  SyncAndClose(fd, target);
}

void RemoveFile(std::string_view name) {
  auto found = FindFile(name);
  if (!found) return;
  if (::unlink(found->c_str()) != 0) Fail("cannot remove", *found);
}

}  // namespace zk
