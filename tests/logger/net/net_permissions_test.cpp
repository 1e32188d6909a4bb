// SPDX-License-Identifier: GPL-3.0-or-later
// The example server configuration as it ships: each computer may write only
// its own keys; reading is everyone's.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <thread>

#include "tests/logger/net/link_fixture.h"
#include "tests/support/nats_servers.h"

namespace zk {
namespace {

using testing::Computer;
using testing::Contact;
using testing::WaitUntil;

// The users and their permissions, from the shipped file.
std::string ExampleAccounts() {
  std::ifstream in(std::string(EXAMPLE_DIR) + "/zkv-net.conf");
  const std::string text(std::istreambuf_iterator<char>(in), {});
  const std::size_t accounts = text.find("\naccounts {");
  return accounts == std::string::npos ? "" : text.substr(accounts);
}

std::string WithUser(const std::string& url, const std::string& user, const std::string& password) {
  return "nats://" + user + ":" + password + "@" + url.substr(std::string("nats://").size());
}

TEST(NetPermissions, NoComputerCanOverwriteAnothersContact) {
  const std::string accounts = ExampleAccounts();
  ASSERT_FALSE(accounts.empty());
  testing::NatsServers servers(1, accounts, {"ZKV_PASS_RUN1=pw-run1", "ZKV_PASS_RUN2=pw-run2", "ZKV_PASS_MULT=pw-mult"});
  const std::string url = servers.Urls()[0];
  const std::string as_run1 = WithUser(url, "RUN1", "pw-run1"), as_run2 = WithUser(url, "RUN2", "pw-run2");
  Computer run1({as_run1}, "RUN1"), run2({as_run2}, "RUN2");
  run1.mailbox->SetOwn(1, Contact(1, "DL1ABC"), 0);
  run2.mailbox->SetOwn(1, Contact(1, "OK1XYZ"), 0);
  ASSERT_TRUE(run1.Holds("RUN2", 1)) << run1.Report().problem;
  ASSERT_TRUE(run2.Holds("RUN1", 1)) << run2.Report().problem;
  const std::string bucket = BucketName("TEST");
  const auto before = testing::BucketValues(as_run1, bucket);
  ASSERT_EQ(before.count("RUN2.1"), 1u);

  // RUN1's password with RUN2's name: what it sends is refused and stays waiting.
  Computer impostor({as_run1}, "RUN2");
  impostor.mailbox->SetOwn(1, Contact(1, "XX1XXX"), 0);
  EXPECT_TRUE(WaitUntil([&] { return impostor.Report().problem.find("Permissions Violation") != std::string::npos; }))
      << impostor.Report().problem;
  EXPECT_EQ(impostor.Report().waiting, 1);
  impostor.link->Stop();

  // RUN1 going round the logger: a put, a delete, a purge of RUN2's key, a
  // purge of the stream, and a roll-up through its own key that would wipe
  // every other key.
  natsConnection* nc = nullptr;
  jsCtx* js = nullptr;
  kvStore* kv = nullptr;
  jsOptions jo;
  jsOptions_Init(&jo);
  jo.Wait = 1000;
  ASSERT_EQ(natsConnection_ConnectTo(&nc, as_run1.c_str()), NATS_OK);
  ASSERT_EQ(natsConnection_JetStream(&js, nc, &jo), NATS_OK);
  ASSERT_EQ(js_KeyValue(&kv, js, bucket.c_str()), NATS_OK);
  const std::string forged = EncodeContact({"RUN2", 1, 99, 0, Contact(1, "XX1XXX")}, "TEST");
  EXPECT_NE(kvStore_Put(nullptr, kv, "RUN2.1", forged.data(), static_cast<int>(forged.size())), NATS_OK);
  EXPECT_NE(kvStore_Delete(kv, "RUN2.1"), NATS_OK);
  EXPECT_NE(kvStore_Purge(kv, "RUN2.1", nullptr), NATS_OK);
  EXPECT_NE(js_PurgeStream(js, ("KV_" + bucket).c_str(), nullptr, nullptr), NATS_OK);
  natsMsg* rollup = nullptr;
  const std::string own = EncodeContact({"RUN1", 9, 1, 0, Contact(9, "DL9ABC")}, "TEST");
  const std::string subject = "$KV." + bucket + ".RUN1.9";
  ASSERT_EQ(natsMsg_Create(&rollup, subject.c_str(), nullptr, own.data(), static_cast<int>(own.size())), NATS_OK);
  natsMsgHeader_Set(rollup, "Nats-Rollup", "all");
  jsPubAck* ack = nullptr;
  EXPECT_NE(js_PublishMsg(&ack, js, rollup, nullptr, nullptr), NATS_OK);
  jsPubAck_Destroy(ack);
  natsMsg_Destroy(rollup);
  kvStore_Destroy(kv);
  jsCtx_Destroy(js);
  natsConnection_Destroy(nc);

  const auto after = testing::BucketValues(as_run1, bucket);
  ASSERT_EQ(after.count("RUN2.1"), 1u);
  EXPECT_EQ(after.at("RUN2.1").revision, before.at("RUN2.1").revision);
  EXPECT_EQ(after.at("RUN2.1").value, before.at("RUN2.1").value);
  EXPECT_EQ(after.count("RUN1.1"), 1u);
  run1.Take();
  EXPECT_EQ(run1.seen["RUN2.1"].record.call, "OK1XYZ");
}

TEST(NetPermissions, AWrongPasswordLeavesTheComputerOffline) {
  testing::NatsServers servers(1, ExampleAccounts(),
                               {"ZKV_PASS_RUN1=pw-run1", "ZKV_PASS_RUN2=pw-run2", "ZKV_PASS_MULT=pw-mult"});
  Computer run1({WithUser(servers.Urls()[0], "RUN1", "wrong")}, "RUN1");
  run1.mailbox->SetOwn(1, Contact(1, "DL1ABC"), 0);
  EXPECT_TRUE(WaitUntil([&] { return run1.Report().problem == "refused: Authorization Violation"; }))
      << run1.Report().problem;
  EXPECT_EQ(run1.Report().link, NetReport::Link::offline);
  EXPECT_EQ(run1.Report().waiting, 1);
  EXPECT_EQ(run1.Report().problem.find("wrong"), std::string::npos);  // no password on any screen
  // The client's tries go on; the refusal stays told between them.
  for (int i = 0; i < 50; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(run1.Report().problem, "refused: Authorization Violation") << "sample " << i;
  }
}

}  // namespace
}  // namespace zk
