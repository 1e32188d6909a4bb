// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/contest/net_screen.h"

#include <gtest/gtest.h>

#include "logger/contest/rules_context.h"
#include "logger/contest/statistics_panel.h"
#include "logger/net/net_file.h"
#include "tests/logger/contest/logger_run_fixture.h"
#include "tests/logger/net/net_fixture.h"

namespace zk {
namespace {

// The entry loop with the shared log on and no threads: NAME.NET holds what
// came before, and the test fills the mailbox as the link would.
// Another computer's contact on the day of the fixture's clock, a minute before it.
QsoRecord Theirs(int n, std::string_view call, std::string_view band, std::string_view country) {
  QsoRecord r = testing::Contact(n, call, band, "1159");
  r.qso_date = "050398";
  r.mult = country;
  return r;
}

struct NetRun : test::LoggerRun {
  const SharedContact dl{"RUN2", 1, 1, 0, Theirs(1, "DL1ABC", "20 ", "DL   ")};
  const SharedContact ok{"RUN2", 2, 1, 0, Theirs(2, "OK1AA", "40 ", "OK   ")};

  NetRun() {
    ConfigureNet(state.net, ReadNetSettings("nats://hub:4222", "RUN1"));
    Put("TEST.NET", NetFileRecord(dl, "TEST") + NetFileRecord(ok, "TEST"));
    OpenSharedLog(state);
    ShowStatistics(RulesFor(state));
  }
  NetMailbox& Mailbox() { return *state.net.mailbox; }
  void Linked() {
    Mailbox().Update([](NetReport& r) {
      r.link = NetReport::Link::linked;
      r.synced = true;
    });
  }
  // The log frame's bottom line from column 30: the indicator right-aligned before the corner.
  std::string Indicator() const { return Row(19, 30, 61); }
  static std::string FrameWith(std::string_view text) {
    return std::string(32 - 2 - text.size(), '\xCD') + std::string(text) + "\xCD\xBC";
  }
  std::string Panel(int band) const { return Row(band + 6, 63, 79); }
  std::string WorkedRow(int band) const { return Row(19 + band, 1, 61); }
};

TEST_F(NetRun, TheOtherComputersContactsCountFromTheStart) {
  EXPECT_EQ(Indicator(), FrameWith(" NET linking "));
  Later([this] { EXPECT_EQ(Panel(4), "20    1   1     3"); }, "dl1abc ");
  Later(
      [this] {
        // A duplicate of RUN2's: the panel's line names it, in light red, and the entry line is marked.
        EXPECT_EQ(WorkedRow(4).substr(0, 30), " 20  RUN2  05.03.98 1159 DL1AB");
        EXPECT_EQ(screen.At(6, 23).attr, 0x1C);
        EXPECT_EQ(LogLine(1).substr(13, 12), "DL1ABC \xDB\xDB\xDB\xDB\xDB");
        Linked();
      },
      "5\r");
  Run();
  EXPECT_EQ(Contact(1).points, 0);
  EXPECT_EQ(Mailbox().Latest().waiting, 1);  // handed on as it was written
  EXPECT_EQ(Panel(4), "20    2   1     3");
  EXPECT_EQ(Panel(3), "40    1   1     3");
  EXPECT_EQ(Indicator(), FrameWith(" NET linked, 1 wait "));
}

TEST_F(NetRun, NewsComesInWhileTheEntryLineWaits) {
  Later(
      [this] {
        Mailbox().Arrived(NetEntry{NetRefusal::none, SharedContact{"MULT", 1, 1, 0, Theirs(1, "K1AB", "20 ", "K    ")},
                                   std::nullopt});
        Mailbox().Update([](NetReport& r) {
          r.link = NetReport::Link::offline;
          r.problem = "no server answers";
        });
      },
      "k");
  Later(
      [this] {
        EXPECT_EQ(Panel(4), "20    2   2     6");
        EXPECT_EQ(Row(25, 1, 61).substr(0, 50), "  net: no server answers, contacts wait: nats://hu");
        EXPECT_EQ(Indicator(), FrameWith(" NET offline "));
        EXPECT_EQ(screen.At(48, 19).attr, 0x0C);
      },
      "1");
  // Another computer's call completes the typed text.
  Later([this] { EXPECT_EQ(Row(20, 3, 6), "K1AB"); }, "aa\r");
  // K is held on 20 m by MULT: no new multiplier for the station.
  Later([this] { EXPECT_EQ(Row(20, 1, 61).find("new multipl."), std::string::npos); }, "\x1b\t");
  Run();
  EXPECT_EQ(Get("TEST.NET").size(), 3 * net_file_record_size);
}

TEST_F(NetRun, TheNetCommandListsTheComputers) {
  Linked();
  Mailbox().Arrived(NetEntry{NetRefusal::none, std::nullopt, StationPresence{"RUN2", 3, 2, 7}});
  Later(
      [this] {
        EXPECT_EQ(Row(4, 10, 45), "COMPUTER BAND   QSO  HEARD    LINK  ");
        EXPECT_EQ(Row(5, 10, 45), "RUN1     20       0  now      linked");
        EXPECT_EQ(Row(6, 10, 45), "RUN2     40       2  0 s      linked");
      },
      "x");
  Type("net\r");
  EXPECT_EQ(Row(4, 10, 45).find("COMPUTER"), std::string::npos);  // closed by the key
  EXPECT_EQ(Contact(1).call, "");                                   // NET is a command, not a call
}

}  // namespace
}  // namespace zk
