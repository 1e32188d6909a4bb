// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/keyer/text_keying.h"

#include <gtest/gtest.h>

#include <string>

#include "logger/keyer/cw_engine.h"
#include "logger/keyer/keying_drivers.h"
#include "logger/keyer/tick_handlers.h"

namespace zk {
namespace {

// A keyer on a Winkeyer port; the operations it gives are written as text:
// characters as they are, "<s22>" a speed, "<b32>" a buffered speed, "<->"
// its cancel, "<clear>".
struct TextKeyer {
  TextKeyer() {
    k.settings.speed = 22;
    k.settings.acceleration = 10;
    k.driver = &winkeyer_driver;
    StartTextKeying(k);
  }
  // Runs n sending steps and takes what they gave.
  std::string Steps(int n) {
    for (int i = 0; i < n; ++i) SendStep(k);
    return Taken();
  }
  std::string Taken() {
    std::array<TextKeyerOp, TextKeying::max_ops> ops;
    const std::size_t count = TakeTextOps(k, ops);
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
      const TextKeyerOp& op = ops[i];
      switch (op.kind) {
        case TextKeyerOp::Kind::text: out += static_cast<char>(op.value); break;
        case TextKeyerOp::Kind::speed: out += "<s" + std::to_string(op.value) + ">"; break;
        case TextKeyerOp::Kind::buffered_speed: out += "<b" + std::to_string(op.value) + ">"; break;
        case TextKeyerOp::Kind::cancel_buffered_speed: out += "<->"; break;
        case TextKeyerOp::Kind::clear: out += "<clear>"; break;
      }
    }
    return out;
  }
  void Echo(std::string_view echoed) { TextKeyerNews(k, echoed, false, false, false); }
  Keyer k;
};

TEST(TextKeying, MessagesGoOverAsTextOneCharacterAStepWithTheMarksAsSpeeds) {
  TextKeyer t;
  t.k.entry_contact.call = "Q1ABC";
  AppendToQueue(t.k, "tu +%1- 5nn=,x");  // ',' and 'x' are no Morse of the engine
  EXPECT_EQ(t.Steps(1), "<s22>T");           // the speed first, then one character
  EXPECT_EQ(t.Steps(30), "U <b32>Q1ABC<-> 5NN,");
  EXPECT_EQ(t.k.cw_queue.str(), "tu +Q1ABC- 5nn=,x");  // nothing is gone before it is keyed
  EXPECT_EQ(t.k.speaker.Divisor(), 0);  // the Winkeyer has its own sidetone
}

TEST(TextKeying, NoMoreThanTheLeadAndNothingWhileFullOrOnThePaddle) {
  TextKeyer t;
  AppendToQueue(t.k, std::string(40, 'E'));
  EXPECT_EQ(t.Steps(40), "<s22>" + std::string(TextKeying::lead, 'E'));
  t.Echo("EE");
  EXPECT_EQ(t.Steps(5), "EE");
  TextKeyerNews(t.k, "E", false, true, false);  // nearly full
  EXPECT_EQ(t.Steps(5), "");
  TextKeyerNews(t.k, "", false, false, false);
  EXPECT_EQ(t.Steps(5), "E");
}

TEST(TextKeying, TheQueueFollowsTheEchoAndTheLoopPauseStartsAtTheEndOfF1) {
  TextKeyer t;
  const char mark = static_cast<char>(loop_mark);
  AppendToQueue(t.k, "CQ =" + std::string(1, mark));
  t.k.loop.counter = 40;
  t.Steps(10);
  t.Echo("CQ");
  EXPECT_EQ(t.k.cw_queue.str(), " =" + std::string(1, mark));
  EXPECT_EQ(t.k.loop.counter, 40);
  t.Echo(" ,");  // the Winkeyer's ',' is the engine's '='
  EXPECT_TRUE(t.k.cw_queue.empty());
  EXPECT_EQ(t.k.loop.counter, 0);
  // An echo of nothing handed over (the paddle) changes nothing; everything
  // keyed without its echo goes when the Winkeyer says so.
  AppendToQueue(t.k, "TEST ");
  t.Steps(10);
  t.Echo("K");
  EXPECT_EQ(t.k.cw_queue.str(), "TEST ");
  TextKeyerNews(t.k, "", true, false, false);
  EXPECT_TRUE(t.k.cw_queue.empty());
}

TEST(TextKeying, StopsAndReplacedQueuesClearTheBufferAtOnce) {
  TextKeyer t;
  AppendToQueue(t.k, "+TEST TEST");
  t.Steps(4);
  t.Echo("T");  // the keying has reached the '+'
  SendStep(t.k);
  StopSending(t.k);
  // What was not yet out is dropped; the accelerated speed stays, as on the lines.
  EXPECT_EQ(t.Taken(), "<clear><b32>");
  EXPECT_EQ(t.k.cw_queue.str(), " ");
  EXPECT_TRUE(t.k.loop.suspended);
  // F1 with the loop off replaces what is being sent, after a word space.
  AppendToQueue(t.k, "CQ");
  t.Steps(2);
  ReplaceSending(t.k, "QRZ");
  EXPECT_EQ(t.Steps(10), "<clear><b32> QRZ");
  // A speed key in the middle: the speed at once, the acceleration ends.
  AppendToQueue(t.k, "TT");
  SetElementLengths(t.k, 30);
  t.k.settings.speed = 30;
  EXPECT_EQ(t.Steps(3), "<s30>TT");
  StopSending(t.k);
  EXPECT_EQ(t.Taken(), "<clear>");
}

TEST(TextKeying, ThePaddleStopsTheMessageAsEscapeDoes) {
  TextKeyer t;
  t.k.loop.on = true;
  AppendToQueue(t.k, "CQ TEST");
  t.Steps(5);
  TextKeyerNews(t.k, "C", false, false, true);
  EXPECT_EQ(t.Taken(), "<clear>");
  EXPECT_EQ(t.k.cw_queue.str(), " ");
  EXPECT_TRUE(t.k.loop.suspended);
  EXPECT_EQ(t.Steps(5), "");  // nothing while the paddle is in use
  TextKeyerNews(t.k, "", false, false, false);
  EXPECT_EQ(t.Steps(5), " ");
}

TEST(TextKeying, TheUserTickSeesTheQueueUntilTheEcho) {
  TextKeyer t;
  TickState ticks;
  CwMessages messages{};
  messages[0] = "CQ";
  t.k.cw_messages = &messages;
  t.k.loop = {true, false, 100, 10};
  AppendToQueue(t.k, "E");
  t.Steps(2);
  UserTick(t.k, ticks);
  EXPECT_EQ(t.k.cw_queue.str(), "E");  // handed over but not keyed: the loop waits
  t.Echo("E");
  UserTick(t.k, ticks);
  EXPECT_EQ(t.k.cw_queue.str(), "CQ" + std::string(1, static_cast<char>(loop_mark)));
}

}  // namespace
}  // namespace zk
