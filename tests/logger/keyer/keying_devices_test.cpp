// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/input.h>
#include <linux/kd.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <sys/sysmacros.h>

#include <cstring>
#include <optional>

#include "platform/fake/recording_devices.h"
#include "platform/linux/keying_parport.h"
#include "platform/linux/keying_practice.h"
#include "platform/linux/keying_safety.h"
#include "platform/linux/keying_select.h"
#include "platform/linux/keying_serial.h"
#include "platform/linux/sidetone_console.h"
#include "platform/linux/sidetone_select.h"

namespace zk {
namespace {

std::vector<std::string> Names(const RecordingSysCalls& calls) {
  std::vector<std::string> names;
  for (const SysCall& c : calls.calls) names.push_back(c.name);
  return names;
}

TEST(SerialDevice, OpensWithTheKeyUpAndSafeLineSettings) {
  RecordingSysCalls calls;
  calls.start_cflag = CRTSCTS | CS8;
  std::string error;
  auto device = SerialKeyingDevice::Open(calls, "/dev/ttyUSB0", error);
  ASSERT_TRUE(device) << error;
  ASSERT_EQ(Names(calls), (std::vector<std::string>{"open", "ioctl", "tcgetattr", "tcsetattr"}));
  EXPECT_EQ(calls.calls[0].flags, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  // DTR and RTS down before anything else.
  EXPECT_EQ(calls.calls[1].request, static_cast<unsigned long>(TIOCMBIC));
  EXPECT_EQ(calls.calls[1].value, TIOCM_DTR | TIOCM_RTS);
  const unsigned cflag = calls.calls[3].cflag;
  EXPECT_TRUE(cflag & CLOCAL);
  EXPECT_TRUE(cflag & HUPCL);
  EXPECT_FALSE(cflag & CRTSCTS);
  EXPECT_TRUE(cflag & CS8);
}

// A machine whose console is its first serial port (4:64) and the current
// virtual console (tty0, 4:0), with /dev/console (5:1); the logger runs on
// the serial terminal ttyS2 (4:66), which /dev/tty (5:0) also stands for.
void ConsoleMachine(RecordingSysCalls& calls) {
  calls.console_devices = {makedev(5, 1), makedev(4, 0), makedev(4, 64)};
  calls.own_terminal_devices = {makedev(5, 0), makedev(4, 66)};
  calls.char_devices = {{"/dev/ttyS0", makedev(4, 64)},        {"/dev/console", makedev(5, 1)},
                        {"/dev/tty0", makedev(4, 0)},          {"/home/op/keyer", makedev(4, 64)},
                        {"/dev/ttyS1", makedev(4, 65)},        {"/dev/ttyUSB0", makedev(188, 0)},
                        {"/dev/parport0", makedev(99, 0)},     {"/dev/ttyS2", makedev(4, 66)},
                        {"/dev/tty", makedev(5, 0)},           {"/home/op/terminal", makedev(4, 66)}};
}

TEST(ConsoleGuard, TheConsoleAndTheOwnTerminalAreKnownByTheirDeviceNumbersAndNeverOpened) {
  // /home/op/keyer and /home/op/terminal are mknod aliases of the console's
  // port and of the terminal the logger runs in.
  const char* const console = ": is the system console, not used for keying";
  const char* const own_terminal = ": is the program's own terminal";
  const std::pair<const char*, const char*> cases[] = {
      {"/dev/ttyS0", console},    {"/dev/console", console},         {"/dev/tty0", console},
      {"/home/op/keyer", console}, {"/dev/ttyS2", own_terminal},      {"/dev/tty", own_terminal},
      {"/home/op/terminal", own_terminal}, {"/dev/ttyS1", nullptr},   {"/dev/ttyUSB0", nullptr},
      {"/dev/parport0", nullptr}};
  for (const auto& [path, refusal] : cases) {
    for (const bool serial : {true, false}) {
      RecordingSysCalls calls;
      ConsoleMachine(calls);
      std::string error;
      const bool opened = serial ? SerialKeyingDevice::Open(calls, path, error) != nullptr
                                 : ParportKeyingDevice::Open(calls, path, 0x0C, error) != nullptr;
      EXPECT_EQ(opened, refusal == nullptr) << path << (serial ? " as COM" : " as LPT");
      if (refusal != nullptr) {
        EXPECT_EQ(error, std::string(path) + refusal);
        EXPECT_TRUE(calls.calls.empty()) << path << ": something was opened";
      }
    }
  }
}

TEST(ConsoleGuard, APathTurnedIntoTheConsoleAfterTheCheckIsClosedUntouched) {
  RecordingSysCalls calls;
  ConsoleMachine(calls);
  calls.after_open = [](RecordingSysCalls& c) { c.char_devices["/dev/ttyUSB0"] = makedev(4, 64); };
  std::string error;
  EXPECT_FALSE(SerialKeyingDevice::Open(calls, "/dev/ttyUSB0", error));
  EXPECT_NE(error.find("system console"), std::string::npos);
  EXPECT_EQ(Names(calls), (std::vector<std::string>{"open", "close"}));
}

TEST(SerialDevice, ChangesOnlyTheLinesThatMoveAndKeepsOut2ToItself) {
  RecordingSysCalls calls;
  std::string error;
  auto device = SerialKeyingDevice::Open(calls, "/dev/ttyS0", error);
  ASSERT_TRUE(device);
  calls.calls.clear();
  ASSERT_TRUE(device->Apply(0x01, 0));  // DTR up
  ASSERT_TRUE(device->Apply(0x09, 0));  // OUT2 has no line: nothing to do
  ASSERT_TRUE(device->Apply(0x0A, 0));  // DTR down, RTS up
  ASSERT_EQ(calls.calls.size(), 3u);
  EXPECT_EQ(calls.calls[0].request, static_cast<unsigned long>(TIOCMBIS));
  EXPECT_EQ(calls.calls[0].value, TIOCM_DTR);
  EXPECT_EQ(calls.calls[1].request, static_cast<unsigned long>(TIOCMBIC));  // key up first
  EXPECT_EQ(calls.calls[1].value, TIOCM_DTR);
  EXPECT_EQ(calls.calls[2].request, static_cast<unsigned long>(TIOCMBIS));
  EXPECT_EQ(calls.calls[2].value, TIOCM_RTS);
}

TEST(SerialDevice, RefusalsAndFailuresSayWhy) {
  struct Case {
    const char* fail;  // the call that fails
    int error_number;
    const char* expected_text;
  };
  const Case cases[] = {{"open", EACCES, "cannot open"}, {"ioctl", ENOTTY, "not a serial port"},
                        {"tcsetattr", EIO, "cannot set"}};
  for (const Case& c : cases) {
    RecordingSysCalls calls;
    calls.fail_name[c.fail] = c.error_number;
    std::string error;
    EXPECT_FALSE(SerialKeyingDevice::Open(calls, "/dev/pts/3", error)) << c.fail;
    EXPECT_NE(error.find(c.expected_text), std::string::npos) << error;
    EXPECT_NE(error.find(std::strerror(c.error_number)), std::string::npos) << error;
    if (std::string(c.fail) != "open") {
      EXPECT_EQ(calls.calls.back().name, "close") << c.fail;
    }
  }
  RecordingSysCalls calls;
  std::string error;
  auto device = SerialKeyingDevice::Open(calls, "/dev/ttyUSB0", error);
  calls.fail_name["ioctl"] = EIO;  // unplugged
  EXPECT_FALSE(device->Apply(0x01, 0));
  EXPECT_NE(device->Problem().find("/dev/ttyUSB0"), std::string::npos);
}

TEST(SerialDevice, AfterTheSafetyActionsForgottenLinesAreAllSetAgain) {
  RecordingSysCalls calls;
  std::string error;
  auto device = SerialKeyingDevice::Open(calls, "/dev/ttyUSB0", error);
  ASSERT_TRUE(device->Apply(0x03, 0));  // key down, RTS supply on
  RunSafetyActions();                   // a stop signal: both lines dropped
  device->Forget();
  calls.calls.clear();
  ASSERT_TRUE(device->Apply(0x02, 0));  // the key up, the supply on again
  ASSERT_EQ(calls.calls.size(), 2u);
  EXPECT_EQ(calls.calls[0].request, static_cast<unsigned long>(TIOCMBIC));
  EXPECT_EQ(calls.calls[0].value, TIOCM_DTR);
  EXPECT_EQ(calls.calls[1].request, static_cast<unsigned long>(TIOCMBIS));
  EXPECT_EQ(calls.calls[1].value, TIOCM_RTS);
}

TEST(SerialDevice, ClosingAndCrashingBothDropTheLines) {
  RecordingSysCalls calls;
  std::string error;
  auto device = SerialKeyingDevice::Open(calls, "/dev/ttyS1", error);
  device->Apply(0x03, 0);
  calls.calls.clear();
  RunSafetyActions();
  ASSERT_EQ(calls.calls.size(), 1u);
  EXPECT_EQ(calls.calls[0].request, static_cast<unsigned long>(TIOCMBIC));
  EXPECT_EQ(calls.calls[0].value, TIOCM_DTR | TIOCM_RTS);
  calls.calls.clear();
  device.reset();
  EXPECT_EQ(Names(calls), (std::vector<std::string>{"ioctl", "close"}));
  calls.calls.clear();
  RunSafetyActions();  // the closed device is gone from the crash path
  EXPECT_TRUE(calls.calls.empty());
}

TEST(ParportDevice, ClaimsAndWritesTheKeyUpControlImage) {
  RecordingSysCalls calls;
  std::string error;
  auto device = ParportKeyingDevice::Open(calls, "/dev/parport0", 0x0C, error);
  ASSERT_TRUE(device) << error;
  ASSERT_EQ(calls.calls.size(), 4u);
  EXPECT_EQ(calls.calls[1].request, static_cast<unsigned long>(PPEXCL));
  EXPECT_EQ(calls.calls[2].request, static_cast<unsigned long>(PPCLAIM));
  EXPECT_EQ(calls.calls[3].request, static_cast<unsigned long>(PPWCONTROL));
  EXPECT_EQ(calls.calls[3].value, 0x0C);
  calls.calls.clear();
  ASSERT_TRUE(device->Apply(0x05, 0));  // SELECT IN cleared: key down
  EXPECT_EQ(calls.calls[0].value, 0x05);
  // A crash now puts SELECT IN back, keeping the other lines.
  calls.calls.clear();
  RunSafetyActions();
  ASSERT_EQ(calls.calls.size(), 1u);
  EXPECT_EQ(calls.calls[0].value, 0x0D);
  calls.calls.clear();
  device.reset();  // closing does not reset the lines: the key-up image goes first
  ASSERT_EQ(calls.calls.size(), 3u);
  EXPECT_EQ(calls.calls[0].request, static_cast<unsigned long>(PPWCONTROL));
  EXPECT_EQ(calls.calls[0].value, 0x0D);
  EXPECT_EQ(calls.calls[1].request, static_cast<unsigned long>(PPRELEASE));
}

TEST(ParportDevice, AnExclusiveClaimIsOptionalButTheClaimIsNot) {
  RecordingSysCalls calls;
  calls.fail_request[PPEXCL] = EBUSY;
  std::string error;
  EXPECT_TRUE(ParportKeyingDevice::Open(calls, "/dev/parport0", 0x0C, error));
  calls.fail_request[PPCLAIM] = EBUSY;
  EXPECT_FALSE(ParportKeyingDevice::Open(calls, "/dev/parport0", 0x0C, error));
  EXPECT_NE(error.find("claim"), std::string::npos);
}

TEST(PracticeDevice, WritesEachKeyChangeWithItsTime) {
  RecordingSysCalls calls;
  std::string error;
  auto device = PracticeKeyingDevice::Open(calls, "PRACTICE.TXT", KeyLine::dtr, 1000000000, error);
  ASSERT_TRUE(device) << error;
  device->Apply(0x00, 1000000000);
  device->Apply(0x01, 1049930000);
  device->Apply(0x03, 1060000000);  // RTS is no key change
  device->Apply(0x02, 1099860000);
  const std::string first(practice_file_first_line);
  EXPECT_EQ(calls.written["PRACTICE.TXT"], first + "0.000000 UP\n0.049930 DOWN\n0.099860 UP\n");

  auto lpt = PracticeKeyingDevice::Open(calls, "LPT.TXT", KeyLine::select_in, 0, error);
  lpt->Apply(0x0C, 0);
  lpt->Apply(0x04, 2000000);
  EXPECT_EQ(calls.written["LPT.TXT"], first + "0.000000 UP\n0.002000 DOWN\n");

  calls.fail_name["write"] = ENOSPC;
  EXPECT_FALSE(lpt->Apply(0x0C, 3000000));
  EXPECT_NE(lpt->Problem().find(std::strerror(ENOSPC)), std::string::npos);
}

TEST(PracticeDevice, AFatalEndWritesTheKeyUpOnceWhileTheKeyIsDown) {
  RecordingSysCalls calls;
  std::string error;
  auto device = PracticeKeyingDevice::Open(calls, "PRACTICE.TXT", KeyLine::dtr, 0, error);
  ASSERT_TRUE(device) << error;
  device->Apply(0x00, 1000);
  RunSafetyActions();  // key up: nothing to add
  const std::string first(practice_file_first_line);
  EXPECT_EQ(calls.written["PRACTICE.TXT"], first + "0.000001 UP\n");
  device->Apply(0x01, 2000000);
  RunSafetyActions();
  RunSafetyActions();  // a crash handler and then an exit hook: one line only
  const std::string& text = calls.written["PRACTICE.TXT"];
  ASSERT_EQ(text.rfind(first + "0.000001 UP\n0.002000 DOWN\n", 0), 0u) << text;
  const std::string last = text.substr((first + "0.000001 UP\n0.002000 DOWN\n").size());
  EXPECT_TRUE(last.size() > 4 && last.ends_with(" UP\n") && last.find('\n') == last.size() - 1) << text;
  // The orderly release that follows adds no second key-up; keying goes on after it.
  const std::string after_fatal = text;  // a copy: the map entry grows
  device->Apply(0x00, 3000000);
  device->Apply(0x01, 4000000);
  EXPECT_EQ(calls.written["PRACTICE.TXT"], after_fatal + "0.004000 DOWN\n");
}

TEST(PracticeDevice, OnlyAPracticeFileOfAnEarlierRunIsReplaced) {
  const std::string first(practice_file_first_line);
  const struct Case {
    const char* what;
    std::optional<std::string> contents;  // none: no such file yet
    mode_t type;
    const char* refusal;  // nullptr: used
  } cases[] = {
      {"a new file", std::nullopt, S_IFREG, nullptr},
      {"an empty file", "", S_IFREG, nullptr},
      {"an earlier practice file", first + "0.000000 UP\n1.000000 DOWN\n", S_IFREG, nullptr},
      {"the member list", "DL1AB         12\r\n", S_IFREG, "not a practice file, left as it is"},
      {"the first line alone, cut short", "# zkv-logger practice", S_IFREG, "not a practice file"},
      {"a FIFO", std::nullopt, S_IFIFO, "not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingSysCalls calls;
    const std::string before = c.contents.value_or("");
    if (c.contents) calls.written["P.TXT"] = before;
    calls.file_types["P.TXT"] = c.type;
    std::string error;
    auto device = PracticeKeyingDevice::Open(calls, "P.TXT", KeyLine::dtr, 0, error);
    ASSERT_EQ(calls.calls[0].name, "open");
    EXPECT_EQ(calls.calls[0].flags & (O_TRUNC | O_NOFOLLOW | O_NONBLOCK), O_NOFOLLOW | O_NONBLOCK);
    if (c.refusal) {
      EXPECT_FALSE(device);
      EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
      EXPECT_EQ(error.rfind("P.TXT: ", 0), 0u) << error;
      EXPECT_EQ(calls.written["P.TXT"], before);  // nothing written, nothing cut
      EXPECT_EQ(calls.calls.back().name, "close");
    } else {
      ASSERT_TRUE(device) << error;
      EXPECT_EQ(calls.written["P.TXT"], first);
    }
  }
  // A link under the name is never followed: the open fails and says why.
  RecordingSysCalls calls;
  calls.fail_name["open"] = ELOOP;
  std::string error;
  EXPECT_FALSE(PracticeKeyingDevice::Open(calls, "P.TXT", KeyLine::dtr, 0, error));
  EXPECT_EQ(error, "P.TXT: a link, not followed");
}

TEST(PracticeDevice, LineFormat) {
  const struct {
    std::int64_t us;
    bool down;
    const char* line;
  } cases[] = {{0, false, "0.000000 UP\n"}, {49930, true, "0.049930 DOWN\n"}, {123456789012, false, "123456.789012 UP\n"}};
  for (const auto& c : cases) {
    PracticeLine line;
    const std::size_t n = FormatPracticeLine(c.us, c.down, line);
    EXPECT_EQ(std::string(line.data(), n), c.line);
  }
}

TEST(KeyingSelect, SettingsChooseTheDevice) {
  RecordingSysCalls calls;
  std::string error;
  EXPECT_FALSE(OpenKeyingDevice("", KeyLine::dtr, 0, calls, 0, error));
  EXPECT_TRUE(error.empty());
  EXPECT_FALSE(OpenKeyingDevice("none", KeyLine::dtr, 0, calls, 0, error));
  EXPECT_TRUE(error.empty());
  EXPECT_TRUE(calls.calls.empty());

  auto serial = OpenKeyingDevice("/dev/ttyUSB1", KeyLine::dtr, 0, calls, 0, error);
  ASSERT_TRUE(serial);
  EXPECT_EQ(serial->Name(), "/dev/ttyUSB1");
  auto parallel = OpenKeyingDevice("/dev/parport1", KeyLine::select_in, 0x0C, calls, 0, error);
  ASSERT_TRUE(parallel);
  EXPECT_EQ(calls.calls.back().request, static_cast<unsigned long>(PPWCONTROL));
  calls.calls.clear();
  auto practice = OpenKeyingDevice("practice:cw.txt", KeyLine::dtr, 0, calls, 0, error);
  ASSERT_TRUE(practice);
  EXPECT_EQ(calls.calls.front().path, "CW.TXT");  // new files get upper-case names
  EXPECT_FALSE(OpenKeyingDevice("practice:../x", KeyLine::dtr, 0, calls, 0, error));
  EXPECT_NE(error.find("current folder"), std::string::npos);
}

TEST(KeyingSelect, TheProgramsFilesAreNeverPracticeFiles) {
  for (const char* name : {"CALL_ZKV.DAT", "test.log", "TEST.PAR", "Test.Not", "DEFAULT.SET", "TEST.FIL", "TEST.RES",
                           "TEST.ADI", "TEST.QSL", "OP.USR", "TEST.BAK", "TEST.BK3", "TEST.LOG.$$$", "zkvcty.dat",
                           "ZKVCTY.NEW", "ZKVCLOCK.DAT", "cty.dat", "ZKVLOCK.PID"}) {
    SCOPED_TRACE(name);
    RecordingSysCalls calls;
    std::string error;
    EXPECT_FALSE(OpenKeyingDevice(std::string("practice:") + name, KeyLine::dtr, 0, calls, 0, error));
    EXPECT_EQ(error, std::string(name) + ": one of the programs' files");
    EXPECT_TRUE(calls.calls.empty());
  }
  for (const char* name : {"PRACTICE.TXT", "CW.TXT", "LOG", "TEST.LOGS", "CALL_ZKV.TXT"}) {
    SCOPED_TRACE(name);
    RecordingSysCalls calls;
    std::string error;
    EXPECT_TRUE(OpenKeyingDevice(std::string("practice:") + name, KeyLine::dtr, 0, calls, 0, error)) << error;
  }
}

TEST(ConsoleTone, SoundsByDivisorAndBeepsWithATimedTone) {
  RecordingSysCalls calls;
  std::string error;
  auto tone = ConsoleToneOutput::Open(calls, "/dev/tty", error);
  ASSERT_TRUE(tone) << error;
  EXPECT_EQ(calls.calls[1].request, static_cast<unsigned long>(KIOCSOUND));  // the probe, silent
  EXPECT_EQ(calls.calls[1].value, 0);
  calls.calls.clear();
  tone->SetTone(2386, 0);
  tone->Beep(3977, 500, 0);
  ASSERT_EQ(calls.calls.size(), 2u);
  EXPECT_EQ(calls.calls[0].value, 2386);
  EXPECT_EQ(calls.calls[1].request, static_cast<unsigned long>(KDMKTONE));
  EXPECT_EQ(calls.calls[1].value, (500L << 16) | 3977);

  RecordingSysCalls pty;
  pty.fail_request[KIOCSOUND] = ENOTTY;
  EXPECT_FALSE(ConsoleToneOutput::Open(pty, "/dev/tty", error));
  EXPECT_EQ(pty.calls.back().name, "close");
}

TEST(PcSpeakerTone, WritesToneEventsInHertz) {
  RecordingSysCalls calls;
  std::string error;
  auto tone = PcSpeakerToneOutput::Open(calls, pcspkr_default_path, error);
  ASSERT_TRUE(tone);
  tone->SetTone(2386, 0);
  tone->SetTone(0, 0);
  ASSERT_EQ(calls.calls.size(), 3u);
  for (int i = 1; i <= 2; ++i) {
    input_event e;
    ASSERT_EQ(calls.calls[i].data.size(), sizeof e);
    std::memcpy(&e, calls.calls[i].data.data(), sizeof e);
    EXPECT_EQ(e.type, EV_SND);
    EXPECT_EQ(e.code, SND_TONE);
    EXPECT_EQ(e.value, i == 1 ? 500 : 0);
  }
}

TEST(ToneSelect, NamedOutputsAndQuietFallback) {
  RecordingSysCalls calls;
  std::string message;
  auto none = OpenToneOutput("none", calls, message);
  EXPECT_EQ(none->Name(), "none");
  EXPECT_TRUE(message.empty());

  auto console = OpenToneOutput("console:/dev/tty3", calls, message);
  EXPECT_EQ(console->Name(), "console /dev/tty3");

  calls.fail_name["open"] = ENOENT;
  auto missing = OpenToneOutput("pcspkr", calls, message);
  EXPECT_EQ(missing->Name(), "none");
  EXPECT_NE(message.find("no sidetone"), std::string::npos);

  message.clear();
  auto unknown = OpenToneOutput("bell", calls, message);
  EXPECT_EQ(unknown->Name(), "none");
  EXPECT_NE(message.find("unknown"), std::string::npos);
}

}  // namespace
}  // namespace zk
