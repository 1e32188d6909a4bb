// SPDX-License-Identifier: GPL-3.0-or-later
// A test-only stand-in for a Winkeyer on a pseudo-terminal, after the
// published host protocol of the WK2 (2.3) and WK3 keyer ICs:
//
//   fake_winkeyer [--version N] [--buffer N] LINK KEYED_FILE
//
// LINK becomes a link to the pseudo-terminal (the test's "serial port").
// Host open (admin 00 02) answers the version byte (default 23, a WK2; 31 is
// a WK3.1); in host mode text goes into a buffer of --buffer bytes (default
// 128) and is keyed at the speed set (02 nn) or changed in the buffer
// (1C nn, back with 1E), with dits of 1200/WPM ms, dahs of three dits, one
// dit between elements, three between characters and seven between words.
// Each character keyed to its end is echoed when the mode register (0E nn)
// asks for it; a status byte 110WKBBX (bit 0 buffer more than 2/3 full,
// bit 1 paddle break-in, bit 2 busy) answers 15 and goes out unasked on every
// change. Clear buffer (0A) stops the keying at once.
//
// KEYED_FILE gets what it would key, one line per key change with its time
// in seconds since the start, "12.345678 DOWN" or "12.345678 UP", computed
// from the speed (not measured), and comment lines starting with '#' for
// host open and close, speeds, clears, the buffer getting nearly full,
// break-ins, lost bytes and silences.
//
// Signals: SIGUSR1 the paddle touched (sending stops and the buffer is
// cleared, break-in for 300 ms; the paddle's own keying is not written);
// SIGUSR2 silence: it reads, keys and answers nothing until the next SIGUSR2,
// then comes back as after a reset (host mode closed, buffer empty);
// SIGTERM or SIGINT unplugged: the link is removed and the terminal closed.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/signalfd.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace {

constexpr std::int64_t breakin_us = 300000;

// The values each host command takes after its own byte, 01h to 1Fh (admin
// 00h is read apart: its sub-command decides).
constexpr int command_values[32] = {
    0, 1, 1, 1, 2, 3, 1, 0,   // 00 admin, 01 sidetone, 02 speed, 03 weight, 04 PTT lead/tail, 05 speed pot,
                              // 06 pause, 07 get speed pot
    0, 1, 0, 1, 1, 1, 1, 15,  // 08 backspace, 09 pin config, 0A clear buffer, 0B key immediate, 0C HSCW,
                              // 0D Farnsworth, 0E mode, 0F load defaults
    1, 1, 1, 0, 1, 0, 1, 1,   // 10 first extension, 11 key compensation, 12 paddle switchpoint, 13 null,
                              // 14 software paddle, 15 status, 16 pointer, 17 dit/dah ratio
    1, 1, 1, 2, 1, 1, 0, 0};  // 18 PTT, 19 key buffered, 1A wait, 1B merge, 1C buffered speed, 1D buffered
                              // HSCW, 1E cancel buffered speed, 1F buffered NOP

const char* MorseOf(char c) {
  static const char* const letters[26] = {".-",   "-...", "-.-.", "-..",  ".",    "..-.", "--.",  "....", "..",
                                          ".---", "-.-",  ".-..", "--",   "-.",   "---",  ".--.", "--.-", ".-.",
                                          "...",  "-",    "..-",  "...-", ".--",  "-..-", "-.--", "--.."};
  static const char* const digits[10] = {"-----", ".----", "..---", "...--", "....-",
                                         ".....", "-....", "--...", "---..", "----."};
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  if (c >= 'A' && c <= 'Z') return letters[c - 'A'];
  if (c >= '0' && c <= '9') return digits[c - '0'];
  switch (c) {
    case '/': return "-..-.";
    case '?': return "..--..";
    case ',': return "--..--";
    case '.': return ".-.-.-";
    case '=': return "-...-";
    default: return nullptr;
  }
}

std::int64_t NowUs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

struct Item {
  enum Kind { text, speed, cancel_speed } kind;
  int value;
};

struct Event {
  std::int64_t at_us;
  enum Kind { down, up, echo, done } kind;
  char c;
};

class FakeKeyer {
 public:
  FakeKeyer(int master, std::FILE* keyed, int version, std::size_t buffer_size)
      : master_(master), keyed_(keyed), version_(version), buffer_size_(buffer_size), start_us_(NowUs()) {}

  void Run(int signals, const std::string& link);

 private:
  void Note(const char* what, int value = -1) {
    if (value >= 0) std::fprintf(keyed_, "# %s %d\n", what, value);
    else std::fprintf(keyed_, "# %s\n", what);
    std::fflush(keyed_);
  }
  void Key(std::int64_t at_us, bool down) {
    const std::int64_t t = at_us - start_us_;
    std::fprintf(keyed_, "%lld.%06lld %s\n", static_cast<long long>(t / 1000000), static_cast<long long>(t % 1000000),
                 down ? "DOWN" : "UP");
    std::fflush(keyed_);
    key_down_ = down;
  }
  void Send(std::uint8_t byte) {
    if (!silent_) (void)!::write(master_, &byte, 1);
  }
  std::uint8_t StatusByte() const {
    const bool busy = !events_.empty() || !buffer_.empty();
    return static_cast<std::uint8_t>(0xC0 | (buffer_.size() * 3 > buffer_size_ * 2 ? 0x01 : 0) |
                                     (breakin_until_us_ > 0 ? 0x02 : 0) | (busy ? 0x04 : 0));
  }
  int DitUs() const { return 1200000 / (buffered_speed_ > 0 ? buffered_speed_ : speed_); }

  void Take(std::uint8_t byte, std::int64_t now);
  void Command(std::int64_t now);
  void Queue(Item item) {
    if (buffer_.size() >= buffer_size_) {
      Note("overflow");
      return;
    }
    buffer_.push_back(item);
  }
  void StopKeying(std::int64_t now) {
    if (key_down_) Key(now, false);
    events_.clear();
    buffer_.clear();
    buffered_speed_ = 0;
    next_start_us_ = now;
  }
  void StartNext(std::int64_t now);
  void RunDue(std::int64_t now);
  void SendStatusIfChanged() {
    const std::uint8_t status = StatusByte();
    if (open_ && status != last_status_) Send(status);
    if ((status & ~last_status_ & 0x01) != 0) Note("nearly full");
    last_status_ = status;
  }
  void Silence(std::int64_t now);

  int master_;
  std::FILE* keyed_;
  int version_;
  std::size_t buffer_size_;
  std::int64_t start_us_;

  bool open_ = false;
  bool echo_ = false;
  bool silent_ = false;
  bool key_down_ = false;
  int speed_ = 20;
  int buffered_speed_ = 0;
  std::int64_t breakin_until_us_ = 0;
  std::int64_t next_start_us_ = 0;
  std::deque<Item> buffer_;
  std::deque<Event> events_;  // the character being keyed
  std::vector<std::uint8_t> command_;  // a command waiting for its values
  std::uint8_t last_status_ = 0xC0;
};

void FakeKeyer::Take(std::uint8_t byte, std::int64_t now) {
  if (command_.empty() && byte >= 0x20 && byte < 0x80) {
    if (open_) Queue({Item::text, byte});
    return;
  }
  command_.push_back(byte);
  const std::uint8_t first = command_[0];
  const std::size_t wanted = first == 0x00 ? (command_.size() >= 2 && command_[1] == 0x04 ? 3 : 2)
                                           : 1 + static_cast<std::size_t>(first < 32 ? command_values[first] : 0);
  if (command_.size() < wanted) return;
  Command(now);
  command_.clear();
}

void FakeKeyer::Command(std::int64_t now) {
  const std::uint8_t first = command_[0];
  if (first == 0x00) {  // admin
    switch (command_[1]) {
      case 0x02:
        open_ = true;
        Note("host open", version_);
        Send(static_cast<std::uint8_t>(version_));
        break;
      case 0x03:
        if (open_) Note("host close");
        StopKeying(now);
        open_ = false;
        echo_ = false;
        break;
      case 0x04:
        Send(command_[2]);
        break;
    }
    return;
  }
  if (!open_) return;  // closed, it takes admin commands only
  switch (first) {
    case 0x02:
      speed_ = command_[1] == 0 ? 20 : command_[1];
      buffered_speed_ = 0;
      Note("speed", speed_);
      break;
    case 0x0A:
      Note("clear");
      StopKeying(now);
      break;
    case 0x0E:
      echo_ = (command_[1] & 0x04) != 0;
      break;
    case 0x15:
      Send(StatusByte());
      break;
    case 0x1C:
      Queue({Item::speed, command_[1]});
      break;
    case 0x1E:
      Queue({Item::cancel_speed, 0});
      break;
    default:  // settings that change nothing keyed here
      break;
  }
}

// Takes the next items off the buffer until a character is under way; its
// elements start where the last character's space ended, or now after a pause.
void FakeKeyer::StartNext(std::int64_t now) {
  while (events_.empty() && !buffer_.empty() && breakin_until_us_ == 0) {
    const Item item = buffer_.front();
    buffer_.pop_front();
    if (item.kind == Item::speed) {
      buffered_speed_ = item.value;
      Note("buffered speed", item.value);
      continue;
    }
    if (item.kind == Item::cancel_speed) {
      buffered_speed_ = 0;
      Note("cancel buffered speed");
      continue;
    }
    const char c = static_cast<char>(item.value);
    const std::int64_t dit = DitUs();
    std::int64_t t = next_start_us_ > now ? next_start_us_ : now;
    if (c == ' ') {
      t += 4 * dit;  // seven dits with the three after the last character
      events_.push_back({t, Event::echo, ' '});
    } else if (const char* elements = MorseOf(c)) {
      for (const char* e = elements; *e; ++e) {
        events_.push_back({t, Event::down, c});
        t += (*e == '-' ? 3 : 1) * dit;
        events_.push_back({t, Event::up, c});
        t += dit;
      }
      events_.push_back({t - dit, Event::echo, c});
      t += 2 * dit;
    } else {
      continue;  // no Morse for it: nothing keyed
    }
    events_.push_back({t, Event::done, c});
  }
}

void FakeKeyer::RunDue(std::int64_t now) {
  for (;;) {
    if (breakin_until_us_ > 0 && now >= breakin_until_us_) {
      breakin_until_us_ = 0;
      next_start_us_ = now;
    }
    StartNext(now);
    if (events_.empty() || events_.front().at_us > now) return;
    const Event e = events_.front();
    events_.pop_front();
    switch (e.kind) {
      case Event::down: Key(e.at_us, true); break;
      case Event::up: Key(e.at_us, false); break;
      case Event::echo: if (echo_) Send(static_cast<std::uint8_t>(e.c)); break;
      case Event::done:  // a character already waiting starts right on time
        next_start_us_ = e.at_us;
        StartNext(e.at_us);
        break;
    }
  }
}

void FakeKeyer::Silence(std::int64_t now) {
  silent_ = !silent_;
  if (silent_) {
    Note("silent");
    return;
  }
  // Back as after a reset: what came meanwhile is gone, host mode closed.
  std::uint8_t junk[256];
  while (::read(master_, junk, sizeof junk) > 0) {
  }
  StopKeying(now);
  open_ = echo_ = false;
  command_.clear();
  last_status_ = 0xC0;
  Note("back");
}

void FakeKeyer::Run(int signals, const std::string& link) {
  for (;;) {
    std::int64_t now = NowUs();
    if (!silent_) RunDue(now);
    SendStatusIfChanged();
    int timeout_ms = -1;
    if (!silent_) {
      std::int64_t next = events_.empty() ? -1 : events_.front().at_us;
      if (breakin_until_us_ > 0 && (next < 0 || breakin_until_us_ < next)) next = breakin_until_us_;
      if (next >= 0) timeout_ms = next > now ? static_cast<int>((next - now + 999) / 1000) : 0;
    }
    pollfd fds[2] = {{signals, POLLIN, 0}, {master_, static_cast<short>(silent_ ? 0 : POLLIN), 0}};
    if (::poll(fds, 2, timeout_ms) < 0) continue;
    now = NowUs();
    if (fds[0].revents & POLLIN) {
      signalfd_siginfo info{};
      if (::read(signals, &info, sizeof info) == sizeof info) {
        if (info.ssi_signo == SIGUSR1 && open_ && !silent_) {
          Note("break-in");
          StopKeying(now);
          breakin_until_us_ = now + breakin_us;
        } else if (info.ssi_signo == SIGUSR2) {
          Silence(now);
        } else if (info.ssi_signo == SIGTERM || info.ssi_signo == SIGINT) {
          Note("unplugged");
          ::unlink(link.c_str());
          return;
        }
      }
    }
    if (fds[1].revents & POLLIN) {
      std::uint8_t bytes[256];
      const ssize_t n = ::read(master_, bytes, sizeof bytes);
      for (ssize_t i = 0; i < n; ++i) Take(bytes[i], now);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  int version = 23;
  std::size_t buffer_size = 128;
  int arg = 1;
  for (; arg + 1 < argc && std::strncmp(argv[arg], "--", 2) == 0; arg += 2) {
    if (std::strcmp(argv[arg], "--version") == 0) version = std::atoi(argv[arg + 1]);
    else if (std::strcmp(argv[arg], "--buffer") == 0) buffer_size = static_cast<std::size_t>(std::atoi(argv[arg + 1]));
    else break;
  }
  if (argc - arg != 2 || buffer_size == 0) {
    std::fprintf(stderr, "usage: fake_winkeyer [--version N] [--buffer N] LINK KEYED_FILE\n");
    return 2;
  }
  const std::string link = argv[arg];
  std::FILE* keyed = std::fopen(argv[arg + 1], "w");
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (keyed == nullptr || master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return 1;
  const std::string slave = ::ptsname(master);
  // Held open so that the terminal lives on while the logger closes and
  // opens it again; never read here.
  const int held = ::open(slave.c_str(), O_RDWR | O_NOCTTY);
  termios raw{};
  if (held < 0 || ::tcgetattr(held, &raw) != 0) return 1;
  cfmakeraw(&raw);
  ::tcsetattr(held, TCSANOW, &raw);
  sigset_t caught;
  sigemptyset(&caught);
  for (int s : {SIGUSR1, SIGUSR2, SIGTERM, SIGINT}) sigaddset(&caught, s);
  sigprocmask(SIG_BLOCK, &caught, nullptr);
  const int signals = ::signalfd(-1, &caught, SFD_CLOEXEC);
  const std::string temporary = link + ".new";
  ::unlink(temporary.c_str());
  if (signals < 0 || ::symlink(slave.c_str(), temporary.c_str()) != 0 || ::rename(temporary.c_str(), link.c_str()) != 0)
    return 1;
  FakeKeyer(master, keyed, version, buffer_size).Run(signals, link);
  std::fclose(keyed);
  ::close(held);
  ::close(master);
  return 0;
}
