// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Recording stand-ins for the keying lines, the tone output and the system
// calls of the devices: they keep every change with its time, so tests (and
// the benchmark) can check what would have gone to the hardware.
#include <cerrno>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/linux/keying_device.h"
#include "platform/linux/keying_syscalls.h"
#include "platform/linux/sidetone_output.h"

namespace zk {

struct LineChange {
  std::uint8_t image;
  std::int64_t at_ns;        // the time the change belongs to
  std::int64_t applied_ns;   // when it was applied, from the recorder's clock
};

class RecordingKeyingDevice : public KeyingDevice {
 public:
  // now gives the applied time; without it applied_ns is at_ns.
  explicit RecordingKeyingDevice(std::string name = "recording", std::function<std::int64_t()> now = {})
      : KeyingDevice(std::move(name)), now_(std::move(now)) {
    changes.reserve(4096);
  }
  bool Apply(std::uint8_t image, std::int64_t at_ns) override {
    if (fail_next) {
      problem_ = name_ + ": stopped keying (unplugged)";
      return false;
    }
    changes.push_back({image, at_ns, now_ ? now_() : at_ns});
    return true;
  }
  std::vector<LineChange> changes;
  bool fail_next = false;

 private:
  std::function<std::int64_t()> now_;
};

struct ToneChange {
  std::uint16_t divisor;
  std::int64_t at_ns;
  int beep_ms;  // 0 for a plain change
};

class RecordingToneOutput : public ToneOutput {
 public:
  RecordingToneOutput() : ToneOutput("recording tone") {}
  bool SetTone(std::uint16_t divisor, std::int64_t at_ns) override {
    changes.push_back({divisor, at_ns, 0});
    return true;
  }
  bool Beep(std::uint16_t divisor, int ms, std::int64_t at_ns) override {
    changes.push_back({divisor, at_ns, ms});
    return true;
  }
  std::vector<ToneChange> changes;
};

// One system call as the devices made it.
struct SysCall {
  std::string name;     // "open", "close", "ioctl", "write", "pread", "ftruncate", "tcgetattr", "tcsetattr"
  int fd = -1;
  std::string path;     // open
  int flags = 0;        // open
  unsigned long request = 0;
  long value = 0;       // ioctl: the int or byte behind the argument, or the plain value
  std::string data;     // write
  unsigned cflag = 0;   // tcsetattr
};

// Opens nothing: every call is recorded, and a test can make one fail.
class RecordingSysCalls : public SysCalls {
 public:
  int Open(const char* path, int flags, mode_t) override;
  int Close(int fd) override;
  int Ioctl(int fd, unsigned long request, void* arg) override;
  int IoctlValue(int fd, unsigned long request, unsigned long value) override;
  ssize_t Write(int fd, const void* data, size_t size) override;
  // Reads and polls are not recorded: they take what to_read holds for the
  // descriptor's path; with nothing there a read fails with EAGAIN (or gives
  // 0 once the path is in hung_up) and a poll finds its timeout passed.
  ssize_t Read(int fd, void* data, size_t size) override;
  int Poll(pollfd* fds, nfds_t count, int timeout_ms) override;
  ssize_t Pread(int fd, void* data, size_t size, off_t offset) override;
  int Ftruncate(int fd, off_t length) override;
  int GetAttr(int fd, termios* attributes) override;
  int SetAttr(int fd, const termios* attributes) override;
  // From the device table; any other path is a plain file (of the type in
  // file_types, when given) holding what written has for it.
  int Stat(const char* path, struct stat* out) override;
  // What Stat says of the path the descriptor was opened with.
  int Fstat(int fd, struct stat* out) override;
  std::vector<dev_t> ConsoleDevices() override { return console_devices; }
  std::vector<dev_t> OwnTerminalDevices() override { return own_terminal_devices; }

  std::vector<SysCall> calls;
  // errno for the next call of that name ("open", "ioctl", ...) or of an ioctl request.
  std::map<std::string, int> fail_name;
  std::map<unsigned long, int> fail_request;
  unsigned start_cflag = 0;  // what tcgetattr reports
  // The character devices by path, with their device numbers; a test swaps
  // an entry between Stat and Open through after_open.
  std::map<std::string, dev_t> char_devices;
  std::vector<dev_t> console_devices;
  std::vector<dev_t> own_terminal_devices;
  std::function<void(RecordingSysCalls&)> after_open;
  // The contents per path of file-like devices: what a test put there, then
  // everything written (an open with O_TRUNC empties it).
  std::map<std::string, std::string> written;
  std::map<std::string, mode_t> file_types;
  // What a device answers: bytes waiting to be read per path, and a stand-in
  // that sees every write first (to answer it into to_read).
  std::map<std::string, std::string> to_read;
  std::set<std::string> hung_up;
  std::function<void(RecordingSysCalls&, const std::string& path, const std::string& data)> on_write;

 private:
  bool Fails(const std::string& name, unsigned long request = 0);
  std::map<int, std::string> open_paths_;
  int next_fd_ = 100;
};

}  // namespace zk
