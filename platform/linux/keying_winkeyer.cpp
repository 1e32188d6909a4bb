// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/keying_winkeyer.h"

#include <poll.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <cerrno>

#include "platform/linux/keying_device.h"
#include "platform/linux/keying_safety.h"
#include "platform/linux/keying_serial.h"
#include "platform/linux/ticker.h"

namespace zk {
namespace {

// The host commands used, each its first byte.
constexpr std::uint8_t admin = 0x00;  // followed by one of the admin commands
constexpr std::uint8_t admin_host_open = 0x02;
constexpr std::uint8_t admin_host_close = 0x03;
constexpr std::uint8_t set_speed = 0x02;
constexpr std::uint8_t clear_buffer = 0x0A;
constexpr std::uint8_t set_mode = 0x0E;
constexpr std::uint8_t null_command = 0x13;
constexpr std::uint8_t request_status = 0x15;
constexpr std::uint8_t buffered_speed = 0x1C;
constexpr std::uint8_t cancel_buffered_speed = 0x1E;

// The mode register: echo-back of the serial text on; iambic B from the
// paddle, no paddle swap, no automatic spacing.
constexpr std::uint8_t mode_serial_echo = 0x04;

// What comes back is told by its high bits: 110xxxxx a status byte,
// 10xxxxxx the speed knob's position, 0xxxxxxx an echoed character (and
// right after host open the version).
bool IsStatusByte(std::uint8_t b) { return (b & 0xE0) == 0xC0; }
constexpr std::uint8_t status_xoff = 0x01, status_break_in = 0x02, status_busy = 0x04;
bool IsCharacterByte(std::uint8_t b) { return b < 0x80; }

constexpr int min_wpm = 5, max_wpm = 99;
constexpr int first_version = 20, last_version = 39;  // 2.0 to 3.9: WK2 and WK3
constexpr std::int64_t busy_status_interval_ns = 500'000'000;
// An idle status this long after the last text went out covers all of it:
// at 1200 baud the line carries what the logger has out in far less.
constexpr std::int64_t settle_ns = 500'000'000;
constexpr std::int64_t stale_echo_ns = 100'000'000;

std::uint8_t SpeedValue(int wpm) { return static_cast<std::uint8_t>(std::clamp(wpm, min_wpm, max_wpm)); }

bool KeyedAsMorse(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '?' || c == ',' || c == ' ';
}

// Raw bytes at 1200 baud, 8 data bits, no parity, 2 stop bits; no flow
// control of any kind, modem lines ignored. A read waits for one byte, so
// with O_NONBLOCK an empty line reads as EAGAIN and a hung-up one as 0.
void SetLine(termios& t) {
  cfmakeraw(&t);
  t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CRTSCTS);
  t.c_cflag |= CS8 | CSTOPB | CREAD | CLOCAL;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  cfsetispeed(&t, B1200);
  cfsetospeed(&t, B1200);
}

}  // namespace

std::unique_ptr<WinkeyerDevice> WinkeyerDevice::Open(SysCalls& calls, const std::string& path, std::string& error) {
  const int fd = OpenSerialPort(calls, path, error);
  if (fd < 0) return nullptr;
  termios line{};
  if (calls.GetAttr(fd, &line) != 0) {
    error = DeviceProblem(path, "cannot read the serial settings", errno);
    calls.Close(fd);
    return nullptr;
  }
  SetLine(line);
  if (calls.SetAttr(fd, &line) != 0) {
    error = DeviceProblem(path, "cannot set the serial settings", errno);
    calls.Close(fd);
    return nullptr;
  }
  // Some keyers draw their supply from DTR and RTS. A line without modem
  // lines (a pseudo-terminal, an adapter without them) refuses this: no fault.
  int lines = TIOCM_DTR | TIOCM_RTS;
  calls.Ioctl(fd, TIOCMBIS, &lines);
  calls.IoctlValue(fd, TCFLSH, TCIFLUSH);  // nothing read from before this session
  std::unique_ptr<WinkeyerDevice> device(new WinkeyerDevice(calls, path, fd));
  if (!device->OpenHostMode(error)) return nullptr;
  return device;
}

WinkeyerDevice::WinkeyerDevice(SysCalls& calls, const std::string& path, int fd)
    : calls_(calls), name_(path), fd_(fd) {
  out_.reserve(512);
  safety_slot_ = AddSafetyAction(calls_, SafetyAction::winkeyer_stop, fd_);
}

WinkeyerDevice::~WinkeyerDevice() {
  RemoveSafetyAction(safety_slot_);
  calls_.Write(fd_, winkeyer_ending_bytes.data(), winkeyer_ending_bytes.size());
  calls_.Close(fd_);
}

// Null commands first bring the keyer's command reader to the start of a
// command whatever it was left in; host close ends a session a crashed
// program may have left open (host open is taken only while closed).
bool WinkeyerDevice::OpenHostMode(std::string& error) {
  Queue({null_command, null_command, null_command, null_command, admin, admin_host_close, admin, admin_host_open});
  const std::int64_t start = MonotonicNowNs();
  if (!WriteQueued(start) || !out_.empty()) {
    error = problem_.empty() ? DeviceProblem(name_, "cannot write to the Winkeyer", EAGAIN) : problem_;
    return false;
  }
  const std::int64_t deadline = start + winkeyer_answer_ns;
  while (version_ == 0) {
    const std::int64_t left_ns = deadline - MonotonicNowNs();
    pollfd readable{fd_, POLLIN, 0};
    const int ready = left_ns > 0 ? calls_.Poll(&readable, 1, static_cast<int>((left_ns + 999'999) / 1'000'000)) : 0;
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) {
      error = name_ + ": no Winkeyer answers on this port";
      return false;
    }
    std::uint8_t bytes[16];
    const ssize_t n = calls_.Read(fd_, bytes, sizeof bytes);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (n <= 0) {
      error = n == 0 ? name_ + ": the Winkeyer hung up" : DeviceProblem(name_, "cannot read from the Winkeyer", errno);
      return false;
    }
    for (ssize_t i = 0; i < n; ++i) {
      if (version_ == 0 && IsCharacterByte(bytes[i])) {
        version_ = bytes[i];
      } else {
        Take(bytes[i], 0, nullptr);  // a status byte that came with it; no echo is due yet
      }
    }
  }
  if (version_ < first_version || version_ > last_version) {
    error = name_ + ": answers as version " + std::to_string(version_ / 10) + "." + std::to_string(version_ % 10) +
            ", not a WK2 or WK3 Winkeyer";
    return false;
  }
  answered_ns_ = MonotonicNowNs();
  Queue({set_mode, mode_serial_echo});
  return true;
}

std::string WinkeyerDevice::Model() const { return "WK" + std::to_string(version_ / 10); }

void WinkeyerDevice::Queue(std::initializer_list<std::uint8_t> bytes) {
  for (std::uint8_t b : bytes) out_.push_back(static_cast<char>(b));
  sending_ = true;
}

void WinkeyerDevice::SendText(std::string_view text) {
  for (char c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (KeyedAsMorse(c)) Queue({static_cast<std::uint8_t>(c)});
  }
}

void WinkeyerDevice::SetSpeed(int wpm) { Queue({set_speed, SpeedValue(wpm)}); }
void WinkeyerDevice::BufferedSpeed(int wpm) { Queue({buffered_speed, SpeedValue(wpm)}); }
void WinkeyerDevice::CancelBufferedSpeed() { Queue({cancel_buffered_speed}); }
void WinkeyerDevice::ClearBuffer() {
  Queue({clear_buffer});
  clear_queued_ = true;
}

void WinkeyerDevice::Take(std::uint8_t byte, std::int64_t now_ns, WinkeyerNews* news) {
  if (IsStatusByte(byte)) {
    status_.xoff = (byte & status_xoff) != 0;
    status_.break_in = (byte & status_break_in) != 0;
    status_.busy = (byte & status_busy) != 0;
    if (news == nullptr) return;
    news->status_came = true;
    if (!status_.busy && !settled_ && out_.empty() && now_ns - sent_ns_ >= settle_ns) {
      settled_ = true;
      news->all_keyed = true;
    }
  } else if (IsCharacterByte(byte) && news != nullptr && news->echo_count < news->echoed.size() &&
             (cleared_ns_ < 0 || now_ns - cleared_ns_ >= stale_echo_ns)) {
    news->echoed[news->echo_count++] = static_cast<char>(byte);
  }
  // The speed knob's position (10xxxxxx) is not followed: the logger's speed rules.
}

bool WinkeyerDevice::ReadAnswers(std::int64_t now_ns, WinkeyerNews* news) {
  for (;;) {
    std::uint8_t bytes[64];
    const ssize_t n = calls_.Read(fd_, bytes, sizeof bytes);
    if (n > 0) {
      for (ssize_t i = 0; i < n; ++i) Take(bytes[i], now_ns, news);
      asked_ns_ = -1;
      answered_ns_ = now_ns;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return true;
    problem_ = n == 0 ? name_ + ": the Winkeyer hung up (unplugged?)"
                      : DeviceProblem(name_, "cannot read from the Winkeyer", errno);
    return false;
  }
}

bool WinkeyerDevice::WriteQueued(std::int64_t now_ns) {
  while (!out_.empty()) {
    const ssize_t n = calls_.Write(fd_, out_.data(), out_.size());
    if (n > 0) {
      out_.erase(0, static_cast<std::size_t>(n));
      stuck_ns_ = -1;
      if (out_.empty() && sending_) {
        sending_ = false;
        settled_ = false;
        sent_ns_ = now_ns;
        if (clear_queued_) cleared_ns_ = now_ns;
        clear_queued_ = false;
      }
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      if (stuck_ns_ < 0) stuck_ns_ = now_ns;
      if (now_ns - stuck_ns_ <= winkeyer_answer_ns) return true;
      problem_ = name_ + ": the Winkeyer takes nothing more";
      return false;
    }
    problem_ = DeviceProblem(name_, "cannot write to the Winkeyer", n < 0 ? errno : EIO);
    return false;
  }
  return true;
}

bool WinkeyerDevice::Service(std::int64_t now_ns, WinkeyerNews& news) {
  if (!problem_.empty() || !ReadAnswers(now_ns, &news)) return false;
  // Whatever goes out is followed by a status request, unless one is still
  // unanswered: the answer shows the keyer took it.
  const bool unsure = status_.busy || status_.xoff || !settled_;
  if (asked_ns_ < 0 && (!out_.empty() || (unsure && now_ns - answered_ns_ >= busy_status_interval_ns))) {
    out_.push_back(static_cast<char>(request_status));
    asked_ns_ = now_ns;
  }
  if (!WriteQueued(now_ns)) return false;
  if (asked_ns_ >= 0 && now_ns - asked_ns_ > winkeyer_answer_ns) {
    problem_ = name_ + ": the Winkeyer stopped answering";
    return false;
  }
  return true;
}

}  // namespace zk
