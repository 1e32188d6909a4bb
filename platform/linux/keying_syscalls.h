// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system calls the keying and sidetone devices make, behind one interface
// so that tests can stand in for the devices without opening any. Calls
// return what the system call returns and leave the error in errno.
#include <poll.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <termios.h>

#include <vector>

namespace zk {

class SysCalls {
 public:
  virtual ~SysCalls() = default;
  virtual int Open(const char* path, int flags, mode_t mode = 0) = 0;
  virtual int Close(int fd) = 0;
  virtual int Ioctl(int fd, unsigned long request, void* arg) = 0;
  virtual int IoctlValue(int fd, unsigned long request, unsigned long value) = 0;
  virtual ssize_t Write(int fd, const void* data, size_t size) = 0;
  virtual ssize_t Read(int fd, void* data, size_t size) = 0;
  virtual int Poll(pollfd* fds, nfds_t count, int timeout_ms) = 0;
  virtual ssize_t Pread(int fd, void* data, size_t size, off_t offset) = 0;
  virtual int Ftruncate(int fd, off_t length) = 0;
  virtual int GetAttr(int fd, termios* attributes) = 0;
  virtual int SetAttr(int fd, const termios* attributes) = 0;
  virtual int Stat(const char* path, struct stat* out) = 0;
  virtual int Fstat(int fd, struct stat* out) = 0;
  // The device numbers of the machine's consoles, and of the terminal this
  // program runs in: no keying on either.
  virtual std::vector<dev_t> ConsoleDevices() = 0;
  virtual std::vector<dev_t> OwnTerminalDevices() = 0;
};

// The real calls; all but ConsoleDevices and OwnTerminalDevices are safe in a signal handler.
SysCalls& RealSysCalls();

}  // namespace zk
