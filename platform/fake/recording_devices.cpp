// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fake/recording_devices.h"

#include <fcntl.h>
#include <linux/kd.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <cstring>

namespace zk {

bool RecordingSysCalls::Fails(const std::string& name, unsigned long request) {
  auto by_name = fail_name.find(name);
  if (by_name != fail_name.end()) {
    errno = by_name->second;
    fail_name.erase(by_name);
    return true;
  }
  auto by_request = fail_request.find(request);
  if (name == "ioctl" && by_request != fail_request.end()) {
    errno = by_request->second;
    fail_request.erase(by_request);
    return true;
  }
  return false;
}

int RecordingSysCalls::Open(const char* path, int flags, mode_t) {
  SysCall c;
  c.name = "open";
  c.path = path;
  c.flags = flags;
  if (Fails("open")) {
    calls.push_back(c);
    return -1;
  }
  c.fd = next_fd_++;
  open_paths_[c.fd] = path;
  if (flags & O_TRUNC) written[path].clear();
  calls.push_back(c);
  if (after_open) after_open(*this);
  return c.fd;
}

int RecordingSysCalls::Stat(const char* path, struct stat* out) {
  *out = {};
  auto device = char_devices.find(path);
  if (device != char_devices.end()) {
    out->st_mode = S_IFCHR | 0660;
    out->st_rdev = device->second;
    return 0;
  }
  const auto type = file_types.find(path);
  out->st_mode = (type != file_types.end() ? type->second : S_IFREG) | 0644;
  out->st_nlink = 1;
  const auto contents = written.find(path);
  out->st_size = contents != written.end() ? static_cast<off_t>(contents->second.size()) : 0;
  return 0;
}

int RecordingSysCalls::Fstat(int fd, struct stat* out) {
  auto open = open_paths_.find(fd);
  if (open == open_paths_.end()) {
    errno = EBADF;
    return -1;
  }
  return Stat(open->second.c_str(), out);
}

int RecordingSysCalls::Close(int fd) {
  SysCall c;
  c.name = "close";
  c.fd = fd;
  calls.push_back(c);
  open_paths_.erase(fd);
  return 0;
}

int RecordingSysCalls::Ioctl(int fd, unsigned long request, void* arg) {
  SysCall c;
  c.name = "ioctl";
  c.fd = fd;
  c.request = request;
  if (request == PPWCONTROL || request == PPRCONTROL) {
    c.value = arg != nullptr ? *static_cast<unsigned char*>(arg) : 0;
  } else if (arg != nullptr) {
    c.value = *static_cast<int*>(arg);
  }
  calls.push_back(c);
  return Fails("ioctl", request) ? -1 : 0;
}

int RecordingSysCalls::IoctlValue(int fd, unsigned long request, unsigned long value) {
  SysCall c;
  c.name = "ioctl";
  c.fd = fd;
  c.request = request;
  c.value = static_cast<long>(value);
  calls.push_back(c);
  return Fails("ioctl", request) ? -1 : 0;
}

ssize_t RecordingSysCalls::Write(int fd, const void* data, size_t size) {
  SysCall c;
  c.name = "write";
  c.fd = fd;
  c.data.assign(static_cast<const char*>(data), size);
  calls.push_back(c);
  if (Fails("write")) return -1;
  const std::string path = open_paths_[fd];
  written[path] += c.data;
  if (on_write) on_write(*this, path, c.data);
  return static_cast<ssize_t>(size);
}

ssize_t RecordingSysCalls::Read(int fd, void* data, size_t size) {
  if (Fails("read")) return -1;
  const auto open = open_paths_.find(fd);
  if (open == open_paths_.end()) {
    errno = EBADF;
    return -1;
  }
  std::string& waiting = to_read[open->second];
  if (waiting.empty()) {
    if (hung_up.contains(open->second)) return 0;
    errno = EAGAIN;
    return -1;
  }
  const std::size_t n = std::min(size, waiting.size());
  std::memcpy(data, waiting.data(), n);
  waiting.erase(0, n);
  return static_cast<ssize_t>(n);
}

int RecordingSysCalls::Poll(pollfd* fds, nfds_t count, int) {
  int ready = 0;
  for (nfds_t i = 0; i < count; ++i) {
    fds[i].revents = 0;
    const auto open = open_paths_.find(fds[i].fd);
    if (open == open_paths_.end()) continue;
    const bool readable = !to_read[open->second].empty() || hung_up.contains(open->second);
    if (readable && (fds[i].events & POLLIN)) {
      fds[i].revents = POLLIN;
      ++ready;
    }
  }
  return ready;
}

ssize_t RecordingSysCalls::Pread(int fd, void* data, size_t size, off_t offset) {
  SysCall c;
  c.name = "pread";
  c.fd = fd;
  calls.push_back(c);
  if (Fails("pread")) return -1;
  const std::string& contents = written[open_paths_[fd]];
  if (static_cast<std::size_t>(offset) >= contents.size()) return 0;
  const std::size_t n = std::min(size, contents.size() - static_cast<std::size_t>(offset));
  std::memcpy(data, contents.data() + offset, n);
  return static_cast<ssize_t>(n);
}

int RecordingSysCalls::Ftruncate(int fd, off_t length) {
  SysCall c;
  c.name = "ftruncate";
  c.fd = fd;
  c.value = static_cast<long>(length);
  calls.push_back(c);
  if (Fails("ftruncate")) return -1;
  written[open_paths_[fd]].resize(static_cast<std::size_t>(length));
  return 0;
}

int RecordingSysCalls::GetAttr(int fd, termios* attributes) {
  SysCall c;
  c.name = "tcgetattr";
  c.fd = fd;
  calls.push_back(c);
  if (Fails("tcgetattr")) return -1;
  *attributes = termios{};
  attributes->c_cflag = start_cflag;
  return 0;
}

int RecordingSysCalls::SetAttr(int fd, const termios* attributes) {
  SysCall c;
  c.name = "tcsetattr";
  c.fd = fd;
  c.cflag = attributes->c_cflag;
  calls.push_back(c);
  return Fails("tcsetattr") ? -1 : 0;
}

}  // namespace zk
