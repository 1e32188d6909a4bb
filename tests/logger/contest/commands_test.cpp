// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/contest/commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "logger/contest/entry_screen.h"
#include "logger/contest/logger_state.h"
#include "logger/contest/startup.h"
#include "logger/exports/adif_file.h"
#include "logger/exports/cabrillo_file.h"
#include "logger/exports/result_file.h"
#include "logger/keyer/keying_drivers.h"
#include "logger/keyer/keying_ports.h"
#include "logger/rules/report_print.h"
#include "logger/scp/scp_file.h"
#include "platform/core/fatal.h"
#include "platform/fake/fixed_clock.h"
#include "platform/fake/recording_devices.h"
#include "platform/fake/scripted_keyboard.h"
#include "platform/linux/keying_practice.h"
#include "platform/linux/files.h"
#include "tests/logger/rules/report_test_support.h"
#include "logger/contest/keyer_session.h"

namespace zk {
namespace {

TEST(CommandMatching, ExactPrefixAndFirstThree) {
  struct Case {
    std::string_view text, word;
    CommandMatch match;
    bool matches;
  };
  for (const Case& c : {
           Case{"MEM", "MEM", CommandMatch::exact, true},
           Case{"MEMX", "MEM", CommandMatch::exact, false},
           Case{"ME", "MEM", CommandMatch::exact, false},
           Case{"SOUND700", "SOUND", CommandMatch::prefix, true},
           Case{"SOUND", "SOUND", CommandMatch::prefix, true},
           Case{"SOUN", "SOUND", CommandMatch::prefix, false},
           Case{"XSOUND", "SOUND", CommandMatch::prefix, false},
           Case{"COM1", "COM", CommandMatch::first_three, true},
           Case{"COMX", "COM", CommandMatch::first_three, true},
           Case{"COM", "COM", CommandMatch::first_three, true},
           Case{"CO", "COM", CommandMatch::first_three, false},
           Case{"CQCQ", "COM", CommandMatch::first_three, false},
       })
    EXPECT_EQ(MatchesCommand(c.text, c.word, c.match), c.matches) << c.text << " " << c.word;
}

TEST(CommandParameters, NumbersFromFixedPositions) {
  EXPECT_EQ(NumberAt("CQCQ5", 5, 2), 5);
  EXPECT_EQ(NumberAt("CQCQ12", 5, 2), 12);
  EXPECT_EQ(NumberAt("CQCQ123", 5, 2), 12);
  EXPECT_EQ(NumberAt("SOUND1000", 6, 3), 100) << "only three positions are read";
  EXPECT_EQ(NumberAt("CQCQ", 5, 2), std::nullopt);
  EXPECT_EQ(NumberAt("CQCQ1A", 5, 2), std::nullopt);
  EXPECT_EQ(NumberAt("SOUNDX", 6, 3), std::nullopt);

  EXPECT_EQ(LoopIntervalFor("CQCQ"), 60);
  EXPECT_EQ(LoopIntervalFor("CQCQ5"), 90);
  EXPECT_EQ(LoopIntervalFor("CQCQ12"), 216);
  EXPECT_EQ(LoopIntervalFor("CQCQ0"), 60);
  EXPECT_EQ(LoopIntervalFor("CQCQ/"), 60);
  EXPECT_EQ(LoopHeaderText(true, 60), "ON 3 sec.");
  EXPECT_EQ(LoopHeaderText(true, 27), "ON 2 sec.") << "halves round up";
  EXPECT_EQ(LoopHeaderText(true, 216), "ON 12 sec.");
  EXPECT_EQ(LoopHeaderText(false, 60), "OFF       ");

  EXPECT_EQ(SidetoneHeaderText(true, 700), "700 Hz  ");
  EXPECT_EQ(SidetoneHeaderText(false, 700), "OFF      ");

  struct Qrq {
    std::string_view text;
    int before, speed, after;
  };
  for (const Qrq& c : {Qrq{"QRQ30", 0, 40, 20}, Qrq{"QRQ", 7, 22, 7}, Qrq{"QRQ10", 0, 22, 10}, Qrq{"QRQ", 50, 22, 38},
                       Qrq{"QRQX", 5, 22, 5}, Qrq{"QRQ5", 9, 60, 0}})
    EXPECT_EQ(AccelerationAfter(c.text, static_cast<std::uint8_t>(c.before), static_cast<std::uint8_t>(c.speed)),
              c.after)
        << c.text;

  EXPECT_EQ(MemoryText(2000, 4), "  Memory available for 1997 QSO`s");
}

TEST(MultList, SortedByTheFirstTwoCharactersDigitsFirst) {
  EXPECT_EQ(MultListOrder({"OH   ", "DL   ", "9A   "}), (std::vector<std::string>{"9A   ", "DL   ", "OH   "}));
  EXPECT_EQ(MultListOrder({"DL   ", "D    ", "DA   ", "DLX  ", "4X   "}),
            (std::vector<std::string>{"4X   ", "D    ", "DA   ", "DL   ", "DLX  "}))
      << "a blank sorts before digits; equal keys keep list order";
}

struct Screenful {
  CellScreen screen;
  ScriptedKeyboard keys;
  FixedClock clock{DateTime{2026, 3, 7, 14, 5, 30, 0, 6}};
  Console console{screen, keys, clock};
  std::string Row(int row, int from, int count) const { return screen.RowText(row).substr(from - 1, count); }
};

TEST(MultList, ShownOnTheInformationRows) {
  Screenful s;
  s.screen.SetWindow(1, 20, 80, 25);
  s.screen.Write(std::string(400, 'x'));
  ShowMultList(s.console, {"OH   ", "DL   ", "9A   "});
  EXPECT_EQ(s.Row(20, 1, 60), "9A   DL   OH    (3)" + std::string(41, ' '));
  for (int row = 21; row <= 25; ++row) EXPECT_EQ(s.Row(row, 1, 60), std::string(60, ' ')) << row;
  EXPECT_EQ(s.Row(21, 61, 20), std::string(20, 'x')) << "only columns 1-60 are cleared";

  Screenful none;
  ShowMultList(none.console, {});
  EXPECT_EQ(none.Row(20, 1, 5), " (0) ");
}

TEST(MultList, PausesForAKeyAfterFiftyTwoEntries) {
  Screenful s;
  std::vector<std::string> entries;
  for (int i = 0; i < 60; ++i) entries.push_back(std::string{char('A' + i / 10), char('0' + i % 10)} + "   ");
  int pauses = 0;
  std::string shown_at_pause;
  s.keys.on_empty = [&] {
    ++pauses;
    shown_at_pause = s.Row(24, 1, 60);
    s.keys.Add('x');
  };
  ShowMultList(s.console, entries);
  EXPECT_EQ(pauses, 1);
  // 52 entries fill four rows of twelve and 20 columns of the fifth, then the pause mark.
  EXPECT_EQ(shown_at_pause.substr(0, 30), "E8   E9   F0   F1    -->      ");
  EXPECT_EQ(s.Row(24, 1, 60).substr(20, 21), " -->  F2    F3   F4  ");
  EXPECT_FALSE(s.keys.KeyWaiting());
}

// A logger state for the commands, in a scratch folder.
struct CommandRun {
  test::ScratchFolder folder;
  CellScreen screen;
  ScriptedKeyboard keys;
  FixedClock clock{DateTime{2026, 3, 7, 14, 5, 30, 0, 6}};
  Console console{screen, keys, clock};
  PopupStack popups{screen};
  RecordingSysCalls calls;
  LoggerState state{console, popups};

  explicit CommandRun(std::string_view contest = "TEST") {
    InitLog(state.log, 100);
    state.keyer.calls = &calls;
    SetContestName(state, contest);
    state.params.own_call = "YU7ZZ";
    for (int i = 0; i < 3; ++i) test::Add(state.log, {});
  }
  std::string Row(int row, int from, int count) const { return screen.RowText(row).substr(from - 1, count); }
};

TEST(RunCommand, ReportsWriteTheirFilesAndSaySo) {
  CommandRun run;
  EXPECT_TRUE(RunCommand(run.state, "ADIF"));
  EXPECT_EQ(ReadWholeFile("TEST.ADI", 1 << 20), AdifText(run.state.log, run.state.frequencies, run.state.params, run.clock.Now()));
  EXPECT_EQ(run.Row(20, 14, 32), " CONVERSION READY -> TEST.ADI ! ");
  EXPECT_TRUE(RunCommand(run.state, "LOG/RES"));
  EXPECT_EQ(ReadWholeFile("TEST.RES", 1 << 20), ResultFileText(run.state.log));
  EXPECT_EQ(run.Row(20, 14, 34), " CONVERSION READY   -> TEST.RES ! ");
  EXPECT_EQ(run.screen.At(14, 20).attr, 0x5F) << "white on magenta";

  CommandRun eight("ZKV2026A");
  EXPECT_TRUE(RunCommand(eight.state, "LOG/RES"));
  EXPECT_EQ(eight.Row(20, 14, 37), " CONVERSION READY   -> ZKV2026A.RES  ") << "the notice is cut at 35 characters";
}

TEST(RunCommand, CabrilloWritesTheFileWithThePanelsScoreAndNamesReplacedContacts) {
  CommandRun run;
  run.state.rules.mults.total_mults = 3;
  run.state.rules.mults.total_points = 7;
  run.state.frequencies.Set(2, 14'012'000);
  EXPECT_TRUE(RunCommand(run.state, "CABRILLO"));
  EXPECT_EQ(ReadWholeFile("TEST.CBR", 1 << 20), CabrilloText(run.state.log, run.state.frequencies, run.state.params, 21).bytes);
  EXPECT_NE(ReadWholeFile("TEST.CBR", 1 << 20).find("\r\nCLAIMED-SCORE: 21\r\n"), std::string::npos);
  EXPECT_NE(ReadWholeFile("TEST.CBR", 1 << 20).find("\r\nQSO: 14012 CW "), std::string::npos);
  EXPECT_EQ(run.Row(20, 14, 32), " CONVERSION READY -> TEST.CBR ! ");

  CommandRun eight("ZKV2026A");
  eight.state.log.Slot(2).call = "OH2 BH";
  eight.state.log.Slot(3).call = "DL\x9A";
  EXPECT_TRUE(RunCommand(eight.state, "CABRILLO"));
  EXPECT_EQ(eight.Row(20, 14, 31), " ZKV2026A.CBR ! 2 QSO WITH '?' ");
}

TEST(RunCommand, MemoryOnTheBottomRow) {
  CommandRun run;
  EXPECT_TRUE(RunCommand(run.state, "MEM"));
  EXPECT_EQ(run.Row(25, 3, 36), "  Memory available for 97 QSO`s     ");
  EXPECT_EQ(run.screen.At(3, 25).attr, 0x6F) << "white on brown";
  EXPECT_EQ(run.screen.At(39, 25).attr, 0x07);
  EXPECT_EQ(run.screen.TextAttr(), 0x2F) << "back to the log window";
  EXPECT_EQ(run.screen.WindowWidth(), 59);
}

TEST(RunCommand, TextsThatAreNoCommand) {
  CommandRun run;
  const auto before = run.screen.Cells();
  for (std::string_view text : {"DL1ABC", "MEMX", "ADI", "HELP2", "QUITX", "", "LOG/RE", "CABRILL", "CABRILLO/"})
    EXPECT_FALSE(RunCommand(run.state, text)) << text;
  EXPECT_TRUE(run.screen.Cells() == before);
  EXPECT_FALSE(FileExists("TEST.ADI"));
}

// The command words the README lists, with nnn and nn given as numbers, are
// all commands: none of them would be logged as a call.
TEST(IsCommandWord, EveryWordTheReadmeListsIsACommand) {
  std::ifstream file(std::string(TEST_DATA_DIR) + "/../../README.md", std::ios::binary);
  const std::string readme{std::istreambuf_iterator<char>(file), {}};
  const std::size_t from = readme.find("Command words");
  ASSERT_NE(from, std::string::npos);
  const std::size_t to = readme.find("Alt-H shows", from);
  ASSERT_NE(to, std::string::npos);
  const std::string list = readme.substr(from, to - from);
  int words = 0;
  for (std::size_t open = list.find('`'); open != std::string::npos; open = list.find('`', open + 1)) {
    const std::size_t close = list.find('`', open + 1);
    ASSERT_NE(close, std::string::npos);
    std::string word = list.substr(open + 1, close - open - 1);
    if (const std::size_t n = word.find("nnn"); n != std::string::npos) word.replace(n, 3, "700");
    if (const std::size_t n = word.find("nn"); n != std::string::npos) word.replace(n, 2, "12");
    EXPECT_TRUE(IsCommandWord(word)) << word;
    ++words;
    open = close;
  }
  EXPECT_GT(words, 0) << "the list was found";
  EXPECT_FALSE(IsCommandWord("/SOUND")) << "a call with a slash";
  EXPECT_FALSE(IsCommandWord("DL1ABC"));
}

TEST(RunCommand, ScpSwitchesTheListOnlyWhenOneIsLoaded) {
  CommandRun run;
  const auto before = run.screen.Cells();
  EXPECT_FALSE(RunCommand(run.state, "SCP")) << "without a list the text is a call";
  EXPECT_TRUE(run.screen.Cells() == before);

  SetScpList(run.state.scp, "DL1ABC\n", false);
  ASSERT_TRUE(run.state.scp.Active());
  run.screen.PutText(3, 20, "DL1ABC", 0x1B);  // the list's call for a text typed before
  EXPECT_TRUE(RunCommand(run.state, "SCP"));
  EXPECT_FALSE(run.state.scp.Active());
  EXPECT_EQ(run.Row(20, 1, 61), std::string(61, ' ')) << "the area is cleared";
  EXPECT_EQ(run.screen.At(3, 20).attr, 0x1F);
  EXPECT_EQ(run.Row(25, 3, 35), "SCP OFF" + std::string(28, ' '));
  EXPECT_EQ(run.screen.At(3, 25).attr, 0x6F);
  EXPECT_EQ(run.screen.TextAttr(), 0x2F) << "back to the log window";
  EXPECT_TRUE(RunCommand(run.state, "SCP"));
  EXPECT_TRUE(run.state.scp.Active());
  EXPECT_EQ(run.Row(25, 3, 35), "SCP ON" + std::string(29, ' '));
  for (std::string_view text : {"SCPX", "SC", "SCP1"}) EXPECT_FALSE(RunCommand(run.state, text)) << text;
}

TEST(RunCommand, MultListsTheCurrentBand) {
  CommandRun run;
  run.state.rules.mults.band_mults[4] = test::MultTexts({"OH   ", "DL   ", "9A   "});
  run.state.rules.mults.band_mults[3] = test::MultTexts({"UA   "});
  EXPECT_TRUE(RunCommand(run.state, "MULT"));
  EXPECT_EQ(run.Row(20, 1, 20), "9A   DL   OH    (3) ");
  run.state.log.current_band = 2;
  EXPECT_TRUE(RunCommand(run.state, "MULT"));
  EXPECT_EQ(run.Row(20, 1, 20), " (0)" + std::string(16, ' '));
}

TEST(RunCommand, DbaseSwitchesTheLookUpAndShowsItInThePanel) {
  CommandRun run;
  run.state.rules.members.member_table.resize(12);
  EXPECT_TRUE(RunCommand(run.state, "DBASE"));
  EXPECT_FALSE(run.state.rules.members.dbase_on);
  EXPECT_EQ(run.Row(16, 75, 4), " OFF");
  EXPECT_TRUE(RunCommand(run.state, "DBASE"));
  EXPECT_TRUE(run.state.rules.members.dbase_on);
  EXPECT_EQ(run.Row(16, 75, 4), "  12");
  EXPECT_EQ(run.screen.TextAttr(), 0x2F);
}

TEST(RunCommand, PrintLogWritesTheFilAndSaysSo) {
  CommandRun run;
  run.keys.Type("IC-706\rDIPOLE\r30\r");
  EXPECT_TRUE(RunCommand(run.state, "PRINTLOG"));
  const StationData station{"YU7ZZ", "", "", "", "", ""};
  EXPECT_EQ(ReadWholeFile("TEST.FIL", 1 << 20),
            LogPrintout(PrintoutSource{run.state.log, station, run.state.rules.mults}, {"IC-706", "DIPOLE", 30},
                        run.clock.Now()));
  EXPECT_EQ(run.Row(20, 14, 32), " CONTEST LOG   OK -> TEST.FIL ! ");
}

TEST(RunCommand, KeyerWordsAreCommandsEvenWhenRefused) {
  CommandRun run;
  EXPECT_TRUE(RunCommand(run.state, "COMX"));
  EXPECT_EQ(run.Row(25, 3, 27), "  No COMXon this machine...");
  EXPECT_TRUE(RunCommand(run.state, "LPT1"));
  EXPECT_EQ(run.Row(25, 3, 27), "  No LPT1on this machine...") << "a machine without ports";
  EXPECT_TRUE(RunCommand(run.state, "CQCQ5"));
  EXPECT_EQ(run.state.keyer.keyer.loop.interval, 90);
  EXPECT_TRUE(RunCommand(run.state, "SOUND700"));
  EXPECT_EQ(run.state.keyer.keyer.sidetone.frequency, 700);
  EXPECT_TRUE(RunCommand(run.state, "QRQ10"));
  EXPECT_EQ(run.state.keyer.keyer.settings.acceleration, 10);
  EXPECT_TRUE(RunCommand(run.state, "ABBREV"));
  EXPECT_FALSE(run.state.keyer.keyer.abbreviation);
  EXPECT_TRUE(RunCommand(run.state, "RTS"));
}

TEST(RunCommand, ViewersWaitForTheirKeys) {
  CommandRun run;
  run.keys.Add({key_down, key_esc});
  EXPECT_TRUE(RunCommand(run.state, "HELP"));
  EXPECT_TRUE(run.keys.Empty());
  EXPECT_EQ(run.screen.TextAttr() & 0x70, 0x20);
  EXPECT_TRUE(run.popups.Empty());

  run.keys.Add('x');
  EXPECT_TRUE(RunCommand(run.state, "QSO/H"));
  EXPECT_TRUE(run.keys.Empty());
  EXPECT_TRUE(run.popups.Empty());
}

// A keyer on a machine with one COM port (3F8h) and one LPT port (378h),
// keying nothing real.
struct KeyerRun {
  static constexpr std::uint16_t com1 = 0x3FC, lpt1 = 0x37A;
  KeyerRun() {
    keyer.calls = &calls;
    PortTables ports;
    ports.com_count = 1;
    ports.com_base = {0, 0x3F8, 0, 0, 0};
    ports.lpt_count = 1;
    ports.lpt_base = {0, 0x378, 0, 0, 0};
    InstallPortRegisters(keyer, ports);
  }
  std::string Header(int x, int y, int count) const { return screen.RowText(y).substr(static_cast<std::size_t>(x), count); }
  std::string Bottom() const { return screen.RowText(25).substr(2, 35); }
  RecordingSysCalls calls;
  KeyerState keyer;
  Keyer& k = keyer.keyer;
  CellScreen screen;
};

TEST(KeyerCommands, LoopOnAndOff) {
  KeyerRun run;
  LoopCommand(run.keyer, run.screen, "CQCQ");
  EXPECT_TRUE(run.k.loop.on);
  EXPECT_FALSE(run.k.loop.suspended);
  EXPECT_EQ(run.k.loop.interval, 60);
  EXPECT_EQ(run.k.loop.counter, 55);
  EXPECT_EQ(run.Header(46, 8, 10), "ON 3 sec. ");
  EXPECT_EQ(run.screen.At(47, 8).attr, 0x4F) << "white on red";
  run.k.loop.suspended = true;
  LoopCommand(run.keyer, run.screen, "CQCQ");
  EXPECT_FALSE(run.k.loop.on);
  EXPECT_EQ(run.k.loop.counter, 55);
  EXPECT_EQ(run.Header(46, 8, 10), "OFF       ");
  LoopCommand(run.keyer, run.screen, "CQCQ12");
  EXPECT_EQ(run.k.loop.interval, 216);
  EXPECT_EQ(run.Header(46, 8, 10), "ON 12 sec.");
  EXPECT_EQ(run.screen.TextAttr(), 0x2F);
}

TEST(KeyerCommands, PortsTheMachineLacksAreRefusedAndThePortStaysAsItIs) {
  KeyerRun run;
  run.k.cw_port_address = run.com1;
  SelectPortFromRegister(run.keyer);
  run.k.ports.WritePort(run.com1, 0x0B);  // DTR, RTS and OUT2 up
  run.k.ports.WritePort(run.lpt1, 0x0F);
  PortCommand(run.keyer, run.screen, "COM2", true);
  EXPECT_EQ(run.Bottom(), "  No COM2on this machine...        ");
  for (std::string_view text : {"COMX", "COM", "COM0", "COM/"}) {
    PortCommand(run.keyer, run.screen, text, true);
    EXPECT_EQ(run.Bottom().substr(0, 9 + (text.size() - 3)),
              "  No COM" + std::string(text.substr(3)) + "o")
        << text;
  }
  PortCommand(run.keyer, run.screen, "LPT2", false);
  EXPECT_EQ(run.Bottom(), "  No LPT2on this machine...        ");
  EXPECT_EQ(run.k.cw_port_address, run.com1);
  EXPECT_EQ(run.k.driver, &com_driver);
  EXPECT_EQ(run.k.ports.ReadPort(run.com1), 0x0B) << "no line of the port moved";
  EXPECT_EQ(run.k.ports.ReadPort(run.lpt1), 0x0F);
}

// Port commands typed while a dash goes out on a device: each is refused or
// names the port in use, so the dashes reach the device whole (27 steps at
// 22 WPM) and the port keeps its lines.
TEST(KeyerCommands, PortCommandsThatChangeNothingLeaveTheElementsWhole) {
  const struct {
    const char* port;
    std::vector<std::string_view> commands;
  } cases[] = {
      {"LPT1", {"COM2", "COMX", "COM", "LPT2", "LPT0", "LPT1"}},
      {"COM1", {"COM2", "COM0", "LPT2", "LPTX", "COM1"}},
  };
  for (const auto& c : cases) {
    KeyerRun run;
    const bool lpt = c.port[0] == 'L';
    const std::uint16_t address = lpt ? run.lpt1 : run.com1;
    run.k.cw_port_address = address;
    SelectPortFromRegister(run.keyer);
    RecordingKeyingDevice device;
    run.k.ports.AttachDevice(address, &device);
    FlushKeying(run.keyer);
    const std::uint8_t idle = run.k.ports.ReadPort(address);
    AppendToQueue(run.k, std::string(c.commands.size(), 'T'));
    // The step each change of the device came in.
    int step = 0;
    std::vector<int> change_steps;
    const auto note = [&] {
      while (change_steps.size() < device.changes.size()) change_steps.push_back(step);
    };
    const auto Step = [&] {
      SendStep(run.k);
      FlushKeying(run.keyer);
      ++step;
      note();
    };
    note();
    for (std::string_view text : c.commands) {
      while (!KeyIsDown(run.k)) Step();
      for (int i = 0; i < 10; ++i) Step();
      PortCommand(run.keyer, run.screen, text, text[0] == 'C');
      note();
    }
    while (!run.k.cw_queue.empty()) Step();

    std::vector<int> down_steps;
    int down_at = -1;
    for (std::size_t i = 0; i < device.changes.size(); ++i) {
      const bool down = KeyDownIn(lpt ? KeyLine::select_in : KeyLine::dtr, device.changes[i].image);
      if (down && down_at < 0) down_at = change_steps[i];
      if (!down && down_at >= 0) {
        down_steps.push_back(change_steps[i] - down_at);
        down_at = -1;
      }
    }
    EXPECT_EQ(down_steps, std::vector<int>(c.commands.size(), 27)) << c.port;
    EXPECT_EQ(run.k.ports.ReadPort(address), idle) << c.port;
    EXPECT_EQ(run.k.cw_port_address, address) << c.port;
    EXPECT_EQ(run.Header(19, 7, 4), c.port) << "the port in use named again";
  }
}

TEST(KeyerCommands, Com1WhileKeyingLpt1) {
  KeyerRun run;
  run.k.cw_port_address = run.lpt1;
  SelectPortFromRegister(run.keyer);
  AppendToQueue(run.k, "T");
  SendStep(run.k);  // key down: SELECT IN cleared
  PortCommand(run.keyer, run.screen, "COM1", true);
  EXPECT_EQ(run.k.ports.ReadPort(run.lpt1) & 0x09, 0x08) << "the LPT port keeps bit 3, bit 0 is cleared";
  EXPECT_EQ(run.k.cw_port_address, run.com1);
  EXPECT_EQ(run.k.driver, &com_driver);
  SendStep(run.k);
  EXPECT_TRUE(PortBit(run.k, com_dtr)) << "keying goes on on DTR of COM1";
  EXPECT_EQ(run.Header(19, 7, 4), "COM1");

  PortCommand(run.keyer, run.screen, "LPT1", false);
  EXPECT_EQ(run.k.cw_port_address, run.lpt1);
  EXPECT_EQ(run.k.driver, &lpt_driver);
  EXPECT_EQ(run.Header(19, 7, 4), "LPT1");
}

TEST(KeyerCommands, PortNameClearsTheLongerTextBeforeIt) {
  KeyerRun run;
  SelectHeaderArea(run.screen);
  run.screen.GotoCell(19, 7);
  run.screen.Write("DISABLED");
  PortCommand(run.keyer, run.screen, "COM1", true);
  EXPECT_EQ(run.Header(19, 7, 9), "COM1     ");
  PortCommand(run.keyer, run.screen, "COM1X", true);
  EXPECT_EQ(run.Header(19, 7, 9), "COM1X    ");
  PortCommand(run.keyer, run.screen, "LPT1", false);
  EXPECT_EQ(run.Header(19, 7, 9), "LPT1     ");
}

TEST(KeyerCommands, TheHeaderDrawnWholeAgainKeepsThePortACommandChose) {
  CommandRun run;
  run.state.cw_enabled = true;
  PortTables ports;
  ports.com_count = 2;
  ports.com_base = {0, 0x3F8, 0x2F8, 0, 0};
  ports.lpt_count = 1;
  ports.lpt_base = {0, 0x378, 0, 0, 0};
  InstallPortRegisters(run.state.keyer, ports);
  run.state.port_name = "COM1";
  EXPECT_TRUE(RunCommand(run.state, "COM2"));
  RedrawKeyerHeader(run.state);  // as a loaded setup draws it
  EXPECT_EQ(run.Row(7, 20, 8), "COM2    ");
  EXPECT_TRUE(RunCommand(run.state, "COM7"));  // refused: the port stays
  RedrawKeyerHeader(run.state);
  EXPECT_EQ(run.Row(7, 20, 8), "COM2    ");
}

TEST(KeyerCommands, RtsAbbreviationSidetoneAndAcceleration) {
  KeyerRun run;
  run.k.cw_port_address = run.com1;
  SelectPortFromRegister(run.keyer);
  RtsCommand(run.keyer, run.screen);
  EXPECT_EQ(run.Header(46, 4, 5), "+12 V");
  RtsCommand(run.keyer, run.screen);
  EXPECT_EQ(run.Header(46, 4, 5), "0 V  ");

  AbbreviationCommand(run.keyer, run.screen);
  EXPECT_FALSE(run.k.abbreviation);
  EXPECT_EQ(run.Header(46, 7, 3), "OFF");
  AbbreviationCommand(run.keyer, run.screen);
  EXPECT_EQ(run.Header(46, 7, 3), "ON ");

  SoundCommand(run.keyer, run.screen, "SOUND");  // on at the start: off
  EXPECT_FALSE(run.k.sidetone.on);
  EXPECT_EQ(run.Header(46, 5, 9), "OFF      ");
  SoundCommand(run.keyer, run.screen, "SOUND");
  EXPECT_EQ(run.Header(46, 5, 9), "500 Hz   ");
  SoundCommand(run.keyer, run.screen, "SOUND1000");
  EXPECT_EQ(run.k.sidetone.frequency, 100);
  SoundCommand(run.keyer, run.screen, "SOUND");
  SoundCommand(run.keyer, run.screen, "SOUNDX");
  EXPECT_TRUE(run.k.sidetone.on);
  EXPECT_EQ(run.k.sidetone.frequency, 100);
  SoundCommand(run.keyer, run.screen, "SOUND700");
  EXPECT_EQ(run.Header(46, 5, 9), "700 Hz   ");

  run.k.settings.speed = 40;
  AccelerationCommand(run.keyer, run.screen, "QRQ30");
  EXPECT_EQ(run.k.settings.acceleration, 20);
  EXPECT_EQ(run.Header(19, 6, 10), "20 WPM    ");
  AccelerationCommand(run.keyer, run.screen, "QRQ");
  EXPECT_EQ(run.k.settings.acceleration, 20);
}

}  // namespace
}  // namespace zk
