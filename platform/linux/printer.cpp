// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/printer.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "platform/core/fatal.h"

namespace zk {

PathKind PrinterSystem::Kind(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return PathKind::missing;
  return S_ISCHR(st.st_mode) ? PathKind::char_device : PathKind::other;
}

int PrinterSystem::Open(const std::string& path, int flags) { return ::open(path.c_str(), flags, 0644); }
int PrinterSystem::Close(int fd) { return ::close(fd); }
long PrinterSystem::Write(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }
int PrinterSystem::GetStatus(int fd, int& raw) { return ::ioctl(fd, LPGETSTATUS, &raw); }
int PrinterSystem::Sync(int fd) { return ::fsync(fd); }

void PrinterSystem::SleepMs(int ms) {
  timespec ts{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
  while (::nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

PrinterPaths PrinterPathsFromEnvironment() {
  PrinterPaths paths;
  constexpr const char* names[printer_port_count] = {"ZK_PRINTER_LPT1", "ZK_PRINTER_LPT2"};
  for (int i = 0; i < printer_port_count; ++i) {
    const char* value = std::getenv(names[i]);
    if (value && *value) {
      paths.path[i] = value;
      paths.user_named[i] = true;
    }
  }
  return paths;
}

namespace {

std::string PortName(int port) { return "LPT" + std::to_string(port + 1); }

bool ValidPort(int port) { return port >= 0 && port < printer_port_count; }

}  // namespace

int LinuxPrinterPorts::OpenPort(int port) {
  if (!ValidPort(port)) {
    errno = ENODEV;
    return -1;
  }
  const std::string& path = paths_.path[port];
  switch (system_.Kind(path)) {
    case PathKind::char_device:
      return system_.Open(path, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    case PathKind::other:
      // A file or a pipe the user named; a pipe with no reader is "not ready".
      return system_.Open(path, O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC);
    case PathKind::missing:
      break;
  }
  // A missing default device means no printer; a path the user named is a file to create.
  if (!paths_.user_named[port]) {
    errno = ENODEV;
    return -1;
  }
  return system_.Open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC);
}

int LinuxPrinterPorts::PortCount() {
  bool present[printer_port_count];
  for (int i = 0; i < printer_port_count; ++i)
    present[i] = paths_.user_named[i] || system_.Kind(paths_.path[i]) != PathKind::missing;
  return present[1] ? 2 : (present[0] ? 1 : 0);
}

void LinuxPrinterPorts::OpenDevice(int port) {
  // Like DOS, opening never fails: a port that cannot be used answers "not ready".
  const int fd = OpenPort(port);
  if (fd >= 0) system_.Close(fd);
}

std::uint8_t LinuxPrinterPorts::Status(int port) {
  const int fd = OpenPort(port);
  if (fd < 0) return printer_status_io_error;
  std::uint8_t status = printer_status_ready;
  if (system_.Kind(paths_.path[port]) == PathKind::char_device) {
    int raw = 0;
    if (system_.GetStatus(fd, raw) == 0) {
      status = PcPrinterStatus(raw);
    } else if (errno != ENOTTY && errno != EINVAL) {
      // A device without a status register (ENOTTY) takes bytes as they come.
      status = printer_status_io_error;
    }
  }
  system_.Close(fd);
  return status;
}

bool LinuxPrinterPorts::WriteAllBytes(int fd, std::string_view bytes) {
  std::size_t done = 0;
  int stalled_ms = 0;
  while (done < bytes.size()) {
    const long n = system_.Write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      stalled_ms = 0;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) return false;
    // The printer's buffer is full: wait for it, but not for ever.
    if (stalled_ms >= stall_limit_ms) {
      errno = ETIMEDOUT;
      return false;
    }
    constexpr int step_ms = 10;
    system_.SleepMs(step_ms);
    stalled_ms += step_ms;
  }
  return true;
}

std::uint8_t LinuxPrinterPorts::PutByte(int port, std::uint8_t byte) {
  const int fd = OpenPort(port);
  if (fd < 0) return printer_status_io_error | printer_status_timeout;
  const char c = static_cast<char>(byte);
  const bool written = WriteAllBytes(fd, std::string_view(&c, 1));
  system_.Close(fd);
  if (!written) return printer_status_io_error | printer_status_timeout;
  return Status(port);
}

void LinuxPrinterPorts::WriteText(int port, std::string_view bytes) {
  const std::string what = ValidPort(port) ? PortName(port) + " (" + paths_.path[port] + ")" : PortName(port);
  const int fd = OpenPort(port);
  if (fd < 0) FatalError(errno ? errno : EIO, "cannot open printer " + what);
  if (!WriteAllBytes(fd, bytes)) {
    const int err = errno ? errno : EIO;
    system_.Close(fd);
    FatalError(err, "cannot write to printer " + what);
  }
  if (system_.Kind(paths_.path[port]) == PathKind::other && system_.Sync(fd) != 0 && errno != EINVAL) {
    const int err = errno;
    system_.Close(fd);
    FatalError(err, "cannot flush printer file " + what);
  }
  if (system_.Close(fd) != 0) FatalError(errno ? errno : EIO, "cannot close printer " + what);
}

}  // namespace zk
