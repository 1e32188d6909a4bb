// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/net/own_outbox.h"

#include <gtest/gtest.h>

#include "tests/logger/net/net_fixture.h"

namespace zk {
namespace {

using testing::Contact;

// Sends everything waiting, the server taking each; what was sent.
std::vector<SharedContact> SendAll(OwnOutbox& box) {
  std::vector<SharedContact> sent;
  while (const auto next = box.Next()) {
    sent.push_back(*next);
    box.Sent(*next, true);
  }
  return sent;
}

TEST(OwnOutbox, SendsNothingUntilTheServersContactsHaveCome) {
  OwnOutbox box("RUN1");
  box.SetOwn(1, Contact(1, "DL1ABC"), 0);
  box.SetOwn(2, Contact(2, "OK1XYZ"), 0);
  EXPECT_EQ(box.Waiting(), 2);
  EXPECT_FALSE(box.Next());
  box.BeginSync();
  box.ServerHas({"RUN1", 1, 4, 0, Contact(1, "DL1ABC")});  // from an earlier run
  box.ServerHas({"RUN2", 2, 1, 0, Contact(2, "SP1AAA")});  // another computer's: no concern here
  box.EndSync();
  const auto sent = SendAll(box);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].number, 2);
  EXPECT_EQ(sent[0].version, 1u);
  EXPECT_EQ(box.Waiting(), 0);
}

TEST(OwnOutbox, EverySendOutranksWhatWentBefore) {
  OwnOutbox box("RUN1");
  box.BeginSync();
  box.EndSync();
  box.SetOwn(1, Contact(1, "DL1ABC"), 0);
  auto first = box.Next();
  ASSERT_TRUE(first);
  box.Sent(*first, false);  // no answer: it may or may not be on the server
  box.SetOwn(1, Contact(1, "DL1ABD"), 0);
  auto second = box.Next();
  ASSERT_TRUE(second);
  EXPECT_GT(second->version, first->version);
  EXPECT_EQ(second->record.call, "DL1ABD");
  box.Sent(*second, true);
  EXPECT_FALSE(box.Next());
  // The own echo of an older send changes nothing that is settled...
  box.ServerHas(*second);
  EXPECT_EQ(box.Waiting(), 0);
  // ...and a correction goes out once more, above both.
  QsoRecord cancelled = Contact(1, "DL1ABD");
  cancelled.qso_nr = cancelled_mark;
  box.SetOwn(1, cancelled, 0);
  EXPECT_EQ(box.Next()->version, 3u);
}

TEST(OwnOutbox, ARestartSendsWhatTheServerLacksAndNothingElse) {
  OwnOutbox box("RUN1");
  // The companion file knew 1..3 as sent; the log now also holds 4, and 2 was corrected.
  for (int n = 1; n <= 3; ++n) box.Known({"RUN1", n, 2, 0, Contact(n, "DL1ABC")});
  for (int n = 1; n <= 4; ++n) box.SetOwn(n, Contact(n, n == 2 ? "DL9ZZZ" : "DL1ABC"), 0);
  EXPECT_EQ(box.Waiting(), 2);  // offline, the guess from the file
  // The server lost contact 3 while this computer was away.
  box.BeginSync();
  for (int n : {1, 2}) box.ServerHas({"RUN1", n, 2, 0, Contact(n, "DL1ABC")});
  box.EndSync();
  std::vector<std::pair<int, std::uint32_t>> sent;
  for (const SharedContact& c : SendAll(box)) sent.emplace_back(c.number, c.version);
  EXPECT_EQ(sent, (std::vector<std::pair<int, std::uint32_t>>{{2, 3}, {3, 3}, {4, 1}}));
  // A later sync that delivers all of them wants nothing.
  box.BeginSync();
  for (int n = 1; n <= 4; ++n) box.ServerHas({"RUN1", n, n == 4 ? 1u : 3u, 0, Contact(n, n == 2 ? "DL9ZZZ" : "DL1ABC")});
  box.EndSync();
  EXPECT_EQ(box.Waiting(), 0);
}

}  // namespace
}  // namespace zk
