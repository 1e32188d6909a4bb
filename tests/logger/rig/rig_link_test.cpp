// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/rig/rig_link.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <thread>
#include <vector>

namespace zk {
namespace {

// A server that answers each line sent with the next scripted line; a step
// of the script may instead fail the connection with a reason.
struct Script {
  bool refuse_connect = false;
  std::deque<std::string> answers;  // "!reason": that read fails
  std::vector<std::string> sent;
};

class ScriptedConnection : public LineConnection {
 public:
  explicit ScriptedConnection(Script& script) : script_(script) {}
  bool Connect(const std::string&, int, int) override {
    if (!script_.refuse_connect) return true;
    problem_ = "cannot connect (Connection refused)";
    return false;
  }
  bool SendLine(std::string_view line, int) override {
    script_.sent.emplace_back(line);
    return true;
  }
  bool ReadLine(std::string& line, int) override {
    if (script_.answers.empty()) {
      problem_ = "gives no answer";
      return false;
    }
    line = script_.answers.front();
    script_.answers.pop_front();
    if (!line.empty() && line[0] == '!') {
      problem_ = line.substr(1);
      return false;
    }
    return true;
  }
  void Interrupt() override {}

 private:
  Script& script_;
};

const RigAddress address{"127.0.0.1", 4532};

TEST(RigProtocol, AsksForTheVfoModeAndFollowsIt) {
  for (const bool vfo : {false, true}) {
    Script script;
    script.answers = {vfo ? "1" : "0", "14025000", "RPRT 0"};
    ScriptedConnection connection(script);
    RigProtocol protocol(connection, 1000);
    ASSERT_TRUE(protocol.Open(address, 1000));
    std::uint64_t hz = 0;
    ASSERT_TRUE(protocol.ReadFrequency(hz));
    EXPECT_EQ(hz, 14025000u);
    bool refused = true;
    ASSERT_TRUE(protocol.SetFrequency(7012500, refused));
    EXPECT_FALSE(refused);
    const std::vector<std::string> want =
        vfo ? std::vector<std::string>{"\\chk_vfo", "f currVFO", "F currVFO 7012500"}
            : std::vector<std::string>{"\\chk_vfo", "f", "F 7012500"};
    EXPECT_EQ(script.sent, want);
  }
}

TEST(RigProtocol, FailuresSayWhy) {
  struct Case {
    const char* name;
    std::deque<std::string> answers;
    const char* problem;
  } cases[] = {
      {"garbage to the vfo question", {"hello"}, "answers garbage to \\chk_vfo: \"hello\""},
      {"frequency refused", {"0", "RPRT -11"}, "refuses to tell the frequency (RPRT -11)"},
      {"frequency garbage", {"0", "14.0MHz\x01"}, "answers garbage to f: \"14.0MHz?\""},
      {"long garbage cut", {"0", "abcdefghijklmnopqrstuvwxyz"}, "answers garbage to f: \"abcdefghijklmnop...\""},
      {"gone", {"0", "!closed the connection"}, "closed the connection"},
  };
  for (Case& c : cases) {
    Script script;
    script.answers = c.answers;
    ScriptedConnection connection(script);
    RigProtocol protocol(connection, 1000);
    std::uint64_t hz = 0;
    EXPECT_FALSE(protocol.Open(address, 1000) && protocol.ReadFrequency(hz)) << c.name;
    EXPECT_EQ(protocol.Problem(), c.problem) << c.name;
  }
  // A refused tuning keeps the link; garbage to it does not.
  Script script;
  script.answers = {"0", "RPRT -1", "OK"};
  ScriptedConnection connection(script);
  RigProtocol protocol(connection, 1000);
  ASSERT_TRUE(protocol.Open(address, 1000));
  bool refused = false;
  EXPECT_TRUE(protocol.SetFrequency(14025000, refused));
  EXPECT_TRUE(refused);
  EXPECT_EQ(protocol.Problem(), "refused 14025.0 kHz (RPRT -1)");
  EXPECT_FALSE(protocol.SetFrequency(14025000, refused));
  EXPECT_EQ(protocol.Problem(), "answers garbage to F: \"OK\"");
}

struct PollerTest : ::testing::Test {
  Script script;
  int made = 0;
  RigMailbox mailbox;
  int changes = 0;
  RigPoller poller{address,
                   [this] {
                     ++made;
                     return std::make_unique<ScriptedConnection>(script);
                   },
                   mailbox};
  PollerTest() {
    mailbox.on_change = [this] { ++changes; };
  }
};

TEST_F(PollerTest, ReadsAndRetriesEveryFewSeconds) {
  script.refuse_connect = true;
  EXPECT_EQ(poller.Step(0), 3000);
  RigReport r = mailbox.Latest();
  EXPECT_EQ(r.link, RigReport::Link::lost);
  EXPECT_EQ(r.problem, "cannot connect (Connection refused)");
  EXPECT_EQ(changes, 1);
  // Not before the retry is due.
  EXPECT_EQ(poller.Step(1000), 2000);
  EXPECT_EQ(made, 1);
  script.refuse_connect = false;
  script.answers = {"0", "14025000", "14025000", "7012500"};
  EXPECT_EQ(poller.Step(3000), 200);
  r = mailbox.Latest();
  EXPECT_EQ(r.link, RigReport::Link::connected);
  EXPECT_EQ(r.hz, 14025000u);
  EXPECT_EQ(r.problem, "");
  // The same reading again is no change; a new one is.
  const std::uint64_t sequence = r.sequence;
  poller.Step(3200);
  EXPECT_EQ(mailbox.Latest().sequence, sequence);
  EXPECT_EQ(changes, 2);
  poller.Step(3400);
  EXPECT_EQ(mailbox.Latest().hz, 7012500u);
  EXPECT_EQ(changes, 3);
  // A server that stops answering loses the link; it is tried again later.
  EXPECT_EQ(poller.Step(3600), 3000);
  EXPECT_EQ(mailbox.Latest().link, RigReport::Link::lost);
  EXPECT_EQ(mailbox.Latest().problem, "gives no answer");
  EXPECT_EQ(mailbox.Latest().hz, 0u);
  EXPECT_EQ(made, 2);
}

TEST_F(PollerTest, TunesBeforeItReads) {
  script.answers = {"0", "14025000"};
  poller.Step(0);
  const std::uint64_t number = mailbox.RequestTune(21025000);
  script.answers = {"RPRT 0", "21025000"};
  poller.Step(200);
  EXPECT_EQ(script.sent.back(), "f");
  EXPECT_EQ(script.sent[script.sent.size() - 2], "F 21025000");
  RigReport r = mailbox.Latest();
  EXPECT_EQ(r.hz, 21025000u);
  EXPECT_EQ(r.tunes_done, number);
  // Only the newest of two requests is made; a refusal is counted, the link stays.
  mailbox.RequestTune(7000000);
  const std::uint64_t last = mailbox.RequestTune(7025000);
  script.answers = {"RPRT -1", "21025000"};
  poller.Step(400);
  r = mailbox.Latest();
  EXPECT_EQ(script.sent[script.sent.size() - 2], "F 7025000");
  EXPECT_EQ(r.link, RigReport::Link::connected);
  EXPECT_EQ(r.tunes_done, last);
  EXPECT_EQ(r.tune_refusals, 1u);
  EXPECT_EQ(r.tune_problem, "refused 7025.0 kHz (RPRT -1)");
}

TEST_F(PollerTest, ATuneAskedForWhileLostIsDropped) {
  script.refuse_connect = true;
  poller.Step(0);
  const std::uint64_t number = mailbox.RequestTune(14025000);
  script.refuse_connect = false;
  script.answers = {"0", "7012500"};
  poller.Step(3000);
  EXPECT_EQ(script.sent, (std::vector<std::string>{"\\chk_vfo", "f"}));
  EXPECT_EQ(mailbox.Latest().tunes_done, number);
}

TEST(RigLink, ThreadPublishesAndStopsPromptly) {
  Script script;
  script.answers = {"0"};
  for (int i = 0; i < 1000; ++i) script.answers.push_back("3512000");
  auto mailbox = std::make_shared<RigMailbox>();
  std::atomic<int> wakes{0};
  mailbox->on_change = [&wakes] { ++wakes; };
  const auto start = std::chrono::steady_clock::now();
  {
    RigLink link(address, [&script] { return std::make_unique<ScriptedConnection>(script); }, mailbox);
    while (mailbox->Latest().link != RigReport::Link::connected &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(mailbox->Latest().hz, 3512000u);
  EXPECT_EQ(wakes, 1);
  EXPECT_TRUE(mailbox->Stopped());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

}  // namespace
}  // namespace zk
