// SPDX-License-Identifier: GPL-3.0-or-later
// The foreground's side of the shared log, its mailbox filled as the threads would.
#include "logger/net/net_session.h"

#include <gtest/gtest.h>

#include "platform/linux/files.h"
#include "tests/logger/net/net_fixture.h"
#include "tests/support/scratch_folder.h"

namespace zk {
namespace {

using testing::Contact;

struct NetSession : ::testing::Test {
  testing::ScratchFolder folder;
  testing::ThrowOnFatal fatal;
  QsoLog log;
  ContactFrequencies frequencies;
  NetState net;

  NetSession() {
    InitLog(log, 100);
    ConfigureNet(net, ReadNetSettings("nats://RUN1:secret@hub:4222", "run1"));
  }
  void Open() { OpenNet(net, "TEST", "TEST.NET", log, frequencies); }
  void Arrive(const SharedContact& c) { net.mailbox->Arrived(NetEntry{NetRefusal::none, c, std::nullopt}); }
};

TEST_F(NetSession, OffWithoutZkNet) {
  NetState off;
  ConfigureNet(off, ReadNetSettings(nullptr, "RUN1"));
  OpenNet(off, "TEST", "TEST.NET", log, frequencies);
  EXPECT_FALSE(off.on);
  EXPECT_FALSE(off.mailbox);
  EXPECT_TRUE(TakeNetNews(off, 0).notices.empty());
  EXPECT_FALSE(FileExists("TEST.NET"));
}

TEST_F(NetSession, KeepsWhatArrivesAndStartsFromIt) {
  log.Slot(1) = Contact(1, "SP1AAA");
  log.next_qso = log.current_qso = 2;
  Open();
  EXPECT_EQ(net.mailbox->Latest().waiting, 1);  // nothing known of the server yet
  const SharedContact other{"RUN2", 4, 1, 7'012'000, Contact(4, "DL1ABC", "40 ")};
  const SharedContact own_echo{"RUN1", 1, 1, 0, Contact(1, "SP1AAA")};
  Arrive(other);
  Arrive(other);  // a replay changes nothing
  Arrive(own_echo);
  NetNews news = TakeNetNews(net, 1000);
  EXPECT_TRUE(news.contacts_changed);
  EXPECT_EQ(net.store.Size(), 2u);
  EXPECT_EQ(testing::ReadBytes("TEST.NET"), NetFileRecord(other, "TEST") + NetFileRecord(own_echo, "TEST"));
  EXPECT_FALSE(TakeNetNews(net, 1100).contacts_changed);
  const std::vector<StationContact> others = OtherContacts(net);
  ASSERT_EQ(others.size(), 1u);
  EXPECT_EQ(others[0].station, "RUN2");
  EXPECT_EQ(others[0].hz, 7'012'000u);

  // The next start knows them before any server answers, its own contact as sent.
  NetState again;
  ConfigureNet(again, ReadNetSettings("nats://hub:4222", "RUN1"));
  OpenNet(again, "TEST", "TEST.NET", log, frequencies);
  EXPECT_EQ(again.store.Size(), 2u);
  EXPECT_EQ(again.mailbox->Latest().waiting, 0);
}

TEST_F(NetSession, TellsALossOnceAndTheOtherComputers) {
  Open();
  auto set_link = [&](NetReport::Link link, std::string problem) {
    net.mailbox->Update([&](NetReport& r) {
      r.link = link;
      r.problem = std::move(problem);
      r.synced = true;
    });
  };
  set_link(NetReport::Link::offline, "no server answers");
  NetNews news = TakeNetNews(net, 0);
  ASSERT_EQ(news.notices.size(), 1u);
  EXPECT_EQ(news.notices[0], "net: no server answers, contacts wait: nats://hub:4222");  // no password shown
  EXPECT_EQ(NetIndicatorText(net.seen), "NET offline");
  net.mailbox->SetOwn(1, Contact(1, "DL1ABC"), 0);
  TakeNetNews(net, 0);
  EXPECT_EQ(NetIndicatorText(net.seen), "NET offline, 1 wait");
  set_link(NetReport::Link::offline, "refused: Authorization Violation");
  EXPECT_TRUE(TakeNetNews(net, 0).notices.empty());
  set_link(NetReport::Link::linked, "");
  news = TakeNetNews(net, 0);
  EXPECT_TRUE(news.linked_again);
  EXPECT_TRUE(news.notices.empty());

  net.presence_ms = 10000;
  net.mailbox->Arrived(NetEntry{NetRefusal::none, std::nullopt, StationPresence{"MULT", 3, 12, 1}});
  Arrive({"RUN2", 1, 1, 0, Contact(1, "DL1ABC")});
  Arrive({"RUN2", 2, 1, 0, Contact(2, "OK1AA")});
  TakeNetNews(net, 5000);
  net.mailbox->Arrived(NetEntry{NetRefusal::none, std::nullopt, StationPresence{"MULT", 3, 12, 1}});  // no news
  TakeNetNews(net, 38000);
  const std::vector<std::string> lines = NetListLines(net, 4, 7, 40000);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "COMPUTER BAND   QSO  HEARD    LINK");
  EXPECT_EQ(lines[1], "RUN1     20       7  now      linked");
  EXPECT_EQ(lines[2], "MULT     40       0  35 s     -");  // silent for more than three periods
  EXPECT_EQ(lines[3], "RUN2              2  -        -");  // never told of itself
}

}  // namespace
}  // namespace zk
