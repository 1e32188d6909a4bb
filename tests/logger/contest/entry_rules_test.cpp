// SPDX-License-Identifier: GPL-3.0-or-later
// The rules as the entry loop calls them: duplicates, multipliers and their
// notice, the member database, the statistics and the cancel.
#include <gtest/gtest.h>

#include "logger/contest/commands.h"
#include "logger/contest/quit.h"
#include "logger/keyer/cw_engine.h"
#include "logger/rules/member_db.h"
#include "logger/rules/report_print.h"
#include "tests/logger/contest/logger_run_fixture.h"

namespace zk {
namespace {

using EntryRules = test::LoggerRun;

TEST_F(EntryRules, ADuplicateIsFlaggedAndLoggedWithoutPoints) {
  Type("OK1AA 1\r");
  Type("DL1ABC 2\r");
  Type("dl1abc/p 3\r");  // contact 3: the same station on 20 m in part 1
  EXPECT_EQ(Contact(2).points, 1);
  EXPECT_EQ(Contact(3).points, 0);
  EXPECT_EQ(Contact(3).call.str(), "DL1ABC/P");
  // The earlier contact in light red on the 20 m row, the entry line marked.
  EXPECT_EQ(Row(23, 6, 11), "   2  ");
  EXPECT_EQ(screen.At(6, 23).attr, 0x1C);
  EXPECT_EQ(Row(12, 15, 26), "DL1ABC/P \xDB\xDB\xDB");
  EXPECT_EQ(screen.At(15, 12).attr, 0x2C);

  // With something being sent, a duplicate replaces it by the warning.
  Keyer& keyer = state.keyer.keyer;
  keyer.cw_messages = &state.params.cw_messages;
  state.params.cw_messages[8] = "QSO B4";
  ReplaceQueue(keyer, "CQ TEST");
  Type("DL1ABC ");
  EXPECT_EQ(keyer.cw_queue.str(), "  EEE QSO B4");
  EXPECT_TRUE(state.entry.dupe_flag);
  // The loop starts again in the call field, which clears the flag; Ins checks again.
  ReplaceQueue(keyer, "");
  Press({key_ins});
  EXPECT_TRUE(state.entry.dupe_flag);
  keys.Add({key_backspace, key_backspace, key_backspace, key_backspace, key_backspace, key_backspace});
  Run();

  Press({AltKey('2')});  // part 2
  Type("DL1ABC 4\r");
  EXPECT_EQ(Contact(4).points, 1);
  Press({AltFKey(2)});  // 40 m
  Type("DL1ABC 5\r");
  EXPECT_EQ(Contact(5).points, 1);
  EXPECT_EQ(Contact(5).band.str(), "40 ");
  Type("OK/DL1ABC 6\r");  // a prefix with "/" is another station
  EXPECT_EQ(Contact(6).points, 1);
}

TEST_F(EntryRules, MultipliersPerBandWithTheNoticeAndTheScore) {
  std::string first_dl, second_dl, first_on_40;
  Type("OK1AA 1\r");
  keys.Type("DL1ABC ");
  Later([&] { first_dl = Row(20, 18, 46); }, "2\rDK2XY ");
  Later([&] { second_dl = Row(20, 1, 61); }, "3\r");
  Run();
  Press({AltFKey(2)});
  keys.Type("DL3ZZ ");
  Later([&] { first_on_40 = Row(20, 18, 44); }, "4\r");
  Run();
  EXPECT_EQ(first_dl, "   DL   new multipl. on 20   ");
  EXPECT_EQ(second_dl.find("new multipl."), std::string::npos);
  EXPECT_EQ(first_on_40, "   DL   new multipl. on 40 ");
  EXPECT_EQ(screen.At(18, 20).attr, 0x5F);
  EXPECT_EQ(Contact(2).mult.str(), "DL   ");
  EXPECT_EQ(Contact(3).mult.str(), "");
  EXPECT_EQ(Contact(4).mult.str(), "DL   ");

  // The statistics panel: 40 m highlighted, 20 m with 3 contacts, 2 multipliers, 3 points.
  EXPECT_EQ(Row(9, 62, 80), " 40    1   1     1 ");
  EXPECT_EQ(Row(10, 62, 80), " 20    3   2     3 ");
  EXPECT_EQ(Row(14, 62, 80), " TOTAL     3     4 ");
  EXPECT_EQ(Row(19, 72, 78), "     12");
  EXPECT_EQ(Row(17, 74, 78), "    4");  // the contacts logged so far, this one included
  EXPECT_EQ(screen.At(63, 9).attr, 0x3F ^ 0x50);
  EXPECT_EQ(screen.At(63, 10).attr, 0x3F);
}

TEST_F(EntryRules, MemberNumbersFillInAndAreLearned) {
  Put("CALL_ZKV.DAT", "; club list\r\ndl1abc        0123\r\nDL1ABC        0456\r\n");
  LoadMemberDb(state.rules.members);
  Type("OK1AA 1\r");
  Type("DL1ABC 2\r");
  EXPECT_EQ(Contact(2).member_nr.str(), "0456");  // the later line wins
  // A number typed before the call was entered stays.
  keys.Type("OK1ZZ  55 ");  // call, to NRR, to MEMB, 55, back to the call
  keys.Add({key_backspace, key_backspace, key_backspace, key_backspace, key_backspace});
  Type("DL1ABC 3\r");
  EXPECT_EQ(Contact(3).call.str(), "DL1ABC");
  EXPECT_EQ(Contact(3).member_nr.str(), "55");
  // An unknown call with a number is learned and written at quit.
  Type("OK1XYZ 4 77\r");
  EXPECT_EQ(Contact(4).member_nr.str(), "77");
  SaveContest(state);
  EXPECT_EQ(Get("CALL_ZKV.DAT"), "DL1ABC        0123\r\nDL1ABC        0456\r\nOK1XYZ        77\r\n");
}

TEST_F(EntryRules, AKnownCallIsNeverLearnedAgain) {
  // Contact 1 and a duplicate get no look-up; the last look-up (of OK1ZZ,
  // unknown) must not make their typed numbers new entries of a known call.
  Put("CALL_ZKV.DAT", "DL1ABC        0456\r\nOK2AA         0111\r\n");
  LoadMemberDb(state.rules.members);
  Type("DL1ABC 1 0999\r");
  Type("OK1ZZ 2\r");
  Type("DL1ABC 3 0888\r");
  EXPECT_EQ(Contact(1).member_nr.str(), "0999");
  EXPECT_EQ(Contact(3).points, 0);  // the duplicate
  EXPECT_EQ(Contact(3).member_nr.str(), "0888");
  EXPECT_EQ(state.rules.members.member_count(), 2);
  EXPECT_FALSE(state.rules.members.member_db_changed);
  state.rules.members.dbase_on = false;  // switched off: nothing is looked up or learned
  Type("OK1XYZ 4 77\r");
  Type("OK2AA 5\r");
  EXPECT_EQ(Contact(5).member_nr.str(), "");
  EXPECT_EQ(state.rules.members.member_count(), 2);
}

TEST_F(EntryRules, CancellingHandsTheMultiplierOnAndMarksTheRecord) {
  Type("DL1ABC 1\r");
  Type("OK1AA 2\r");
  Type("DK2XY 3\r");
  Press({key_up, key_up, key_up});
  ASSERT_EQ(state.log.current_qso, 1);
  Press({AltKey('W')});
  EXPECT_TRUE(Contact(1).Cancelled());
  EXPECT_EQ(Contact(1).points, 0);
  EXPECT_EQ(Contact(3).mult.str(), "DL   ");
  EXPECT_EQ(state.rules.mults.BandMultCount(4), 2);
  EXPECT_EQ(Row(10, 62, 80), " 20    2   2     2 ");
  EXPECT_TRUE(popups.Empty());
  SaveContest(state);
  const std::string log = Get("TEST.LOG");
  ASSERT_EQ(log.size(), 3u * 63u);
  EXPECT_EQ(log.substr(0, 5), "\x04\xFE\xFE\xFE\xFE");
}

TEST_F(EntryRules, ACancelledContactCountsNowhereUntilItIsLoggedAgain) {
  Type("OK1AA 1\r");
  Press({AltFKey(2)});  // 40 m
  Type("DL1ABC 2\r");
  Press({AltFKey(1)});  // back to 20 m
  Type("DK2XY 3\r");
  const auto panel = [&](int row) { return Row(row, 62, 80); };
  const auto exported = [&] {
    RunCommand(state, "LOG/RES");
    RunCommand(state, "ADIF");
    const PrintoutSource source{state.log, StationData{}, state.rules.mults};
    const std::string printout = LogPrintout(source, RigDescription{}, clock.Now());
    return std::string(Get("TEST.RES").find("DL1ABC") != std::string::npos ? "RES " : "") +
           (Get("TEST.ADI").find("DL1ABC") != std::string::npos ? "ADI " : "") +
           (printout.find("NR OF QSO        :  3\r\n") != std::string::npos ? "counted " : "") +
           (printout.find(" BAND  40 m :") != std::string::npos ? "band " : "") +
           (printout.find("DL1ABC         40  599 599 002") != std::string::npos ? "listed" : "");
  };
  EXPECT_EQ(panel(9), " 40    1   1     1 ");
  EXPECT_EQ(exported(), "RES ADI counted band listed");

  Press({key_up, key_up, AltKey('W')});  // contact 2, the only one on 40 m
  ASSERT_TRUE(Contact(2).Cancelled());
  EXPECT_EQ(panel(9), " 40    0   0     0 ");
  EXPECT_EQ(panel(14), " TOTAL     2     2 ");
  EXPECT_EQ(panel(17), " #QSO/hour      2  ");
  EXPECT_EQ(exported(), "listed");
  EXPECT_NE(LogPrintout(PrintoutSource{state.log, StationData{}, state.rules.mults}, RigDescription{}, clock.Now())
                .find("(1)CANCELLED!"),
            std::string::npos);
  EXPECT_EQ(Get("TEST.RES").substr(0, 18), "03/05/98 1200    1");
  EXPECT_EQ(Get("TEST.RES").substr(48, 18), "03/05/98 1200    3") << "the contact keeps its number";

  // The counts stay so after a restart.
  SaveContest(state);
  QsoLog reread;
  InitLog(reread, 60);
  PlaceRecords(reread, SplitLogBytes(Get("TEST.LOG"), 60).records);
  EXPECT_EQ(reread.band_qso_count[3], 0);
  EXPECT_EQ(reread.band_qso_count[4], 2);

  Type("\r\r\r\r");  // logged again as it stands
  EXPECT_FALSE(Contact(2).Cancelled());
  EXPECT_EQ(panel(9), " 40    1   1     1 ");
  EXPECT_EQ(panel(17), " #QSO/hour      3  ");
  EXPECT_EQ(exported(), "RES ADI counted band listed");
}

TEST_F(EntryRules, CancellingTheNewContactEmptiesItsFields) {
  Type("DL1ABC 1\r");
  keys.Type("OK1AA ");
  keys.Add({'1', '2', AltKey('W')});  // in the serial number field
  Run();
  EXPECT_EQ(state.log.next_qso, 2);
  EXPECT_EQ(Contact(2).call.str(), "");
  EXPECT_EQ(Contact(2).nr_rcvd.str(), "");
  EXPECT_EQ(Row(11, 15, 28), std::string(14, ' '));  // the call field is entered again, empty
  EXPECT_EQ(state.rules.mults.BandMultCount(4), 1);
}

TEST_F(EntryRules, BrowsingKeysOfTheCallField) {
  for (int k = 1; k <= 12; ++k) Type("K" + std::to_string(k) + "AA " + std::to_string(k) + "\r");
  ASSERT_EQ(state.log.current_qso, 13);
  Press({key_up, key_up, key_up, key_up, key_up, key_up, key_up, key_up});  // contact 5 on line 1
  ASSERT_EQ(state.log.current_qso, 5);
  Press({key_pgup});
  EXPECT_EQ(state.log.current_qso, 1);
  EXPECT_EQ(state.entry.entry_row, 1);
  EXPECT_EQ(LogLine(1).substr(0, 20), "      1 1200 K1AA   ");
  EXPECT_EQ(LogLine(9).substr(0, 20), "      9 1200 K9AA   ");

  Press({AltKey('E')});
  EXPECT_EQ(state.log.current_qso, 13);
  EXPECT_EQ(state.entry.entry_row, 9);
  EXPECT_EQ(LogLine(1).substr(0, 20), "      5 1200 K5AA   ");
  Press({AltKey('3'), '1', '1', key_enter});
  EXPECT_EQ(state.log.current_qso, 11);
  EXPECT_EQ(state.entry.entry_row, 1);
  EXPECT_EQ(LogLine(2).substr(0, 20), "     12 1200 K12AA  ");
  EXPECT_EQ(LogLine(4).substr(0, 20), "     14             ");  // beyond the log: its number only
  keys.Add({AltKey('S')});
  Type("K3A\r");
  EXPECT_EQ(state.log.current_qso, 3);
  Press({AltKey('B')});
  EXPECT_EQ(state.log.current_qso, 1);
  Press({key_ctrl_end});
  EXPECT_EQ(state.log.current_qso, 13);
  // The new contact comes back as it was.
  EXPECT_EQ(Contact(13).call.str(), "");
}

TEST_F(EntryRules, FirstAndLastPageNeedEightContacts) {
  for (int k = 1; k <= 7; ++k) Type("K" + std::to_string(k) + "AA " + std::to_string(k) + "\r");
  Press({key_up, key_up, AltKey('B')});
  EXPECT_EQ(state.log.current_qso, 6);
  Press({AltKey('E')});
  EXPECT_EQ(state.log.current_qso, 6);
  EXPECT_EQ(state.entry.entry_row, 6);
}

TEST_F(EntryRules, PointsEditOfALoggedContact) {
  Type("DL1ABC 1\r");
  Type("OK1AA 2\r");
  Press({key_up, 16, key_up, key_up, key_up, 'x'});  // Ctrl-P on contact 2
  EXPECT_EQ(Contact(2).points, 4);
  EXPECT_EQ(state.log.band_points[4], 5u);
  EXPECT_EQ(Row(10, 62, 80), " 20    2   2     5 ");
  // The hand-set points reach the file with the save at quit.
  SaveContest(state);
  EXPECT_EQ(Get("TEST.LOG").at(63 + 61), 4);
}

}  // namespace
}  // namespace zk
