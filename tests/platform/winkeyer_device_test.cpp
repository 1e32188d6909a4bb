// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/sysmacros.h>

#include <cstring>

#include "platform/fake/recording_devices.h"
#include "platform/linux/keying_safety.h"
#include "platform/linux/keying_select.h"
#include "platform/linux/keying_winkeyer.h"
#include "platform/linux/ticker.h"

namespace zk {
namespace {

// Drives WinkeyerDevice against a scripted keyer in place of a serial port. Open does the
// handshake, the send calls hand over text and commands, and Service writes them, reads what came
// back and reports it in a WinkeyerNews. Service takes the time as an argument, so time-outs of a
// second are tested without waiting. The answers go through to_read and the bytes sent are kept in
// written, both by port path. The last tests cover the safety actions and the checks on a setting
// before a port is opened.
constexpr const char* port = "/dev/ttyUSB0";

// A scripted keyer behind the recording system calls: host open answers
// `version` (none when 0), a status request answers `status`.
struct ScriptedKeyer {
  RecordingSysCalls calls;
  // The tens digit is the major version: 23 is 2.3, a WK2.
  std::uint8_t version = 23;
  // 0xC0 is an idle status. Added to it, 4 means busy, 2 break-in and 1 a nearly full buffer
  // (xoff).
  std::uint8_t status = 0xC0;

  // The lambda holds this, so a ScriptedKeyer must stay where it was built. It reads version and
  // status at each write, so a test can set them after construction but before Open.
  ScriptedKeyer() {
    calls.on_write = [this](RecordingSysCalls& c, const std::string& path, const std::string& data) {
      // The length 2 is given because the zero byte would otherwise end the string at once.
      if (data.find(std::string("\x00\x02", 2)) != std::string::npos && version != 0)
        c.to_read[path] += static_cast<char>(version);
      if (data.ends_with('\x15')) c.to_read[path] += static_cast<char>(status);
    };
  }
  // What went to the keyer after host open.
  std::string SentAfterOpen() {
    const std::string& all = calls.written[port];
    // The + 2 skips the host open bytes themselves.
    return all.substr(all.find(std::string("\x00\x02", 2)) + 2);
  }
};

std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

TEST(WinkeyerDevice, OpensTheLineAndHostModeAndTakesOnlyWk2AndWk3) {
  const struct Case {
    std::uint8_t version;  // 0: no answer
    const char* model_or_error;
  } cases[] = {{23, "WK2"},
               {31, "WK3"},
               {10, "/dev/ttyUSB0: answers as version 1.0, not a WK2 or WK3 Winkeyer"},
               {0, "/dev/ttyUSB0: no Winkeyer answers on this port"}};
  for (const Case& c : cases) {
    ScriptedKeyer keyer;
    keyer.version = c.version;
    keyer.calls.fail_request[TIOCMBIS] = ENOTTY;  // a pseudo-terminal has no modem lines: no fault
    std::string error;
    auto device = WinkeyerDevice::Open(keyer.calls, port, error);
    // One column serves both outcomes: the model when Open gives a device, the error text when it
    // gives none.
    EXPECT_EQ(device ? device->Model() : error, c.model_or_error) << int(c.version);
    if (device) {
      EXPECT_EQ(device->Version(), c.version);
    }
    EXPECT_EQ(keyer.calls.calls[0].flags, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    const unsigned cflag = keyer.calls.calls[2].cflag;
    EXPECT_EQ(cflag & CBAUD, static_cast<unsigned>(B1200));
    // Parity and hardware flow control are in the mask but not in the expected value, so they must
    // be off: 8 data bits, 2 stop bits.
    EXPECT_EQ(cflag & (CSIZE | CSTOPB | PARENB | CRTSCTS | CLOCAL), static_cast<unsigned>(CS8 | CSTOPB | CLOCAL));
    // Four null commands, host close for a session left open, host open.
    EXPECT_EQ(keyer.calls.written[port].substr(0, 8), Bytes({0x13, 0x13, 0x13, 0x13, 0x00, 0x03, 0x00, 0x02}));
    // A refused port must not stay open.
    if (!device) {
      EXPECT_EQ(keyer.calls.calls.back().name, "close");
    }
  }
}

TEST(WinkeyerDevice, SendsEchoModeTextAndCommandsEachFollowedByOneStatusRequest) {
  ScriptedKeyer keyer;
  std::string error;
  auto device = WinkeyerDevice::Open(keyer.calls, port, error);
  ASSERT_TRUE(device) << error;
  const std::int64_t t = MonotonicNowNs();
  device->SetSpeed(22);
  device->SendText("cq 5nn/?,=%\x0A\xFF");  // '=', '%' and control bytes are no Morse here
  device->BufferedSpeed(32);
  device->SendText("Q1ABC");
  device->CancelBufferedSpeed();
  // Speeds are held to 5 through 99: 120 goes out as 99, and the 1 below as 5.
  device->SetSpeed(120);
  device->SetSpeed(1);
  device->ClearBuffer();
  WinkeyerNews news;
  ASSERT_TRUE(device->Service(t, news)) << device->Problem();
  // The bytes keep the order of the calls, after the echo mode setting 0x0E 0x04. Lower case text
  // goes out as capitals, and clearing does not take back what was given earlier. A single 0x15 at
  // the end asks for the status of the whole batch.
  EXPECT_EQ(keyer.SentAfterOpen(), Bytes({0x0E, 0x04, 0x02, 22}) + "CQ 5NN/?," + Bytes({0x1C, 32}) + "Q1ABC" +
                                       Bytes({0x1E, 0x02, 99, 0x02, 5, 0x0A, 0x15}));
}

TEST(WinkeyerDevice, ReadsStatusBytesAndEchoesAndLeavesTheSpeedKnobAlone) {
  ScriptedKeyer keyer;
  std::string error;
  auto device = WinkeyerDevice::Open(keyer.calls, port, error);
  ASSERT_TRUE(device) << error;
  // busy and nearly full, C echoed, the knob at 25, Q echoed, break-in.
  keyer.calls.to_read[port] = Bytes({0xC5, 'C', 0x80 + 25, 'Q', 0xC6});
  WinkeyerNews news;
  ASSERT_TRUE(device->Service(MonotonicNowNs(), news));
  // Bytes are told apart by their top bits: plain letters are echoes, 0x80 + 25 = 0x99 is the knob
  // and is not reported, and 0xC0 upwards is a status.
  EXPECT_EQ(news.Echoed(), "CQ");
  EXPECT_TRUE(news.status_came);
  EXPECT_TRUE(device->Status().break_in);
  EXPECT_TRUE(device->Status().busy);
  // The last status counts: 0xC6 is busy and break-in, so the xoff from 0xC5 is gone.
  EXPECT_FALSE(device->Status().xoff);
  keyer.calls.to_read[port] = Bytes({0xC0});
  news = {};
  ASSERT_TRUE(device->Service(MonotonicNowNs(), news));
  EXPECT_FALSE(device->Status().break_in || device->Status().busy || device->Status().xoff);
}

TEST(WinkeyerDevice, AKeyerSilentForASecondAfterBeingAskedHasFailed) {
  ScriptedKeyer keyer;
  std::string error;
  auto device = WinkeyerDevice::Open(keyer.calls, port, error);
  ASSERT_TRUE(device) << error;
  keyer.calls.on_write = nullptr;  // gone silent
  const std::int64_t t = MonotonicNowNs();
  WinkeyerNews news;
  device->SendText("TEST");
  ASSERT_TRUE(device->Service(t, news));
  // The time runs from the unanswered request at t: 0.9 s is still within the limit, 1.1 s is past
  // it.
  EXPECT_TRUE(device->Service(t + 900'000'000, news));
  EXPECT_FALSE(device->Service(t + 1'100'000'000, news));
  EXPECT_EQ(device->Problem(), std::string(port) + ": the Winkeyer stopped answering");
  EXPECT_FALSE(device->Service(t + 1'200'000'000, news));  // and stays failed
}

TEST(WinkeyerDevice, ABusyKeyerIsAskedEveryHalfSecond) {
  ScriptedKeyer keyer;
  keyer.status = 0xC4;  // busy
  std::string error;
  auto device = WinkeyerDevice::Open(keyer.calls, port, error);
  ASSERT_TRUE(device) << error;
  const std::int64_t t = MonotonicNowNs();
  WinkeyerNews news;
  device->SendText("E");
  ASSERT_TRUE(device->Service(t, news));             // text and a request; the answer waits
  ASSERT_TRUE(device->Service(t + 1'000'000, news));  // read: busy
  // Taken once the busy answer is read, so that growth from here on is a new request: none by 0.4
  // s, one by 0.6 s.
  const std::size_t writes = keyer.calls.written[port].size();
  ASSERT_TRUE(device->Service(t + 400'000'000, news));
  EXPECT_EQ(keyer.calls.written[port].size(), writes);
  ASSERT_TRUE(device->Service(t + 600'000'000, news));
  EXPECT_EQ(keyer.calls.written[port].substr(writes), "\x15");
}

TEST(WinkeyerDevice, TellsOnceWhenEverythingGivenHasBeenKeyed) {
  ScriptedKeyer keyer;  // answers idle
  std::string error;
  auto device = WinkeyerDevice::Open(keyer.calls, port, error);
  ASSERT_TRUE(device) << error;
  const std::int64_t t = MonotonicNowNs();
  device->SendText("E");
  // Sending and reading alternate: the request at 0 is answered idle at 1, which is too early to
  // count; the next at 600 is answered at 601, which tells. The last pair shows that it is not
  // told again.
  const std::int64_t times_ms[] = {0, 1, 600, 601, 1200, 1201};
  std::string told;
  for (std::int64_t ms : times_ms) {
    WinkeyerNews news;
    ASSERT_TRUE(device->Service(t + ms * 1'000'000, news));
    if (news.all_keyed) told += std::to_string(ms) + " ";
  }
  // An idle status right after the text may have been sent before the
  // keyer got it; the one half a second later tells.
  EXPECT_EQ(told, "601 ");
}

TEST(WinkeyerDevice, EchoesRightAfterAClearAreOfTheTextCleared) {
  ScriptedKeyer keyer;
  std::string error;
  auto device = WinkeyerDevice::Open(keyer.calls, port, error);
  ASSERT_TRUE(device) << error;
  const std::int64_t t = MonotonicNowNs();
  WinkeyerNews news;
  device->ClearBuffer();
  ASSERT_TRUE(device->Service(t, news));
  // This echo comes 50 ms after the clear and is dropped; the Q at 150 ms counts again.
  keyer.calls.to_read[port] += 'C';
  ASSERT_TRUE(device->Service(t + 50'000'000, news));
  keyer.calls.to_read[port] += 'Q';
  ASSERT_TRUE(device->Service(t + 150'000'000, news));
  EXPECT_EQ(news.Echoed(), "Q");
}

TEST(WinkeyerDevice, UnpluggedOrRefusingItFailsWithTheReason) {
  const struct Case {
    const char* what;
    // A plain function pointer, so the lambdas can capture nothing; they can still use port, a
    // constant of the namespace.
    void (*arrange)(RecordingSysCalls&);
    const char* problem;
  } cases[] = {
      {"hung up", [](RecordingSysCalls& c) { c.hung_up.insert(port); }, ": the Winkeyer hung up (unplugged?)"},
      {"read error", [](RecordingSysCalls& c) { c.fail_name["read"] = EIO; },
       ": cannot read from the Winkeyer (Input/output error)"},
      {"write error", [](RecordingSysCalls& c) { c.fail_name["write"] = ENODEV; },
       ": cannot write to the Winkeyer (No such device)"},
  };
  for (const Case& c : cases) {
    ScriptedKeyer keyer;
    std::string error;
    auto device = WinkeyerDevice::Open(keyer.calls, port, error);
    ASSERT_TRUE(device) << error;
    // Arranged after Open, so that the handshake succeeds and the fault meets Service.
    c.arrange(keyer.calls);
    device->SendText("E");
    WinkeyerNews news;
    EXPECT_FALSE(device->Service(MonotonicNowNs(), news)) << c.what;
    EXPECT_EQ(device->Problem(), std::string(port) + c.problem) << c.what;
  }
}

TEST(WinkeyerDevice, StopsAndEndsClearTheBufferAndAnEndClosesHostMode) {
  ScriptedKeyer keyer;
  std::string error;
  auto device = WinkeyerDevice::Open(keyer.calls, port, error);
  ASSERT_TRUE(device) << error;
  std::string& written = keyer.calls.written[port];
  written.clear();
  // No device is passed: an open one is reached through the registered safety actions. A stop
  // clears the buffer but leaves host mode open.
  RunSafetyActions(SafetyMoment::stop);
  EXPECT_EQ(written, Bytes({0x13, 0x0A}));
  written.clear();
  // An ending also sends host close, 0x00 0x03.
  RunSafetyActions(SafetyMoment::ending);
  EXPECT_EQ(written, Bytes({0x13, 0x0A, 0x00, 0x03}));
  written.clear();
  // Destruction sends the same bytes again, even after an ending, and then closes the port.
  device.reset();
  EXPECT_EQ(written, Bytes({0x13, 0x0A, 0x00, 0x03}));
  EXPECT_EQ(keyer.calls.calls.back().name, "close");
  written.clear();
  RunSafetyActions();  // a closed keyer is gone from the crash path
  EXPECT_TRUE(written.empty());
}

TEST(WinkeyerSetting, NamesASerialPortOfACom) {
  RecordingSysCalls calls;
  // The console is recognised by its device number, which /dev/ttyS0 shares here.
  calls.console_devices = {makedev(4, 64)};
  calls.char_devices = {{"/dev/ttyS0", makedev(4, 64)}};
  std::string error;
  EXPECT_TRUE(IsWinkeyerSetting("winkeyer:/dev/ttyUSB0"));
  EXPECT_FALSE(IsWinkeyerSetting("/dev/ttyUSB0"));
  EXPECT_FALSE(OpenWinkeyer("winkeyer:", calls, error));
  EXPECT_EQ(error, "winkeyer: names no serial port");
  EXPECT_FALSE(OpenWinkeyer("winkeyer:/dev/ttyS0", calls, error));
  EXPECT_EQ(error, "/dev/ttyS0: is the system console, not used for keying");
  // The settings are refused before any system call is recorded, so a console is not even opened.
  EXPECT_TRUE(calls.calls.empty());
  // select_in is a line of a parallel port, which a Winkeyer cannot key through.
  EXPECT_FALSE(OpenKeyingDevice("winkeyer:/dev/ttyUSB0", KeyLine::select_in, 0x0C, calls, 0, error));
  EXPECT_EQ(error, "winkeyer:/dev/ttyUSB0: a Winkeyer keys through a COM port only");
  EXPECT_TRUE(calls.calls.empty());
}

}  // namespace
}  // namespace zk
