// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/rig/rig_session.h"

#include <gtest/gtest.h>

#include "logger/contest/rules_context.h"
#include "logger/contest/worked_before.h"
#include "logger/log/frequency_file.h"
#include "tests/logger/contest/logger_run_fixture.h"

namespace zk {
namespace {

// The entry loop with rig control on and no thread: the test publishes the
// rig's reports into the mailbox itself, as the rig thread would.
struct RigRun : test::LoggerRun {
  RigMailbox& mailbox = *state.rig.mailbox;

  RigRun() {
    ConfigureRig(state.rig, "rigctld");
    state.stored.keep_frequencies = true;  // as start-up sets it with rig control
  }
  // The rig on hz, having done every tuning asked for so far.
  void RigOn(std::uint64_t hz) {
    RigReport r;
    r.link = RigReport::Link::connected;
    r.hz = hz;
    r.tunes_done = mailbox.TunesRequested();
    r.tune_refusals = refusals;
    r.tune_problem = refusals ? "refused 21025.0 kHz (RPRT -1)" : "";
    mailbox.Publish(r);
  }
  void RigLost(const std::string& problem) {
    RigReport r;
    r.link = RigReport::Link::lost;
    r.problem = problem;
    r.tunes_done = mailbox.TunesRequested();
    mailbox.Publish(r);
  }
  // The tuning asked for last (0: none).
  std::uint64_t Tuned() {
    std::uint64_t hz = 0, number = 0;
    return mailbox.TakeTune(hz, number) ? hz : 0;
  }
  std::string Place() const { return Row(25, 62, 80); }
  void BlankBottom() {
    for (int col = 1; col <= 61; ++col) screen.At(col, 25).ch = ' ';
  }
  std::string Bottom() const { return Row(25, 1, 61); }
  std::string EntryBand() const { return LogLine(state.entry.entry_row).substr(28, 3); }
  // The statistics panel highlights the current band's row.
  bool Highlighted(int band) const { return screen.At(63, band + 6).attr == (0x3F ^ 0x50); }
  std::uint64_t refusals = 0;
};

TEST_F(RigRun, TheBandFollowsTheRigOnANewContact) {
  RigOn(7'012'500);
  Run();
  EXPECT_EQ(state.log.current_band, 3);
  EXPECT_EQ(EntryBand(), "40 ");
  EXPECT_TRUE(Highlighted(3));
  EXPECT_FALSE(Highlighted(4));
  EXPECT_EQ(Place(), "     7012.5 kHz    ");
  EXPECT_EQ(screen.At(62, 25).attr, 0x30);
  // What was typed stays; the contact is checked and logged on the new band.
  keys.Type("DL1AB");
  Later(
      [this] {
        RigOn(21'030'000);
        keys.Add(key_end);
      },
      "");
  Later([this] { EXPECT_EQ(EntryBand(), "15 "); }, " 5\r");
  Run();
  EXPECT_EQ(Contact(1).call, "DL1AB");
  EXPECT_EQ(Contact(1).band, "15 ");
  EXPECT_EQ(state.frequencies.At(1), 21'030'000u);
  // Outside the six bands the band stays as it was.
  RigOn(145'000'000);
  Run();
  EXPECT_EQ(state.log.current_band, 5);
  EXPECT_EQ(Place(), "   145000.0 kHz    ");
}

TEST_F(RigRun, NeitherNumberFieldsNorLoggedContactsFollow) {
  Later([this] { RigOn(3'512'000); }, "x");  // the rig moves while RS is edited
  Later([this] { EXPECT_EQ(Place(), "     3512.0 kHz    "); }, "\r\r\r");
  Type("DL1AB\r");
  EXPECT_EQ(Contact(1).band, "20 ");
  EXPECT_EQ(state.frequencies.At(1), 0u);  // the rig was not on the contact's band
  EXPECT_EQ(state.log.current_band, 2);    // the next contact follows
  // Back on contact 1: the rig moving on changes nothing of it.
  keys.Add(key_up);
  Later([this] { RigOn(7'012'000); }, "x");
  Later([this] { EXPECT_EQ(Place(), "     7012.0 kHz    "); }, "");
  Run();
  EXPECT_EQ(state.log.current_qso, 1);
  EXPECT_EQ(Contact(1).band, "20 ");
  EXPECT_EQ(state.log.current_band, 2);
}

TEST_F(RigRun, TypedFrequencyTunesAndLogsNothing) {
  RigOn(14'025'000);
  Type("21030.5\r");
  EXPECT_EQ(Tuned(), 21'030'500u);
  EXPECT_EQ(Contact(1).call, "");
  EXPECT_EQ(LogLine(1).substr(13, 14), std::string(14, ' '));
  Type("3512\t");
  EXPECT_EQ(Tuned(), 3'512'000u);
  EXPECT_EQ(state.log.next_qso, 1);
  EXPECT_FALSE(std::filesystem::exists("TEST.LOG"));
  // A point only after digits; a frequency of no band is refused, not logged.
  Type("dl.1ab\r\t");
  EXPECT_EQ(Contact(1).call, "DL1AB");
  Press({AltKey('W')});
  Type("14400.5\r");
  EXPECT_EQ(Tuned(), 0u);
  EXPECT_EQ(Bottom(), "  rig: 14400.5 kHz is in none of the bands                   ");
  EXPECT_EQ(Contact(1).call, "");
  // Digits of no band are a call as before.
  Type("14400\r");
  EXPECT_EQ(Tuned(), 0u);
  EXPECT_EQ(Contact(1).call, "14400");
  EXPECT_EQ(screen.CursorColumn(), 1 + log_column::rst_sent);
}

TEST_F(RigRun, TuningWithoutALinkSaysSo) {
  RigLost("cannot connect (Connection refused)");
  Run();
  EXPECT_EQ(Place(), "    rig lost       ");
  EXPECT_EQ(Bottom(), "  rig: 127.0.0.1:4532: cannot connect (Connection refused)   ");
  Type("14025\r");
  EXPECT_EQ(Tuned(), 0u);
  EXPECT_EQ(Bottom(), "  rig: not connected, 14025.0 kHz not tuned                  ");
  EXPECT_EQ(state.log.next_qso, 1);
  // The band keys still change the band.
  Press({AltFKey(1)});
  EXPECT_EQ(state.log.current_band, 5);
}

TEST_F(RigRun, BandKeysTakeTheRigAlong) {
  RigOn(14'012'000);
  Run();
  Press({AltFKey(1)});  // 15 m, not used yet in this run
  EXPECT_EQ(Tuned(), 21'025'000u);
  EXPECT_EQ(state.log.current_band, 5);
  // Until the rig has answered the tuning, its old frequency does not pull the band back.
  RigReport before = mailbox.Latest();
  before.hz = 14'012'500;
  mailbox.Publish(before);
  Run();
  EXPECT_EQ(state.log.current_band, 5);
  RigOn(21'031'000);
  Press({AltFKey(2)});  // back to 20 m: where the rig was last there
  EXPECT_EQ(Tuned(), 14'012'500u);
  RigOn(14'012'500);
  Press({AltFKey(1)});
  EXPECT_EQ(Tuned(), 21'031'000u);
  // A refused tuning: the band goes back to where the rig stayed, and the operator is told.
  refusals = 1;
  RigOn(14'012'500);
  Run();
  EXPECT_EQ(state.log.current_band, 4);
  EXPECT_EQ(Bottom().substr(0, 57), "  rig: 127.0.0.1:4532: refused 21025.0 kHz (RPRT -1)     ");
  // A logged contact's band key changes only that contact, and tunes nothing.
  Type("DL1AB 1\r");
  Press({key_up, AltFKey(1)});
  EXPECT_EQ(Contact(1).band, "15 ");
  EXPECT_EQ(Tuned(), 0u);
}

TEST_F(RigRun, OneNoticePerLossAndTheLinkComesBack) {
  RigLost("gives no answer");
  Run();
  EXPECT_EQ(Bottom().substr(0, 40), "  rig: 127.0.0.1:4532: gives no answer  ");
  BlankBottom();
  RigLost("closed the connection");  // still lost: no second notice
  Run();
  EXPECT_EQ(Bottom(), std::string(61, ' '));
  EXPECT_EQ(Place(), "    rig lost       ");
  RigOn(7'005'000);
  Run();
  EXPECT_EQ(Place(), "     7005.0 kHz    ");
  EXPECT_EQ(state.log.current_band, 3);
  RigLost("closed the connection");
  Run();
  EXPECT_EQ(Bottom().substr(0, 46), "  rig: 127.0.0.1:4532: closed the connection  ");
}

TEST_F(RigRun, TheLossNoticeGoesWhenTheRigAnswersAgain) {
  CheckDupe(RulesFor(state), "", "", 1);  // the band labels, as start-up draws them
  const std::string labels = Bottom();
  ASSERT_EQ(labels.substr(0, 4), " 10 ");
  RigLost("closed the connection");
  Run();
  EXPECT_EQ(Bottom().substr(0, 46), "  rig: 127.0.0.1:4532: closed the connection  ");
  EXPECT_EQ(screen.At(3, 25).attr, 0x6F);
  RigOn(14'025'000);
  Run();
  EXPECT_EQ(Bottom(), labels) << "what the notice covered is back";
  EXPECT_EQ(screen.At(3, 25).attr, 0x1F);
  EXPECT_EQ(Place(), "    14025.0 kHz    ");

  // Drawn over since (the operator typed), the line stays as it is.
  RigLost("gives no answer");
  Run();
  BlankBottom();
  RigOn(14'025'000);
  Run();
  EXPECT_EQ(Bottom(), std::string(61, ' '));
  // A refused tuning is no loss: its notice stays while the rig answers.
  ++refusals;
  RigOn(14'025'000);
  Run();
  EXPECT_EQ(Bottom().substr(0, 30), "  rig: 127.0.0.1:4532: refused");
  RigOn(14'030'000);
  Run();
  EXPECT_EQ(Bottom().substr(0, 30), "  rig: 127.0.0.1:4532: refused");
}

TEST_F(RigRun, EachContactKeepsItsFrequency) {
  RigOn(14'025'000);
  Type("DL1AB 1\r");
  RigOn(7'012'500);
  Run();
  Type("OK1AB 2\r");
  RigLost("gives no answer");
  Run();
  Type("K1AB 3\r");
  // Each line names its contact: number, date, time and call.
  EXPECT_EQ(Get("TEST.FRQ"), "   1 050398 1200 DL1AB          00014025000\n"
                             "   2 050398 1200 OK1AB          00007012500\n"
                             "   3 050398 1200 K1AB           00000000000\n");
  EXPECT_EQ(Get("TEST.LOG").size(), 3 * qso_record_size);
  EXPECT_EQ(state.frequencies.At(2), 7'012'500u);
  // Contact 2 edited onto another band loses a frequency that band does not hold.
  Press({key_up, key_up, AltFKey(1)});
  Type("\r\r\r\r");
  EXPECT_EQ(Contact(2).band, "20 ");
  EXPECT_EQ(state.frequencies.At(2), 0u);
  EXPECT_EQ(Get("TEST.FRQ"), "   1 050398 1200 DL1AB          00014025000\n"
                             "   2 050398 1200 OK1AB          00000000000\n"
                             "   3 050398 1200 K1AB           00000000000\n");
}

TEST_F(RigRun, AnUnreadableSettingIsToldOnce) {
  state.rig = RigState{};
  ConfigureRig(state.rig, "my-radio");
  Run();
  EXPECT_EQ(Bottom(), "  rig: ZK_RIG=my-radio is not HOST:PORT or rigctld           ");
  EXPECT_EQ(Place(), "    rig lost       ");
  BlankBottom();
  Type("14025\r");
  EXPECT_EQ(Bottom(), "  rig: not connected, 14025.0 kHz not tuned                  ");
  EXPECT_EQ(state.log.next_qso, 1);
}

TEST(RigSetting, EmptyOrMissingIsNoRigControl) {
  RigState rig;
  ConfigureRig(rig, nullptr);
  EXPECT_FALSE(rig.on);
  ConfigureRig(rig, "");
  EXPECT_FALSE(rig.on);
  ConfigureRig(rig, "localhost:4533");
  EXPECT_TRUE(rig.on);
  EXPECT_EQ(rig.address_text, "localhost:4533");
  EXPECT_EQ(rig.setting_problem, "");
}

}  // namespace
}  // namespace zk
