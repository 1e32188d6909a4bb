// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A Winkeyer (WK2 or WK3) in host mode: a keyer that times the Morse itself.
// It takes text and commands over its serial line (1200 baud, 8 data bits,
// no parity, 2 stop bits) and says back, unasked, its status byte (busy,
// paddle break-in, buffer nearly full) and each character it has finished
// keying (echo-back). Only opening waits on the line, for at most a second;
// afterwards commands are queued and Service moves them and the answers
// without waiting. One caller at a time.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "platform/linux/keying_syscalls.h"

namespace zk {

// The status byte as last reported.
struct WinkeyerStatus {
  bool xoff = false;      // the buffer is more than 2/3 full: nothing more goes in
  bool break_in = false;  // the operator is sending with the paddle
  bool busy = false;      // Morse is being keyed
};

// What came back during one Service.
struct WinkeyerNews {
  std::array<char, 64> echoed{};  // the characters keyed to their end, in order
  std::size_t echo_count = 0;
  bool status_came = false;
  // The keyer said it is idle with everything sent to it long taken in:
  // all of it has been keyed, echoed or not. Told once after each sending.
  bool all_keyed = false;
  std::string_view Echoed() const { return {echoed.data(), echo_count}; }
};

// The bytes the safety actions write (keying_safety.h): a null command, so
// that a command still waiting for its value takes it and not what follows,
// then clear buffer (the keying stops); at an end also host close.
inline constexpr std::string_view winkeyer_stop_bytes{"\x13\x0A", 2};
inline constexpr std::string_view winkeyer_ending_bytes{"\x13\x0A\x00\x03", 4};

// How long the keyer may stay silent after being asked something.
inline constexpr std::int64_t winkeyer_answer_ns = 1'000'000'000;

class WinkeyerDevice {
 public:
  // Opens the port, sets the line, opens host mode, waits at most
  // winkeyer_answer_ns for the version byte (WK2 and WK3 are taken) and
  // switches the echo-back on. Null with the reason in error otherwise.
  static std::unique_ptr<WinkeyerDevice> Open(SysCalls& calls, const std::string& path, std::string& error);
  // Clears the buffer, closes host mode and the port.
  ~WinkeyerDevice();
  WinkeyerDevice(const WinkeyerDevice&) = delete;
  WinkeyerDevice& operator=(const WinkeyerDevice&) = delete;

  // Queued for the next Service, in this order. Text keeps only what the
  // keyer sends as Morse: letters (upper-cased), digits, '/', '?', ',' and
  // blanks; nothing else could be taken for a command.
  void SendText(std::string_view text);
  void SetSpeed(int wpm);       // held within 5..99 WPM
  void BufferedSpeed(int wpm);  // a speed change at this point of the text
  void CancelBufferedSpeed();   // back to the SetSpeed speed at this point of the text
  void ClearBuffer();           // stops the keying at once and drops the text not yet keyed

  // Reads what came back and writes what is queued, without waiting. The
  // status is asked after every write, and every half second while the
  // keyer is busy or has not yet said it is idle since the last text or
  // command. Echoes that come within a tenth of a second of a clear belong
  // to the text cleared and are dropped. False once the keyer has failed (unplugged, refusing the line,
  // or silent for winkeyer_answer_ns after being asked); Problem() then says
  // why, and the device does nothing more.
  bool Service(std::int64_t now_ns, WinkeyerNews& news);

  const WinkeyerStatus& Status() const { return status_; }
  int Version() const { return version_; }  // as host open gave it: 23 is 2.3, 31 is 3.1
  std::string Model() const;                // "WK2", "WK3"
  const std::string& Name() const { return name_; }
  const std::string& Problem() const { return problem_; }

 private:
  WinkeyerDevice(SysCalls& calls, const std::string& path, int fd);
  bool OpenHostMode(std::string& error);
  bool ReadAnswers(std::int64_t now_ns, WinkeyerNews* news);
  void Take(std::uint8_t byte, std::int64_t now_ns, WinkeyerNews* news);
  bool WriteQueued(std::int64_t now_ns);
  void Queue(std::initializer_list<std::uint8_t> bytes);

  SysCalls& calls_;
  std::string name_;
  int fd_;
  int version_ = 0;
  WinkeyerStatus status_;
  std::string out_;                  // bytes not yet taken by the line
  bool sending_ = false;             // out_ holds text or a command, not only a status request
  bool settled_ = true;              // the keyer said it is idle since the last text or command went out
  std::int64_t sent_ns_ = 0;         // when the last text or command went out
  std::int64_t cleared_ns_ = -1;     // when the last clear went out
  bool clear_queued_ = false;
  std::int64_t asked_ns_ = -1;       // the unanswered status request, -1 when none
  std::int64_t answered_ns_ = 0;     // when the keyer last said anything
  std::int64_t stuck_ns_ = -1;       // since when the line takes nothing, -1 when it does
  std::string problem_;
  int safety_slot_ = -1;
};

}  // namespace zk
