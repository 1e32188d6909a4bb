// SPDX-License-Identifier: GPL-3.0-or-later
// The link against real nats-server processes on loopback: one node, a node
// killed and started again, a three-node cluster losing a node.
#include "logger/net/net_link.h"

#include <gtest/gtest.h>

#include "tests/logger/net/link_fixture.h"
#include "tests/support/nats_servers.h"
#include "tests/support/tcp_relay.h"

namespace zk {
namespace {

using testing::Computer;
using testing::Contact;
using testing::WaitUntil;

const std::string bucket = BucketName("TEST");

// The contact keys of a station in the bucket, each with its version.
std::map<int, std::uint32_t> ServerVersions(const std::string& url, const std::string& station) {
  std::map<int, std::uint32_t> versions;
  for (const auto& [key, v] : testing::BucketValues(url, bucket)) {
    const NetEntry e = DecodeEntry(key, v.value, "TEST");
    if (e.contact && e.contact->station == station) versions[e.contact->number] = e.contact->version;
  }
  return versions;
}

TEST(NetLink, ComputersShareContactsCorrectionsAndCancels) {
  testing::NatsServers servers;
  Computer run1(servers.Urls(), "RUN1"), run2(servers.Urls(), "RUN2");
  for (int n = 1; n <= 3; ++n) run1.mailbox->SetOwn(n, Contact(n, "DL" + std::to_string(n) + "ABC"), 14025000);
  run1.mailbox->SetPresence(4, 3);
  ASSERT_TRUE(run2.Holds("RUN1", 3)) << run2.Report().problem;
  EXPECT_EQ(run2.seen["RUN1.2"].record.call, "DL2ABC");
  EXPECT_EQ(run2.seen["RUN1.2"].hz, 14025000u);

  QsoRecord corrected = Contact(2, "DL2ABD", "40 ");
  run1.mailbox->SetOwn(2, corrected, 0);
  QsoRecord cancelled = Contact(3, "DL3ABC");
  cancelled.qso_nr = cancelled_mark;
  cancelled.points = 0;
  run1.mailbox->SetOwn(3, cancelled, 0);
  ASSERT_TRUE(WaitUntil([&] {
    run2.Take();
    return run2.seen["RUN1.2"].version == 2 && run2.seen["RUN1.3"].version == 2;
  }));
  EXPECT_EQ(run2.seen["RUN1.2"].record, corrected);
  EXPECT_TRUE(run2.seen["RUN1.3"].record.Cancelled());
  ASSERT_TRUE(WaitUntil([&] {
    run2.Take();
    return run2.presences.count("RUN1") == 1;
  }));
  EXPECT_EQ(run2.presences["RUN1"].band, 4);
  EXPECT_EQ(run2.presences["RUN1"].contacts, 3);
  EXPECT_TRUE(WaitUntil([&] { return run1.Report().waiting == 0; }));
  EXPECT_EQ(run1.Report().link, NetReport::Link::linked);
  EXPECT_EQ(run1.Report().server, servers.Urls()[0]);
  EXPECT_EQ(ServerVersions(servers.Urls()[0], "RUN1"), (std::map<int, std::uint32_t>{{1, 1}, {2, 2}, {3, 2}}));
}

TEST(NetLink, AComputerOfflineForAHundredContactsSendsEachOnceWhenBack) {
  testing::NatsServers servers;
  testing::TcpRelay cable(servers.Node(0).Port());
  Computer run1(servers.Urls(), "RUN1"), run2({cable.Url()}, "RUN2");
  run1.mailbox->SetOwn(1, Contact(1, "DL1ABC"), 0);
  ASSERT_TRUE(run2.Holds("RUN1", 1));
  cable.Cut();
  ASSERT_TRUE(WaitUntil([&] { return run2.Report().link == NetReport::Link::offline; }));
  EXPECT_EQ(run2.Report().problem, "no server answers");
  for (int n = 1; n <= 100; ++n) run2.mailbox->SetOwn(n, Contact(n, "OK" + std::to_string(n) + "X"), 0);
  run1.mailbox->SetOwn(2, Contact(2, "DL2ABC"), 0);
  EXPECT_EQ(run2.Report().waiting, 100);
  cable.Restore();
  ASSERT_TRUE(run1.Holds("RUN2", 100)) << run2.Report().problem;
  ASSERT_TRUE(run2.Holds("RUN1", 2));
  EXPECT_TRUE(WaitUntil([&] { return run2.Report().waiting == 0; }));
  EXPECT_EQ(run1.taken - 2, 100);  // besides its own two, each contact came once
  const auto versions = ServerVersions(servers.Urls()[0], "RUN2");
  EXPECT_EQ(versions.size(), 100u);
  for (const auto& [n, v] : versions) EXPECT_EQ(v, 1u) << n;
}

TEST(NetLink, TheServerKilledAndStartedAgainLosesNothing) {
  testing::NatsServers servers;
  Computer run1(servers.Urls(), "RUN1"), run2(servers.Urls(), "RUN2");
  for (int n = 1; n <= 10; ++n) run1.mailbox->SetOwn(n, Contact(n, "DL1ABC"), 0);
  ASSERT_TRUE(run2.Holds("RUN1", 10));
  servers.Node(0).Kill();
  ASSERT_TRUE(WaitUntil([&] { return run1.Report().link == NetReport::Link::offline; }));
  for (int n = 11; n <= 30; ++n) run1.mailbox->SetOwn(n, Contact(n, "DL1ABC"), 0);
  for (int n = 1; n <= 5; ++n) run2.mailbox->SetOwn(n, Contact(n, "OK1XYZ"), 0);
  EXPECT_EQ(run1.Report().waiting, 20);
  servers.Restart(0);
  ASSERT_TRUE(run2.Holds("RUN1", 30)) << run2.Report().problem;
  ASSERT_TRUE(run1.Holds("RUN2", 5)) << run1.Report().problem;
  EXPECT_TRUE(WaitUntil([&] { return run1.Report().waiting == 0 && run2.Report().waiting == 0; }));
  EXPECT_EQ(ServerVersions(servers.Urls()[0], "RUN1").size(), 30u);
}

TEST(NetLink, ALateJoinerGetsEveryContactAndARestartSendsOnlyWhatIsNew) {
  testing::NatsServers servers;
  std::vector<SharedContact> acknowledged;
  {
    Computer run1(servers.Urls(), "RUN1");
    for (int n = 1; n <= 50; ++n) run1.mailbox->SetOwn(n, Contact(n, "DL1ABC"), 0);
    ASSERT_TRUE(run1.Holds("RUN1", 50));
    for (const auto& [key, c] : run1.seen) acknowledged.push_back(c);
  }
  Computer late(servers.Urls(), "MULT");
  ASSERT_TRUE(late.Holds("RUN1", 50));
  EXPECT_TRUE(late.Report().synced);
  const auto before = testing::BucketValues(servers.Urls()[0], bucket);

  // RUN1 again, knowing its own acknowledged contacts from its companion file;
  // meanwhile contact 7 was corrected and 51 logged.
  auto mailbox = std::make_shared<NetMailbox>("RUN1");
  for (const SharedContact& c : acknowledged) mailbox->Known(c);
  for (int n = 1; n <= 51; ++n) mailbox->SetOwn(n, Contact(n, n == 7 ? "DL7ZZZ" : "DL1ABC"), 0);
  EXPECT_EQ(mailbox->Latest().waiting, 2);
  NetLink again(testing::Settings(servers.Urls(), "RUN1"), "TEST", mailbox, testing::FastTiming());
  ASSERT_TRUE(late.Holds("RUN1", 51));
  ASSERT_TRUE(WaitUntil([&] { return mailbox->Latest().waiting == 0 && mailbox->Latest().synced; }));
  const auto after = testing::BucketValues(servers.Urls()[0], bucket);
  for (int n = 1; n <= 50; ++n) {
    const std::string key = ContactKey("RUN1", n);
    if (n == 7) {
      EXPECT_NE(after.at(key).revision, before.at(key).revision);
    } else {
      EXPECT_EQ(after.at(key).revision, before.at(key).revision) << key << " was sent again";
    }
  }
  EXPECT_TRUE(WaitUntil([&] {
    late.Take();
    return late.seen["RUN1.7"].record.call == "DL7ZZZ";
  }));
}

TEST(NetLink, WhatIsNoContactIsCountedAndNeverHandedOn) {
  testing::NatsServers servers;
  Computer run1(servers.Urls(), "RUN1");
  run1.mailbox->SetOwn(1, Contact(1, "DL1ABC"), 0);
  ASSERT_TRUE(run1.Holds("RUN1", 1));
  natsConnection* nc = nullptr;
  jsCtx* js = nullptr;
  kvStore* kv = nullptr;
  ASSERT_EQ(natsConnection_ConnectTo(&nc, servers.Urls()[0].c_str()), NATS_OK);
  ASSERT_EQ(natsConnection_JetStream(&js, nc, nullptr), NATS_OK);
  ASSERT_EQ(js_KeyValue(&kv, js, bucket.c_str()), NATS_OK);
  const std::string other_contest = EncodeContact({"RUN2", 1, 1, 0, Contact(1, "OK1XYZ")}, "OTHER");
  EXPECT_EQ(kvStore_PutString(nullptr, kv, "RUN2.1", "\x1b[2J hello"), NATS_OK);
  EXPECT_EQ(kvStore_Put(nullptr, kv, "RUN2.2", other_contest.data(), static_cast<int>(other_contest.size())), NATS_OK);
  // Bigger than any contact: the bucket itself takes no such value.
  const std::string big(500, 'x');
  EXPECT_NE(kvStore_Put(nullptr, kv, "RUN2.3", big.data(), static_cast<int>(big.size())), NATS_OK);
  EXPECT_TRUE(WaitUntil([&] { return run1.Report().refused == 2; }));
  run1.Take();
  EXPECT_EQ(run1.seen.size(), 1u);
  EXPECT_EQ(run1.Report().last_refusal, NetRefusal::contest);
  kvStore_Destroy(kv);
  jsCtx_Destroy(js);
  natsConnection_Destroy(nc);
}

TEST(NetLink, AThreeNodeClusterLosingANodeLosesNothingAndDoublesNothing) {
  // A node's death costs a new leader for the bucket and, for a computer
  // whose watcher lived there, missed heartbeats and a fresh watch: seconds,
  // more on a loaded machine.
  constexpr int wait_ms = 60000;
  auto state = [](Computer& c) {
    const NetReport r = c.Report();
    return "problem '" + r.problem + "', waiting " + std::to_string(r.waiting) + ", holding " +
           std::to_string(c.seen.size());
  };
  testing::NatsServers servers(3);
  Computer run1(servers.Urls(), "RUN1"), run2(servers.Urls(), "RUN2");
  for (int n = 1; n <= 20; ++n) {
    run1.mailbox->SetOwn(n, Contact(n, "DL1ABC"), 0);
    run2.mailbox->SetOwn(n, Contact(n, "OK1XYZ"), 0);
  }
  ASSERT_TRUE(run1.Holds("RUN2", 20, wait_ms)) << state(run1);
  ASSERT_TRUE(run2.Holds("RUN1", 20, wait_ms)) << state(run2);
  servers.Node(0).Kill();
  for (int n = 21; n <= 40; ++n) {
    run1.mailbox->SetOwn(n, Contact(n, "DL1ABC"), 0);
    run2.mailbox->SetOwn(n, Contact(n, "OK1XYZ"), 0);
  }
  ASSERT_TRUE(run1.Holds("RUN2", 40, wait_ms)) << state(run1);
  ASSERT_TRUE(run2.Holds("RUN1", 40, wait_ms)) << state(run2);
  EXPECT_TRUE(WaitUntil([&] { return run1.Report().waiting == 0 && run2.Report().waiting == 0; }));
  for (const char* station : {"RUN1", "RUN2"}) {
    const auto versions = ServerVersions(servers.Urls()[1], station);
    EXPECT_EQ(versions.size(), 40u) << station;
  }
  // The node back: it catches up, and a joiner reading only from it gets all.
  servers.Restart(0);
  Computer late({servers.Urls()[0]}, "MULT");
  EXPECT_TRUE(late.Holds("RUN1", 40, wait_ms)) << state(late);
  EXPECT_TRUE(late.Holds("RUN2", 40, wait_ms)) << state(late);
}

TEST(NetLink, StopsAtOnceWhateverTheServerDoes) {
  const std::string nowhere = "nats://127.0.0.1:" + std::to_string(testing::FreeLoopbackPort());
  Computer lone({nowhere}, "RUN1");
  ASSERT_TRUE(WaitUntil([&] { return lone.Report().link == NetReport::Link::offline; }));
  const auto start = std::chrono::steady_clock::now();
  lone.link->Stop();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(700));
}

}  // namespace
}  // namespace zk
