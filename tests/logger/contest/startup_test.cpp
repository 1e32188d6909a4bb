// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/contest/startup.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "logger/contest/entry_screen.h"
#include "logger_fixture.h"

namespace zk {
namespace {

using testing::MadeRecord;
using testing::RecordBytes;
using testing::TestLogger;

TEST(Startup, CommandLine) {
  struct Case {
    std::vector<std::string> args;
    const char* name;  // nullptr: no name given
    bool cw;
    bool refused;
  } cases[] = {
      {{}, nullptr, false, false},
      {{"test"}, "TEST", false, false},
      {{"zykb"}, "ZYKB", true, false},
      {{"test", "zYkB"}, "TEST", true, false},
      {{"test", "other", "ZYKB", "ZYKB"}, "TEST", true, false},
      {{"zekacw25"}, "ZEKACW25", false, false},
      {{"ZEKACW2025"}, "ZEKACW20", false, true},  // never cut to another contest's name
      {{"averyveryverylongname", "zykb"}, "AVERYVER", true, true},
      {{"TE*ST"}, "TE*ST", false, false},
      {{"../x"}, "../X", false, true},
      {{"dir/x"}, "DIR/X", false, true},
      {{"."}, ".", false, true},
      {{".."}, "..", false, true},
      {{"12345678/x"}, "12345678", false, true},
      {{""}, "", false, true},
  };
  for (const Case& c : cases) {
    const CommandLine cl = ParseCommandLine(c.args);
    EXPECT_EQ(cl.contest_name.has_value(), c.name != nullptr);
    if (c.name) {
      EXPECT_EQ(*cl.contest_name, c.name);
    }
    EXPECT_EQ(cl.cw_enabled, c.cw) << (c.name ? c.name : "-");
    EXPECT_EQ(!cl.refusal.empty(), c.refused) << (c.name ? c.name : "-");
  }
}

TEST(Startup, NameRule) {
  for (const char* good : {"TEST", "test", "cq-ww", "A1", "12345678"}) EXPECT_TRUE(PassesNameRule(good)) << good;
  for (const char* bad : {"", "te.st", "te st", "why?", "a(b", "a)b", "a*", "a+", "a,", "a/", "a:", "a;", "a<", "a=",
                          "a>", "a[", "a\\", "a]"})
    EXPECT_FALSE(PassesNameRule(bad)) << bad;
}

TEST(Startup, Capacities) {
  EXPECT_EQ(MemberCapacityFor(180000, 2000), (180000 - 2000 * 63 - 350 * 40) / 18);
  EXPECT_EQ(MemberCapacityFor(std::uint64_t{1} << 32, 2000), 5500);
  EXPECT_EQ(MemberCapacityFor(1000, 10), 0);
}

class StartupFolder : public ::testing::Test {
 protected:
  testing::ScratchFolder folder;
  testing::ThrowOnFatal fatal;
  TestLogger t;
  void Par(const std::string& name) { testing::WriteBytes(name + ".PAR", ""); }
};

TEST_F(StartupFolder, ListingOfSevenContestsAndThePrompt) {
  for (const char* n : {"ALPHA", "BRAVO", "CHARLIE", "DELTA", "ECHO", "FOXTROT", "golf"}) Par(n);
  testing::WriteBytes("NOTE.TXT", "");
  t.keys.Type("bad.name\r");
  int step = 0;
  t.keys.on_empty = [&] {
    if (step++ == 0) {
      EXPECT_EQ(t.Text(3, 5, 3), "\xC9\xCD\xCD");
      EXPECT_NE(t.screen.RowText(3).find(" ARCHIVED CONTEST FILES "), std::string::npos);
      EXPECT_EQ(t.Text(4, 8, 66), "ALPHA         BRAVO         CHARLIE       DELTA         ECHO     \xBA");
      EXPECT_EQ(t.Text(5, 8, 20), "FOXTROT       golf  ");
      EXPECT_EQ(t.screen.At(8, 4).attr, 0x0E);
      EXPECT_EQ(t.Text(6, 15, 9), " kB free ");
      EXPECT_EQ(t.screen.At(7, 6).attr, 0x0C);
      EXPECT_EQ(t.Text(7, 5, 1), "\xC8");
      EXPECT_EQ(t.Text(8, 5, 32), "Enter file name (max. 8 char) : ");
      t.keys.Type("\b\b\b\b\b\b\b\b\bnew-one-more\r");
    }
  };
  EXPECT_EQ(PromptContestName(t.state), "new-one-");
  EXPECT_EQ(step, 1);
  EXPECT_TRUE(t.popups.Empty());
}

TEST_F(StartupFolder, EmptyListingPutsThePromptOnRowSix) {
  EXPECT_EQ(ShowArchiveListing(t.state, "*.PAR"), 6);
  EXPECT_EQ(t.Text(4, 7, 16).substr(8), " kB free");
  EXPECT_EQ(t.Text(5, 5, 1), "\xC8");
}

TEST_F(StartupFolder, RefusedNamesArePromptedAgainAtTheSamePlace) {
  for (const char* bad : {"a b", "a.b", "why?", ""}) {
    t.keys.Type(bad);
    t.keys.Add(key_enter);
    t.keys.Add(key_backspace);
    t.keys.Add(key_backspace);
    t.keys.Add(key_backspace);
    t.keys.Add(key_backspace);
  }
  t.keys.Type("ok\r");
  EXPECT_EQ(PromptContestName(t.state), "ok");
}

TEST_F(StartupFolder, EscOrCtrlCAtTheNamePromptLeaves) {
  // At once, after typing, and after a refused name; Ctrl-C types no glyph.
  const std::vector<KeyCode> cases[] = {
      {key_esc}, {'a', 'b', key_esc}, {'a', '.', key_enter, key_esc}, {3}, {'o', 'k', 3}};
  for (const auto& keys : cases) {
    for (KeyCode key : keys) t.keys.Add(key);
    EXPECT_EQ(PromptContestName(t.state), std::nullopt) << keys.size();
    EXPECT_TRUE(t.keys.Empty());
    EXPECT_TRUE(t.popups.Empty());
  }
  // An empty Enter is refused as before, and the prompt waits on.
  t.keys.Add({key_enter, 'o', 'k', key_enter});
  EXPECT_EQ(PromptContestName(t.state), "ok");
}

TEST_F(StartupFolder, EscAtTheNamePromptEndsTheProgramWritingNothing) {
  Par("OLD");
  testing::WriteBytes(std::string(country_file_name), "1 DL    ,DL,\r\n");
  t.keys.Add(key_enter);  // past the country file's message, then Esc at the prompt
  t.keys.on_empty = [&] {
    t.keys.on_empty = nullptr;
    EXPECT_EQ(t.Text(7, 5, 32), "Enter file name (max. 8 char) : ");
    t.keys.Add(key_esc);
  };
  try {
    StartLogger(t.state, ParseCommandLine({}), 1 << 20);
    ADD_FAILURE() << "started";
  } catch (const ProgramExit& end) {
    EXPECT_EQ(end.code, 0);
    EXPECT_EQ(end.message, "");
  }
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"OLD.PAR", std::string(country_file_name)}));
  EXPECT_FALSE(t.state.contest_open);
}

TEST_F(StartupFolder, MissingCountryFileEndsWithTheLineAndWritesNothing) {
  try {
    StartLogger(t.state, ParseCommandLine({"TEST"}), 1 << 20);
    ADD_FAILURE() << "started";
  } catch (const ProgramExit& end) {
    EXPECT_EQ(end.code, 1);
    EXPECT_EQ(end.message,
              "File ZKVCTY.DAT missing program aborted...\n"
              "Run: zkv-ctyconv /usr/share/hamradio-files/cty.dat && mv ZKVCTY.NEW ZKVCTY.DAT");
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

TEST_F(StartupFolder, ReopenedLogShowsItsEnd) {
  struct Case {
    int contacts;
    int entry_row;
    const char* first_line;
    const char* last_contact_line;  // the line of the last contact
    int last_line;
  } cases[] = {
      {3, 4, "   1", "   3", 3},
      {20, 8, "  14", "  20", 7},
      {7, 8, "   1", "   7", 7},
      {8, 8, "   2", "   8", 7},
      {0, 1, "   1", nullptr, 0},
  };
  for (const Case& c : cases) {
    TestLogger u;
    std::vector<QsoRecord> records;
    for (int k = 1; k <= c.contacts; ++k) records.push_back(MadeRecord(k, "K1AA", 4));
    PlaceRecords(u.state.log, records);
    ShowLogEnd(u.state);
    EXPECT_EQ(u.state.entry.entry_row, c.entry_row) << c.contacts;
    EXPECT_EQ(u.state.log.current_qso, c.contacts + 1);
    EXPECT_EQ(u.LogLine(1).substr(3, 4), c.first_line) << c.contacts;
    if (c.last_contact_line) {
      EXPECT_EQ(u.LogLine(c.last_line).substr(3, 4), c.last_contact_line) << c.contacts;
    }
    EXPECT_EQ(u.LogLine(c.entry_row).substr(3, 4), QsoNumberText(c.contacts + 1)) << c.contacts;
    EXPECT_EQ(u.LogLine(c.entry_row).substr(8, 4), "    ");
    if (c.entry_row < 9) {
      EXPECT_EQ(u.LogLine(c.entry_row + 1), std::string(59, ' ')) << c.contacts;
    }
  }
}

class StartupRun : public StartupFolder {
 protected:
  void SetUp() override {
    testing::WriteBytes("ZKVCTY.DAT", testing::DataFile("logger/ZKVCTY.DAT"));
    ContestParams p;
    p.own_call = "LA1ABC";
    p.category = "SOSB";
    p.cw_port_address = 0x37A;
    WriteParamFile(p, "TEST.PAR");
  }
  // Starts with the keys given; returns the state's log after start-up ends (or the exit).
  void Start(std::vector<std::string> args = {"test"}) { StartLogger(t.state, ParseCommandLine(args), 180000); }
  // Keys that get the logger through every waiting screen of the start-up.
  void AnswerStartScreens() {
    t.keys.on_empty = [&] {
      if (t.popups.Empty()) {
        t.keys.Add(key_enter);
      } else {
        t.keys.Add(key_esc);
      }
    };
  }
};

TEST_F(StartupRun, ReopenedContestContinuesOnTheLastBandAndPart) {
  testing::WriteBytes("TEST.LOG", RecordBytes(MadeRecord(1, "DL1AA", 4)) + RecordBytes(MadeRecord(2, "OK1AA", 3, 1, 2)));
  AnswerStartScreens();
  Start();
  EXPECT_EQ(t.state.log.current_band, 3);
  EXPECT_EQ(t.state.log.current_part, 2);
  EXPECT_EQ(t.state.log.next_qso, 3);
  EXPECT_EQ(t.state.log.current_qso, 3);
  EXPECT_EQ(t.state.log.log_capacity, 2000);
  EXPECT_TRUE(t.state.contest_open);
  EXPECT_FALSE(t.state.cw_enabled);
  EXPECT_EQ(t.state.files.log_name, "TEST.LOG");
  EXPECT_EQ(t.LogLine(2).substr(13, 5), "OK1AA");
  // The stored LPT1 port exists on no test machine: the fallback is the missing LPT1's base + 2.
  EXPECT_EQ(t.state.params.cw_port_address, 2);
}

TEST_F(StartupRun, EntryScreenTexts) {
  AnswerStartScreens();
  Start({"test", "zykb"});
  EXPECT_TRUE(t.state.cw_enabled);
  EXPECT_EQ(t.Text(1, 62, 7), " TIME -");
  EXPECT_EQ(t.screen.At(62, 1).attr & 0x70, 0x30);
  EXPECT_EQ(t.Text(9, 1, 5), "\xC9\xCD\xCD\xCD\xCD");
  EXPECT_EQ(t.Text(9, 6, 54),
            "NR\xCD\xCDUTC\xCD\xCD\xCD\xCD" "CALL\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD" "BAND\xCDRS\xCD\xCDRR\xCD\xCDNRR\xCDMEMB\xCDP\xCDMULT\xCDPA");
  EXPECT_EQ(t.screen.At(6, 9).attr, 0x0B);
  EXPECT_EQ(t.screen.At(8, 9).attr, 0x07);
  EXPECT_EQ(t.Text(9, 60, 2), "\xCD\xBB");
  EXPECT_EQ(t.Text(19, 1, 2), "\xC8\xCD");
  EXPECT_EQ(t.screen.At(2, 10).attr, 0x2F);
  EXPECT_EQ(t.Text(24, 62, 16), "    Alt-H   HELP");
  EXPECT_EQ(t.Text(2, 17, 30), "ZEKAVONIKA CW CONTEST ver 1.2\xE1");
  EXPECT_EQ(t.Text(1, 6, 2), "\xC9\xCD");
  EXPECT_EQ(t.Text(3, 55, 1), "\xBC");
  EXPECT_EQ(t.Text(4, 6, 18), "F I L E   :   TEST");
  EXPECT_EQ(t.Text(5, 6, 20), "C A L L   :   LA1ABC");
  EXPECT_EQ(t.Text(6, 6, 19), "ACCELER.  :   0 WPM");
  EXPECT_EQ(t.Text(8, 6, 29), "S E T U P :   DEFAULT.SET   F");
  EXPECT_EQ(t.Text(4, 34, 16), "RTS STAT. :  0 V");
  EXPECT_EQ(t.Text(5, 34, 19), "CW TONE   :  500 Hz");
  EXPECT_EQ(t.Text(6, 34, 20), "CW SPEED  :  22 WPM ");
  EXPECT_EQ(t.Text(7, 34, 16), "CW ABBREV.:  ON ");
  EXPECT_EQ(t.Text(8, 34, 16), "F1 LOOP   :  OFF");
  EXPECT_EQ(t.screen.At(6, 4).attr, 0x4F);
  EXPECT_EQ(t.Text(7, 6, 14), "PORT CW   :   ");
}

TEST_F(StartupRun, AScpListIsReadAndItsDamageShownOnTheEntryScreen) {
  testing::WriteBytes("Master.scp", std::string("DL1ABC\n\0\nK1AB\n", 13));
  std::string help_after_quit;
  t.keys.on_empty = [&] {
    if (t.popups.Empty()) {
      t.keys.Add(key_enter);
      return;
    }
    if (help_after_quit.empty() && t.screen.RowText(1).find(" H E L P ") != std::string::npos)
      for (int row = 2; row < 24; ++row)
        if (t.Text(row, 7, 4) == "QUIT") help_after_quit = t.Text(row + 1, 7, 52);
    t.keys.Add(key_esc);
  };
  Start();
  EXPECT_TRUE(t.state.scp.Active());
  EXPECT_EQ(t.state.scp.index.size(), 1u);
  EXPECT_EQ(help_after_quit, "SCP               -  MASTER.SCP partial calls ON/OFF");
  EXPECT_EQ(t.Text(20, 14, 32), " SCP FILE DAMAGED: 1 CALLS READ ");
  EXPECT_EQ(t.screen.At(14, 20).attr, 0x5F);
}

TEST_F(StartupRun, AScpListNamedAndMissingIsToldOnTheEntryScreen) {
  ::setenv("ZK_SCP", "/nonexistent/MASTER.SCP", 1);
  t.keys.on_empty = [&] { t.keys.Add(t.popups.Empty() ? key_enter : key_esc); };
  Start();
  ::unsetenv("ZK_SCP");
  EXPECT_FALSE(t.state.scp.Loaded());
  EXPECT_EQ(t.Text(25, 1, 61), "  scp: ZK_SCP=/nonexistent/MASTER.SCP: no such file          ");
  EXPECT_EQ(t.screen.At(1, 25).attr, 0x6F);
  EXPECT_EQ(t.Text(24, 1, 4), " 15 ") << "the other band labels stand";
}

TEST_F(StartupRun, HeaderVariants) {
  HeaderValues v;
  v.contest_name = "TEST";
  v.cw_enabled = false;
  v.sidetone_on = false;
  v.loop_on = true;
  v.loop_period_ticks = 91;
  v.abbreviations_on = false;
  DrawStatusHeader(t.screen, v);
  EXPECT_EQ(t.Text(7, 6, 22), "PORT CW   :   DISABLED");
  EXPECT_EQ(t.Text(5, 34, 20), "CW TONE   :  OFF    ");
  EXPECT_EQ(t.Text(7, 34, 16), "CW ABBREV.:  OFF");
  EXPECT_EQ(t.Text(8, 34, 22), "F1 LOOP   :  ON 5 sec.");
  v.cw_enabled = true;
  v.port_name = "COM2";
  DrawStatusHeader(t.screen, v);
  EXPECT_EQ(t.Text(7, 6, 22), "PORT CW   :   COM2    ");
}

TEST_F(StartupRun, LogWithMoreRecordsThanSlotsIsRefusedUntouched) {
  std::string bytes;
  for (int k = 1; k <= 3; ++k) bytes += RecordBytes(MadeRecord(k, "DL1AA", 4));
  testing::WriteBytes("TEST.LOG", bytes);
  AnswerStartScreens();
  try {
    StartLogger(t.state, ParseCommandLine({"test"}), 2 * 90);
    ADD_FAILURE() << "started";
  } catch (const ProgramExit& end) {
    EXPECT_NE(end.code, 0);
    EXPECT_NE(end.message.find("TEST.LOG holds 3 contacts, more than the 2"), std::string::npos) << end.message;
  }
  EXPECT_EQ(testing::ReadBytes("TEST.LOG"), bytes);
}

TEST_F(StartupRun, OddTailIsKeptInACopyAndTheOperatorIsTold) {
  const std::string bytes = RecordBytes(MadeRecord(1, "DL1AA", 4)) + "TORN";
  testing::WriteBytes("TEST.LOG", bytes);
  bool told = false;
  t.keys.on_empty = [&] {
    if (!told && t.screen.RowText(13).find("4 odd bytes at the end, all kept in TEST.BAK") != std::string::npos) told = true;
    t.keys.Add(t.popups.Empty() ? key_enter : key_esc);
  };
  Start();
  EXPECT_TRUE(told);
  EXPECT_EQ(testing::ReadBytes("TEST.BAK"), bytes);
  EXPECT_EQ(t.state.log.next_qso, 2);
  EXPECT_EQ(FreeBackupName("TEST"), "TEST.BK1");
}

TEST_F(StartupRun, ALogThatCannotBeWrittenIsFoundBeforeTheFirstContact) {
  // A log that leads nowhere can be written by no one, root included.
  std::filesystem::create_symlink("no-such-folder/TEST.LOG", "TEST.LOG");
  AnswerStartScreens();
  EXPECT_THROW(Start(), FatalErrorThrown);
  EXPECT_FALSE(t.state.contest_open);
  std::filesystem::remove("TEST.LOG");
  if (::geteuid() != 0) {
    std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    TestLogger u;
    u.keys.on_empty = [&] { u.keys.Add(u.popups.Empty() ? key_enter : key_esc); };
    EXPECT_THROW(StartLogger(u.state, ParseCommandLine({"test"}), 180000), FatalErrorThrown);
  }
}

}  // namespace
}  // namespace zk
