// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/net/net_settings.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

TEST(NetSettings, OffWithoutZkNet) {
  for (const char* net : {static_cast<const char*>(nullptr), ""}) {
    const NetSettingsResult r = ReadNetSettings(net, "RUN1");
    EXPECT_FALSE(r.on);
    EXPECT_FALSE(r.settings);
    EXPECT_TRUE(r.problem.empty());
  }
}

TEST(NetSettings, TakesTheServerFormsTheClientTakes) {
  struct Case {
    const char* net;
    std::vector<std::string> servers;
    std::string shown;
    int replicas;
  };
  const Case cases[] = {
      {"nats://127.0.0.1:4222", {"nats://127.0.0.1:4222"}, "nats://127.0.0.1:4222", 1},
      {"nats://RUN1:s3cret@pi.local:4222", {"nats://RUN1:s3cret@pi.local:4222"}, "nats://pi.local:4222", 1},
      {"nats://T0KEN@hub", {"nats://T0KEN@hub"}, "nats://hub", 1},
      {"tls://[::1]:4443", {"tls://[::1]:4443"}, "tls://[::1]:4443", 1},
      {"nats://a:1, nats://b:2,nats://c:3,nats://d:4",
       {"nats://a:1", "nats://b:2", "nats://c:3", "nats://d:4"},
       "nats://a:1,nats://b:2,nats://c:3,nats://d:4",
       3},
  };
  for (const Case& c : cases) {
    const NetSettingsResult r = ReadNetSettings(c.net, "run1");
    ASSERT_TRUE(r.settings) << c.net << ": " << r.problem;
    EXPECT_EQ(r.settings->servers, c.servers) << c.net;
    EXPECT_EQ(r.settings->shown, c.shown) << c.net;
    EXPECT_EQ(r.settings->replicas, c.replicas) << c.net;
    EXPECT_EQ(r.settings->station, "RUN1");
  }
}

TEST(NetSettings, NamesTheVariableThatIsWrong) {
  struct Case {
    const char* net;
    const char* station;
    const char* variable;
  };
  const Case cases[] = {
      {"nats://hub:4222", nullptr, "ZK_STATION"},
      {"nats://hub:4222", "", "ZK_STATION"},
      {"nats://hub:4222", "RUN-1", "ZK_STATION"},
      {"nats://hub:4222", "STATION12", "ZK_STATION"},
      {"nats://hub:4222", "R\xC3\x9C", "ZK_STATION"},
      {"hub:4222", "RUN1", "ZK_NET"},
      {"http://hub:4222", "RUN1", "ZK_NET"},
      {"nats://hub:0", "RUN1", "ZK_NET"},
      {"nats://hub:99999", "RUN1", "ZK_NET"},
      {"nats://hub:4222/path", "RUN1", "ZK_NET"},
      {"nats://hub 4222", "RUN1", "ZK_NET"},
      {"nats://@hub", "RUN1", "ZK_NET"},
      {"nats://hub:4222,", "RUN1", "ZK_NET"},
      {"nats://hub\n:4222", "RUN1", "ZK_NET"},
  };
  for (const Case& c : cases) {
    const NetSettingsResult r = ReadNetSettings(c.net, c.station);
    EXPECT_TRUE(r.on);
    EXPECT_FALSE(r.settings) << c.net;
    EXPECT_EQ(r.problem.find(c.variable), 0u) << c.net << ": " << r.problem;
    EXPECT_EQ(r.problem.find('\n'), std::string::npos);
  }
  std::string many;
  for (std::size_t i = 0; i <= max_net_servers; ++i) many += (i ? "," : "") + std::string("nats://h") + std::to_string(i);
  EXPECT_FALSE(ReadNetSettings(many.c_str(), "RUN1").settings);
}

TEST(NetSettings, EveryContestHasABucketOfItsOwn) {
  EXPECT_EQ(BucketName("CQWW26"), "ZKV-CQWW26");
  EXPECT_EQ(BucketName("A_B"), "ZKV-A_5FB");
  EXPECT_EQ(BucketName("A-B.$"), "ZKV-A_2DB_2E_24");
  EXPECT_EQ(BucketName("\xE9T"), "ZKV-_E9T");
  EXPECT_NE(BucketName("A_5FB"), BucketName("A_B"));
}

}  // namespace
}  // namespace zk
