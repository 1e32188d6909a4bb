// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for a slow disk, loaded with LD_PRELOAD: fsync and fdatasync of
// a file whose name ends in ".LOG" first sleep SLOW_FSYNC_MS milliseconds
// (300 unless set). When SLOW_FSYNC_NOTES names a file, every slowed call
// appends one line to it: the flushed file's name, then the size of the file
// SLOW_FSYNC_WATCH names (or -1) before and after the sleep, so a test can
// see whether that file grew while the flush was under way.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using SyncCall = int (*)(int);

bool IsLogFile(int fd, char* name, std::size_t size) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, name, size - 1);
  if (n <= 0) return false;
  name[n] = '\0';
  return n >= 4 && std::strcmp(name + n - 4, ".LOG") == 0;
}

long long WatchedSize() {
  const char* watch = std::getenv("SLOW_FSYNC_WATCH");
  struct stat st;
  if (watch == nullptr || stat(watch, &st) != 0) return -1;
  return static_cast<long long>(st.st_size);
}

void SlowDown(int fd) {
  char name[4096];
  if (!IsLogFile(fd, name, sizeof name)) return;
  const char* ms_text = std::getenv("SLOW_FSYNC_MS");
  const long ms = ms_text != nullptr ? std::atol(ms_text) : 300;
  const long long before = WatchedSize();
  timespec pause{ms / 1000, (ms % 1000) * 1000000};
  while (nanosleep(&pause, &pause) != 0) {
  }
  const long long after = WatchedSize();
  if (const char* notes = std::getenv("SLOW_FSYNC_NOTES")) {
    const int out = open(notes, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (out >= 0) {
      char line[4200];
      const int length = std::snprintf(line, sizeof line, "%s %lld %lld\n", name, before, after);
      if (length > 0) {
        [[maybe_unused]] const ssize_t written = write(out, line, static_cast<std::size_t>(length));
      }
      close(out);
    }
  }
}

SyncCall Next(const char* name) { return reinterpret_cast<SyncCall>(dlsym(RTLD_NEXT, name)); }

}  // namespace

extern "C" int fsync(int fd) {
  static const SyncCall real = Next("fsync");
  SlowDown(fd);
  return real(fd);
}

extern "C" int fdatasync(int fd) {
  static const SyncCall real = Next("fdatasync");
  SlowDown(fd);
  return real(fd);
}
