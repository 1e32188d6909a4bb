#pragma once
// The system calls the keying and sidetone devices make, behind one interface
// so that tests can stand in for the devices without opening any. Calls
// return what the system call returns and leave the error in errno.
#include <sys/types.h>
#include <termios.h>

namespace zk {

class SysCalls {
 public:
  virtual ~SysCalls() = default;
  virtual int Open(const char* path, int flags, mode_t mode = 0) = 0;
  virtual int Close(int fd) = 0;
  virtual int Ioctl(int fd, unsigned long request, void* arg) = 0;
  virtual int IoctlValue(int fd, unsigned long request, unsigned long value) = 0;
  virtual ssize_t Write(int fd, const void* data, size_t size) = 0;
  virtual int GetAttr(int fd, termios* attributes) = 0;
  virtual int SetAttr(int fd, const termios* attributes) = 0;
  // True when the device is (one of) the system's console: no keying there.
  virtual bool IsSystemConsole(const char* path) = 0;
};

// The real calls; all but IsSystemConsole are safe in a signal handler.
SysCalls& RealSysCalls();

}  // namespace zk
