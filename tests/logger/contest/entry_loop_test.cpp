// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/contest/entry_loop.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "logger/contest/entry_editors.h"
#include "logger/contest/entry_screen.h"
#include "logger/contest/notebook.h"
#include "logger/contest/quit.h"
#include "logger/contest/startup.h"
#include "logger/rules/multipliers.h"
#include "logger/scp/scp_file.h"
#include "logger_fixture.h"

namespace zk {
namespace {

using testing::MadeRecord;
using testing::ReadBytes;
using testing::RecordBytes;

class EntryLoop : public ::testing::Test {
 protected:
  testing::ScratchFolder folder;
  testing::ThrowOnFatal fatal;
  testing::TestLogger t;
  LoggerState& state = t.state;

  void SetUp() override {
    SetContestName(state, "TEST");
    state.prefixes = ParseCountryFile("1 DL    ,DA,DL,\r\n3 K     ,K,N,W,\r\n1 OK    ,OK,\r\n");
    state.params.own_call = "LA1ABC";
    DrawEntryFixedParts(t.screen);
  }
  // Runs entry steps until the script is used up.
  void Run() {
    try {
      RunEntryLoop(state);
    } catch (const KeyScriptEnded&) {
    }
  }
  void Log(std::string_view keys) {
    t.keys.Type(keys);
    Run();
  }
  // n contacts already logged, in the file and read back, shown as a reopened
  // log; the first one brought the multiplier K on 20 m.
  void Logged(int n) {
    std::string bytes;
    for (int k = 1; k <= n; ++k) {
      QsoRecord r = MadeRecord(k, "K" + std::to_string(k) + "AA", 4, 3);
      if (k == 1) r.mult = "K    ";
      bytes += RecordBytes(r);
    }
    testing::WriteBytes("TEST.LOG", bytes);
    ReadLogBack(state.files, state.stored, state.log);
    for (int k = 1; k <= n; ++k) IsNewMult(state.rules.mults, state.log, state.prefixes, k, true);
    ShowLogEnd(state);
  }
  std::string FileRecord(int n) { return ReadBytes("TEST.LOG").substr(static_cast<std::size_t>(n - 1) * 63, 63); }
};

TEST_F(EntryLoop, ScpCallsFollowTheCallFromTheFirstContactOn) {
  SetScpList(state.scp, "DL1ABC\nK1AB\nDL2XX\n", false);
  Log("dl");
  EXPECT_EQ(t.Text(20, 3, 14), "DL1ABC        ");
  EXPECT_EQ(t.Text(21, 3, 14), "DL2XX         ");
  EXPECT_EQ(t.screen.At(3, 20).attr, 0x1B);
}

TEST_F(EntryLoop, ScpSwitchedOffLeavesTheAreaOfAnEmptyLogAlone) {
  SetScpList(state.scp, "DL1ABC\n", false);
  Log("scp\r");
  EXPECT_FALSE(state.scp.Active());
  t.screen.At(30, 22) = Cell{'X', 0x1F};
  Log("dl");
  EXPECT_EQ(t.Text(22, 30, 1), "X");
  EXPECT_EQ(t.Text(20, 3, 6), "      ");
  EXPECT_FALSE(std::filesystem::exists("TEST.LOG"));
}

TEST_F(EntryLoop, CallSpaceSerialEnterLogsTheFirstContact) {
  Log("dl1xyz 7\r");
  const std::string file = ReadBytes("TEST.LOG");
  ASSERT_EQ(file.size(), 63u);
  QsoRecord expected;
  expected.qso_nr = "   1";
  expected.qso_date = "070326";
  expected.time_on = "1405";
  expected.band = "20 ";
  expected.call = "DL1XYZ";
  expected.rst_sent = "599";
  expected.rst_rcvd = "599";
  expected.nr_rcvd = "007";
  expected.points = 1;
  expected.part = 1;
  const QsoRecord got = QsoRecord::Decode(reinterpret_cast<const std::uint8_t*>(file.data()));
  EXPECT_EQ(got.Encode()[0], 4);
  EXPECT_EQ(RecordBytes(got).substr(0, 54), RecordBytes(expected).substr(0, 54));
  EXPECT_EQ(file[61], 1);
  EXPECT_EQ(file[62], 1);
  EXPECT_EQ(state.log.next_qso, 2);
  EXPECT_EQ(state.entry.entry_row, 2);
  EXPECT_EQ(t.LogLine(1).substr(0, 51), "      1 1405 DL1XYZ         20  599 599 007      1 ");
  EXPECT_EQ(t.LogLine(1).substr(57), "1 ");
  EXPECT_EQ(t.LogLine(2).substr(0, 40), "      2                     20  599 599 ");
}

// Device problems are told one a row at the foot of the information area,
// each cut to the row, and the rows come back as they were at the next key.
TEST_F(EntryLoop, KeyingNoticesTakeOneRowEachAndTheRowsComeBackAtTheNextKey) {
  for (int row = 20; row <= 25; ++row) {
    const std::string text = " " + std::to_string(row) + " what the information area shows";
    for (std::size_t i = 0; i < text.size(); ++i)
      t.screen.At(1 + static_cast<int>(i), row) = Cell{static_cast<std::uint8_t>(text[i]), 0x1F};
  }
  const auto area = [&] {
    std::vector<std::string> rows;
    for (int row = 20; row <= 25; ++row) rows.push_back(t.screen.RowText(row).substr(0, 61));
    return rows;
  };
  const std::vector<std::string> before = area();
  const std::string long_one = "Keying off: /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0: "
                               "cannot open the serial port (Permission denied)";
  const std::string short_one = "Keying off: /dev/parport0: stopped keying (No such device)";
  state.keyer.messages = {long_one, short_one};
  std::vector<std::string> shown;
  std::uint8_t notice_attr = 0;
  t.keys.on_empty = [&] {
    if (!shown.empty()) return;
    shown = area();
    notice_attr = t.screen.At(1, 25).attr;
    t.keys.Add(key_left);
  };
  Run();
  ASSERT_EQ(shown.size(), 6u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(shown[i], before[i]) << "row " << 20 + i;
  EXPECT_EQ(shown[4], (" " + long_one).substr(0, 61));
  EXPECT_EQ(shown[5], " " + short_one + std::string(60 - short_one.size(), ' '));
  EXPECT_EQ(notice_attr, 0x6F);
  EXPECT_EQ(area(), before);
}

TEST_F(EntryLoop, LoggingOnLineNineScrollsAndStaysThere) {
  for (int k = 1; k <= 10; ++k) t.keys.Type("K" + std::to_string(k) + "ZZ " + std::to_string(k) + "\r");
  Run();
  EXPECT_EQ(state.log.next_qso, 11);
  EXPECT_EQ(state.entry.entry_row, 9);
  EXPECT_EQ(t.LogLine(1).substr(0, 20), "      3 1405 K3ZZ   ");
  EXPECT_EQ(t.LogLine(8).substr(0, 20), "     10 1405 K10ZZ  ");
  EXPECT_EQ(t.LogLine(9).substr(0, 8), "     11 ");
  EXPECT_EQ(ReadBytes("TEST.LOG").size(), 630u);
}

TEST_F(EntryLoop, TabInRsGoesBackAndResetsTheReports) {
  t.keys.Type("DL1AB\r57\t");
  Run();
  EXPECT_EQ(state.log.Slot(1).rst_sent, "599");
  EXPECT_EQ(t.LogLine(1).substr(32, 3), "599");
  EXPECT_EQ(state.log.next_qso, 1);
  EXPECT_FALSE(std::filesystem::exists("TEST.LOG"));
}

TEST_F(EntryLoop, FieldMovesWithoutLogging) {
  // Space in MEMB goes back to the call field; Tab walks NRR -> RR -> RS.
  t.keys.Type("DL1AB 12  ");
  t.keys.Type("\t\t");  // call field again: Tab gives the RR field, Tab there the RS field
  Run();
  EXPECT_EQ(state.log.next_qso, 1);
  EXPECT_EQ(state.log.Slot(1).nr_rcvd, "012");
  EXPECT_EQ(t.screen.CursorColumn(), 1 + log_column::rst_sent);
  EXPECT_FALSE(std::filesystem::exists("TEST.LOG"));
}

TEST_F(EntryLoop, CallEditorKeys) {
  struct Case {
    const char* name;
    std::vector<KeyCode> keys;
    const char* call;
  } cases[] = {
      {"lower case and hyphen", {'o', 'k', '-', 'd', 'l', '1', 'a', 'b'}, "OK/DL1AB"},
      {"backspace takes the last", {'D', 'L', '1', 'A', 'B', key_left, key_left, key_backspace}, "DL1A"},
      {"del and overwrite", {'D', 'L', '1', 'A', key_left, key_left, key_del, 'X'}, "DLX"},
      {"fourteen at most", {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P'},
       "ABCDEFGHIJKLMN"},
      {"other characters ignored", {'D', '.', '*', ',', 'L', '!', '1'}, "DL1"},
      {"end and right", {'A', 'B', 'C', key_left, key_left, key_left, key_end, key_right, 'D'}, "ABCD"},
  };
  for (const Case& c : cases) {
    state.log.Slot(1).call = "";
    for (KeyCode k : c.keys) t.keys.Add(k);
    t.keys.Add(key_home);
    EXPECT_EQ(CallEditor(state), field_exit::moved) << c.name;
    EXPECT_EQ(state.log.Slot(1).call, c.call) << c.name;
    EXPECT_EQ(t.LogLine(1).substr(13, 14), (std::string(c.call) + std::string(14, ' ')).substr(0, 14)) << c.name;
  }
  // Overwrite mode: typing in the middle replaces; insert mode (Alt-I) pushes on.
  state.log.Slot(1).call = "DL1AB";
  t.keys.Add({key_left, key_left, 'X', AltKey('I'), key_left, 'Y', key_enter});
  EXPECT_EQ(CallEditor(state), field_exit::enter);
  EXPECT_EQ(state.log.Slot(1).call, "DL1YXB");
  EXPECT_EQ(t.screen.CursorStart(), 0);
  t.keys.Add({AltKey('I'), key_tab});
  EXPECT_EQ(CallEditor(state), field_exit::tab);
  EXPECT_EQ(t.screen.CursorStart(), 30);
}

TEST_F(EntryLoop, CallEditorExitCodes) {
  struct Case {
    KeyCode key;
    int code;
  } cases[] = {{key_enter, field_exit::enter},  {key_tab, field_exit::tab},
               {' ', field_exit::space},        {AltKey('X'), field_exit::quit},
               {AltKey('W'), field_exit::cancelled}, {AltFKey(8), field_exit::cancelled},
               {AltKey('P'), field_exit::partial_search}, {AltKey('1'), field_exit::partial_search},
               {AltFKey(1), field_exit::redraw}};
  for (const Case& c : cases) {
    state.log.Slot(1).call = "DL1AB";
    t.keys.Add(c.key);
    EXPECT_EQ(CallEditor(state), c.code) << c.key;
  }
  // F-keys queue a message and stay in the field; Up at contact 1 does nothing.
  t.keys.Add({FKey(1), key_ins, key_up, key_down, key_pgup, key_enter});
  EXPECT_EQ(CallEditor(state), field_exit::enter);
}

TEST_F(EntryLoop, BandKeysWrapAndPartKeys) {
  t.keys.Add({AltFKey(1), AltFKey(1), AltFKey(1)});  // 20 -> 15 -> 10 -> 160
  Run();
  EXPECT_EQ(state.log.current_band, 1);
  EXPECT_EQ(t.LogLine(1).substr(28, 3), "160");
  t.keys.Add({AltFKey(2), AltKey('2')});
  Run();
  EXPECT_EQ(state.log.current_band, 6);
  EXPECT_EQ(state.log.current_part, 2);
  EXPECT_EQ(t.LogLine(1).substr(57, 1), "2");
  Log("DL1AB 1\r");
  EXPECT_EQ(state.log.Slot(1).band, "10 ");
  EXPECT_EQ(state.log.Slot(1).part, 2);
  EXPECT_EQ(state.log.band_qso_count[6], 1);
  EXPECT_EQ(state.log.band_points[6], 1u);
}

TEST_F(EntryLoop, NumberEditorKeys) {
  struct Case {
    const char* name;
    const char* start;
    std::vector<KeyCode> keys;
    bool insert;
    const char* text;
    int code;
  } cases[] = {
      {"overwrite from 1", "599", {'5', '7'}, false, "579", field_exit::enter},
      {"no digit past the width", "", {'1', '2', '3', '4', '5'}, false, "1234", field_exit::enter},
      {"insert pushes the last out", "1234", {'9'}, true, "9123", field_exit::enter},
      {"backspace and del", "1234", {key_right, key_del, key_backspace}, false, "13", field_exit::enter},
      {"end is on the last", "123", {key_end, '9'}, false, "129", field_exit::enter},
      {"letters ignored", "12", {'a', '-', key_right, key_right, '7'}, false, "127", field_exit::enter},
      {"plus logs and thanks", "12", {'+'}, false, "12", -1},
  };
  for (const Case& c : cases) {
    state.entry.insert_mode = c.insert;
    state.entry.log_and_tu = false;
    ShortText<4> text(c.start);
    for (KeyCode k : c.keys) t.keys.Add(k);
    if (c.code != -1) t.keys.Add(key_enter);
    EXPECT_EQ(NumberEditor(state, log_column::nr_rcvd, 4, text, true), field_exit::enter) << c.name;
    EXPECT_EQ(text, c.text) << c.name;
    EXPECT_EQ(state.entry.log_and_tu, c.code == -1) << c.name;
  }
  state.entry.insert_mode = false;
  state.entry.log_and_tu = false;
  ShortText<3> rs("599");
  t.keys.Add({'+', key_home});
  EXPECT_EQ(NumberEditor(state, log_column::rst_sent, 3, rs, false), field_exit::moved);
  EXPECT_FALSE(state.entry.log_and_tu);
  t.keys.Add({FKey(5)});
  EXPECT_EQ(NumberEditor(state, log_column::rst_sent, 3, rs, false), field_exit::message_queued);
  t.keys.Add({AltKey('W')});
  EXPECT_EQ(NumberEditor(state, log_column::rst_sent, 3, rs, false), field_exit::cancelled);
  t.keys.Add({CtrlFKey(2)});
  EXPECT_EQ(NumberEditor(state, log_column::rst_sent, 3, rs, false), field_exit::keyboard_sending);
}

TEST_F(EntryLoop, PlusInNrrLogsAndCallWithoutDigitIsWarned) {
  Log("DLABC 12+");
  EXPECT_EQ(state.log.next_qso, 2);
  EXPECT_EQ(t.Text(21, 19, 28), " call require a digit...    ");
  EXPECT_EQ(t.screen.At(19, 21).attr, 0x5F);
  EXPECT_FALSE(state.entry.log_and_tu);  // cleared after logging
  EXPECT_EQ(state.log.Slot(1).nr_rcvd, "012");
  EXPECT_EQ(state.log.Slot(1).points, 1);
}

TEST_F(EntryLoop, UnknownPrefixIsLoggedWithNoPoints) {
  Log("QQ9QQ 1\r");
  EXPECT_EQ(t.Text(20, 21, 25), "  QQ9QQ - prefix unknown!");
  EXPECT_EQ(state.log.Slot(1).points, 0);
  EXPECT_TRUE(state.log.Slot(1).mult.empty());
  EXPECT_EQ(ReadBytes("TEST.LOG").size(), 63u);
}

TEST_F(EntryLoop, EditingALoggedContactRewritesOnlyItsRecord) {
  Logged(10);
  const std::string before = ReadBytes("TEST.LOG");
  EXPECT_EQ(state.entry.entry_row, 8);
  // The entry line moved back to contact 3 (as browsing would leave it).
  state.log.current_qso = 3;
  state.entry.entry_row = 1;
  t.keys.Add(key_backspace);
  t.keys.Type("X\r\r\r\b\b\b55\r");
  Run();
  const std::string after = ReadBytes("TEST.LOG");
  ASSERT_EQ(after.size(), before.size());
  for (int n = 1; n <= 10; ++n)
    if (n != 3) {
      EXPECT_EQ(FileRecord(n), before.substr(static_cast<std::size_t>(n - 1) * 63, 63)) << n;
    }
  const QsoRecord r3 = QsoRecord::Decode(reinterpret_cast<const std::uint8_t*>(after.data()) + 2 * 63);
  EXPECT_EQ(r3.call, "K3AX");
  EXPECT_EQ(r3.nr_rcvd, "055");
  EXPECT_EQ(r3.time_on, "1405");
  EXPECT_EQ(state.log.current_qso, 4);
  EXPECT_EQ(state.log.next_qso, 11);
  EXPECT_EQ(state.entry.entry_row, 2);
  EXPECT_EQ(state.log.band_qso_count[4], 10);  // an edit is not counted again
}

TEST_F(EntryLoop, AFullLogRefusesTheContactAndKeepsTheFile) {
  InitLog(state.log, 2);
  Logged(2);
  const std::string before = ReadBytes("TEST.LOG");
  Log("OK1AB 5\r");
  EXPECT_EQ(ReadBytes("TEST.LOG"), before);
  EXPECT_EQ(state.log.next_qso, 3);
  EXPECT_NE(t.screen.RowText(21).find("log full: 2 contacts, not logged..."), std::string::npos);
  // The contact stays on the entry line in the NRR field.
  EXPECT_EQ(state.log.Slot(3).call, "OK1AB");
  EXPECT_EQ(t.screen.CursorColumn(), 1 + log_column::nr_rcvd);
}

TEST_F(EntryLoop, QuitQuestionNoReturnsWithTheCallFieldBlank) {
  t.keys.Type("DL1AB");
  t.keys.Add(AltKey('X'));
  int reads = 0;
  t.keys.on_empty = [&] {
    if (reads++ == 0) {
      EXPECT_EQ(t.Text(22, 18, 28), "\xC9" + std::string(10, '\xCD') + " QUIT " + std::string(10, '\xCD') + "\xBB");
      t.keys.Add('n');
    }
  };
  Run();
  EXPECT_EQ(t.LogLine(1).substr(13, 14), "DL1AB         ");  // the call editor drew it again
  EXPECT_FALSE(std::filesystem::exists("TEST.PAR"));
  EXPECT_FALSE(std::filesystem::exists("TEST.LOG"));
}

TEST_F(EntryLoop, QuitPromptTextAndBlankField) {
  t.keys.Add(key_esc);
  state.log.Slot(1).call = "DL1AB";
  t.screen.PutText(log_column::call, 1, "DL1AB", 0x2F);
  t.keys.on_empty = [&] {
    EXPECT_EQ(t.Text(23, 19, 26), "  Are you sure ?  (Y/N)   ");
    EXPECT_EQ(t.screen.CursorColumn(), 19 + 20);
    EXPECT_EQ(t.screen.CursorRow(), 23);
    t.keys.on_empty = nullptr;
    t.keys.Add('x');
  };
  t.keys.Add({});
  QuitProgram(state);
  EXPECT_EQ(t.LogLine(1).substr(13, 14), std::string(14, ' '));
  EXPECT_EQ(t.screen.CursorColumn(), 1 + log_column::call);
}

TEST_F(EntryLoop, ConfirmedQuitSavesExactlyTheLoggedContacts) {
  Logged(3);
  // The file on disk holds more than the log: quit writes it anew.
  testing::WriteBytes("TEST.LOG", ReadBytes("TEST.LOG") + RecordBytes(MadeRecord(4, "EXTRA", 4)));
  state.log.Slot(2).qso_nr = cancelled_mark;  // a change made in memory only
  state.contest_open = true;
  for (KeyCode confirm : {KeyCode{'Y'}, KeyCode{'y'}, key_enter}) {
    t.keys.Add(confirm);
    try {
      QuitProgram(state);
      ADD_FAILURE() << "no exit";
    } catch (const ProgramExit& end) {
      EXPECT_EQ(end.code, 0);
    }
    const std::string log = ReadBytes("TEST.LOG");
    ASSERT_EQ(log.size(), 3u * 63);
    EXPECT_EQ(log.substr(63, 5), "\x04\xFE\xFE\xFE\xFE");
    EXPECT_TRUE(ReadBytes("TEST.PAR").starts_with("LA1ABC\r\n"));
  }
  EXPECT_EQ(t.screen.RowText(10), std::string(80, ' '));  // the screen is cleared
}

TEST_F(EntryLoop, AQuitSavesAChangedNotebookAndOnlyThen) {
  state.contest_open = true;
  auto quit = [&] {
    try {
      QuitConfirmed(state);
    } catch (const ProgramExit& end) {
      EXPECT_EQ(end.code, 0);
    }
  };
  // Unchanged, no notebook file is made.
  quit();
  EXPECT_FALSE(std::filesystem::exists("TEST.NOT"));
  // A note typed and the notebook left with Esc: the quit saves it, as a
  // termination signal's quit does (it takes the same way).
  t.keys.Type("ok1abc\t12\tcq\r");
  t.keys.Add(key_esc);
  NotebookWindow(state);
  EXPECT_TRUE(state.notebook.changed);
  quit();
  EXPECT_EQ(ReadBytes("TEST.NOT").substr(0, 7), "\x06OK1ABC");
  EXPECT_EQ(ReadBytes("TEST.NOT").size(), 40u);
  EXPECT_FALSE(state.notebook.changed);
  // Saved, it is not written again: a file changed meanwhile stays as it is.
  testing::WriteBytes("TEST.NOT", "");
  quit();
  EXPECT_EQ(ReadBytes("TEST.NOT"), "");
}

}  // namespace
}  // namespace zk

namespace zk {
namespace {

TEST_F(EntryLoop, AFailedWriteEndsThroughTheFatalPathWithTheEarlierRecordsKept) {
  Log("dl1ab 1\r");
  // A file-size limit stops the next record's write as a full disk does.
  struct sigaction ignore {}, old_action {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &old_action);
  rlimit old_limit{};
  getrlimit(RLIMIT_FSIZE, &old_limit);
  rlimit limit = old_limit;
  limit.rlim_cur = 63 + 20;
  setrlimit(RLIMIT_FSIZE, &limit);
  t.keys.Type("dl2cd 2\r");
  try {
    Run();
    ADD_FAILURE() << "the write did not fail";
  } catch (const FatalErrorThrown& e) {
    EXPECT_EQ(e.error_number, EFBIG);
    EXPECT_NE(std::string(e.what()).find("TEST.LOG"), std::string::npos);
  }
  setrlimit(RLIMIT_FSIZE, &old_limit);
  sigaction(SIGXFSZ, &old_action, nullptr);
  EXPECT_EQ(ReadBytes("TEST.LOG").size(), 63u);
  EXPECT_EQ(QsoRecord::Decode(reinterpret_cast<const std::uint8_t*>(FileRecord(1).data())).call, "DL1AB");
}

TEST_F(EntryLoop, ALogThatCannotBeReadEndsThroughTheFatalPath) {
  std::filesystem::create_directory("TEST.LOG");
  EXPECT_THROW(ReadLogBack(state.files, state.stored, state.log), FatalErrorThrown);
}

}  // namespace
}  // namespace zk

namespace zk {
namespace {

TEST_F(EntryLoop, ACommandTypedOverALoggedCallKeepsThatCall) {
  Logged(3);
  t.keys.Add(key_up);
  for (int i = 0; i < 4; ++i) t.keys.Add(key_backspace);
  t.keys.Type("MEM\r");
  Run();
  EXPECT_EQ(state.log.Slot(3).call, "K3AA");
  EXPECT_EQ(state.log.next_qso, 4);
}

}  // namespace
}  // namespace zk
