// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/contest/message_keys.h"

#include <gtest/gtest.h>

#include "logger/contest/keyer_session.h"
#include "tests/logger/contest/logger_fixture.h"
#include "tests/logger/keyer/keying_trace.h"

namespace zk {
namespace {

// Sends messages by key, by loop and from the keyboard box, then checks either the text waiting in
// the queue or the characters that come out as the keyer is stepped. The references k and log lead
// into the state held by t, so a value set through them is the one the called functions work on.
// The constructor puts the entry line on a new contact 7 with a call, because the macros and the
// serial number are taken from there. The tests step the keyer themselves, so the queue can be
// compared exactly between two key presses.
struct MessageKeys : ::testing::Test {
  MessageKeys() {
    test::UseCom1(k);
    // The keyer gets a pointer to the state's messages, so texts stored by a later Set are seen
    // without another assignment.
    k.cw_messages = &t.state.params.cw_messages;
    Set(1, "CQ TEST");
    Set(2, "DE Q9ZZ");
    Set(3, "TU Q9ZZ");
    Set(9, "QSO B4");
    Set(10, "%1 %2 %3");
    log.current_qso = log.next_qso = 7;
    StartContact(log);
    log.Current().call = "Q1ABC";
  }
  // Messages count from 1 as the function keys do, the array from 0: the text of F10 is element 9.
  void Set(int n, const char* text) { t.state.params.cw_messages[static_cast<std::size_t>(n - 1)] = text; }
  std::string Queue() const { return k.cw_queue.str(); }

  // Must stay ahead of k and log, which are bound to parts of it; members are initialised in the
  // order of declaration.
  testing::TestLogger t;
  Keyer& k = t.state.keyer.keyer;
  QsoLog& log = t.state.log;
};

TEST_F(MessageKeys, MacrosTakeTheEntryLineWhenTheyAreSent) {
  for (const bool abbreviation : {true, false}) {
    k.abbreviation = abbreviation;
    ReplaceQueue(k, "");
    SendMessageKey(t.state, key_ins);
    EXPECT_TRUE(t.state.entry.call_sent);
    EXPECT_EQ(test::SentCharacters(k), abbreviation ? "Q1ABC 5NN  TT7" : "Q1ABC 599  TT7");
  }
  // Queued with one call, corrected before it is reached.
  ReplaceQueue(k, "");
  SendMessageKey(t.state, FKey(10));
  // The queue still holds %1 here, so the corrected call can come out only if the macro is
  // replaced during sending.
  log.Current().call = "Q1ABD";
  UpdateEntryContact(t.state);
  EXPECT_EQ(test::SentCharacters(k).substr(0, 5), "Q1ABD");
}

// The macro is padded to four columns and the prepared serial to three digits: 45 gives " T45" and
// "045". Abbreviation changes the prepared one, 7 being "TT7" with it and "007" without, while %3
// gives " TT7" both times.
TEST_F(MessageKeys, SerialNumbersAsMacrosAndAsPrepared) {
  struct Case {
    int qso;
    bool abbreviation;
    const char* macro;     // what %3 becomes
    const char* prepared;  // PreparedSerial
  };
  const Case cases[] = {{7, true, " TT7", "TT7"},   {7, false, " TT7", "007"}, {45, false, " T45", "045"},
                        {123, true, " 123", "123"}, {109, true, " 1TN", "1TN"}, {1234, false, "1234", "1234"}};
  for (const Case& c : cases) {
    k.abbreviation = c.abbreviation;
    log.current_qso = log.next_qso = c.qso;
    Set(10, "%3");
    ReplaceQueue(k, "");
    SendMessageKey(t.state, FKey(10));
    EXPECT_EQ(t.state.keyer.prepared_serial.str(), c.prepared) << c.qso;
    EXPECT_EQ(test::SentCharacters(k), std::string(c.macro) + " ") << c.qso;
  }
}

TEST_F(MessageKeys, MacroAtTheAcceleratedSpeedAndUnknownOrCutMacros) {
  Set(10, "+%1-%7E%");
  k.settings.acceleration = 10;
  SendMessageKey(t.state, FKey(10));
  std::vector<KeyerTiming> lengths;
  std::string sent;
  // The limit ends the test if the queue never runs empty.
  for (int i = 0; i < 20000 && !k.cw_queue.empty(); ++i) {
    const std::string before = k.cw_queue.str();
    SendStep(k);
    // A character counts as sent when the step took exactly the first one off the queue. A step
    // that replaces a macro changes the text in another way and is passed over. The '+' is
    // recorded too, so lengths[1] belongs to Q.
    if (k.cw_queue.view() == std::string_view(before).substr(1)) {
      sent += before[0];
      lengths.push_back(k.timing);
    }
  }
  // %7 is no macro; the '%' at the end takes the message's blank with it.
  EXPECT_EQ(sent, "+Q1ABC-E");
  EXPECT_EQ(lengths[1], ElementLengths(32, 600, 1.0));  // Q sent at 22 + 10
  EXPECT_EQ(lengths.back(), ElementLengths(22, 600, 1.0));
}

// F1 drops the waiting text and adds no blank of its own; F2 is appended with a blank at its end,
// hence "CQ TESTDE".
TEST_F(MessageKeys, F1WithTheLoopOffReplacesWhatIsQueued) {
  AppendToQueue(k, "DE Q9ZZ ");
  SendMessageKey(t.state, FKey(1));
  EXPECT_EQ(Queue(), "CQ TEST");
  SendMessageKey(t.state, FKey(2));
  EXPECT_EQ(Queue(), "CQ TESTDE Q9ZZ ");
}

// At 22 WPM (dot 9 steps, dash 27, 8 between elements, 30 between
// characters) message F6 "MO" keys M in steps 1-62 and O in 93-189.
TEST_F(MessageKeys, F1WithTheLoopOffStartsOnAFreshCharacter) {
  Set(6, "MO");
  // A lone dash reads as T and two as M. At 140 steps M is complete and O has its dashes at 93-119
  // and 128-154; the second is finished after F1 comes, which makes "MM" before the new text.
  const struct {
    int steps;  // of F6 keyed before F1
    const char* keyed;
  } cases[] = {
      {0, "CQ TEST"},      // nothing keyed yet
      {10, "TCQ TEST"},    // in M's first dash: the dash is keyed to its end, the rest of M dropped
      {30, "TCQ TEST"},    // between M's two dashes
      {70, "MCQ TEST"},    // after M
      {140, "MMCQ TEST"},  // in O's second dash
      {200, "MOCQ TEST"},  // after O
  };
  for (const auto& c : cases) {
    test::KeyTrace trace;
    SendMessageKey(t.state, FKey(6));
    trace.Steps(k, c.steps);
    SendMessageKey(t.state, FKey(1));
    trace.UntilEmpty(k);
    EXPECT_EQ(test::DecodeRuns(trace.runs, k.timing), c.keyed) << c.steps;
    // Decoding alone could miss a shortened element; this list must be empty because F1 lets the
    // running element end.
    EXPECT_EQ(test::BrokenElements(trace.runs, k.timing), std::vector<int>{}) << c.steps;
  }
}

TEST_F(MessageKeys, KeyboardInsertStartsOnAFreshCharacter) {
  t.state.keyer.prepared_serial = "012";
  test::KeyTrace trace;
  t.keys.Type("mo");
  t.keys.on_empty = [&] {
    // After the blank's 8 steps, 70 more pass M's last step 62 and stop short of O at 93, so
    // Insert drops the whole O.
    trace.Steps(k, 8 + 70);  // the blank the stop leaves, then M
    t.keys.Add(key_ins);
    // Takes effect the next time the keys run out, once Insert has been handled.
    t.keys.on_empty = [&] {
      t.keys.Add(AltKey('K'));
      t.keys.on_empty = nullptr;
    };
  };
  KeyboardSending(t.state);
  trace.UntilEmpty(k);
  EXPECT_EQ(test::DecodeRuns(trace.runs, k.timing), "MQ1ABC 5NN 012");
  EXPECT_EQ(test::BrokenElements(trace.runs, k.timing), std::vector<int>{});
}

// F1 "CQ TEST" keys C in steps 1-96 and Q in 127-240; the dash of C from
// step 53 and the dot of Q from step 197.
TEST_F(MessageKeys, AStoppedMessageIsAWordApartFromTheNext) {
  // Unlike F1 with the loop off, these stops lift the key at once. At step 60 the dash begun at 53
  // has lasted 8 steps, so it reads as a dot, C turns into D and the cut list holds 8. At step 210
  // Q has its two dashes and the dot, which is G, and nothing is cut.
  const struct {
    const char* what;
    int steps;  // of F1 keyed before the stop
    void (*stop)(testing::TestLogger&);
    const char* keyed;
    std::vector<int> cut;  // the element the stop cut short
  } cases[] = {
      {"F3 during a loop call", 210, [](testing::TestLogger& t) { SendMessageKey(t.state, FKey(3)); },
       "CG TU Q9ZZ", {}},
      {"F3 cutting a dash", 60, [](testing::TestLogger& t) { SendMessageKey(t.state, FKey(3)); }, "D TU Q9ZZ", {8}},
      {"a duplicate", 210, [](testing::TestLogger& t) { DuplicateWarning(t.state); }, "CG EEE QSO B4", {}},
      {"Escape, then F2", 100,
       [](testing::TestLogger& t) {
         StopKeying(t.state);
         SendMessageKey(t.state, FKey(2));
       },
       "C DE Q9ZZ", {}},
  };
  for (const auto& c : cases) {
    k.loop.on = true;
    k.loop.interval = 54;
    test::KeyTrace trace;
    SendMessageKey(t.state, FKey(1));
    trace.Steps(k, c.steps);
    c.stop(t);
    // Switched off before the rest is keyed, so that no further F1 transmission can join it.
    k.loop.on = false;
    trace.UntilEmpty(k);
    EXPECT_EQ(test::DecodeRuns(trace.runs, k.timing), c.keyed) << c.what;
    EXPECT_EQ(test::BrokenElements(trace.runs, k.timing), c.cut) << c.what;
  }
}

TEST_F(MessageKeys, LoopTransmissionIsDroppedByAnotherMessageKey) {
  k.loop.on = true;
  k.loop.interval = 54;
  SendMessageKey(t.state, FKey(1));  // F1 with the loop on: running, one transmission at once
  EXPECT_EQ(Queue(), "CQ TEST\xFF");
  EXPECT_FALSE(k.loop.suspended);
  EXPECT_EQ(k.loop.counter, 49);
  // C ends at step 96, so 100 steps leave the loop call partly sent.
  for (int i = 0; i < 100; ++i) SendStep(k);  // part of F1 is out
  SendMessageKey(t.state, FKey(2));
  // The blank in front is left by the stop, the one at the end belongs to F2.
  EXPECT_EQ(Queue(), " DE Q9ZZ ");
  EXPECT_TRUE(k.loop.suspended);
  EXPECT_FALSE(KeyIsDown(k));
}

TEST_F(MessageKeys, InsertSendsTheDuplicateMessageForADuplicate) {
  t.state.entry.dupe_flag = true;
  SendMessageKey(t.state, key_ins);
  EXPECT_EQ(Queue(), "QSO B4");
}

TEST_F(MessageKeys, DuplicateWarningOnlyWhileSomethingIsSent) {
  DuplicateWarning(t.state);
  EXPECT_EQ(Queue(), "");
  SendMessageKey(t.state, FKey(10));
  for (int i = 0; i < 30; ++i) SendStep(k);
  DuplicateWarning(t.state);
  EXPECT_EQ(Queue(), "  EEE QSO B4");
  EXPECT_FALSE(KeyIsDown(k));
}

// The call is taken from the contact passed in, not from the entry line, which still has Q1ABC.
// log_and_tu is set once and serves two calls, so sending does not clear it.
TEST_F(MessageKeys, ThankYouAfterLoggingWithPlus) {
  QsoRecord logged;
  logged.call = "Q2XYZ";
  SendAfterLogging(t.state, logged);
  EXPECT_EQ(Queue(), "");  // not logged with '+'
  t.state.entry.log_and_tu = true;
  SendAfterLogging(t.state, logged);
  EXPECT_EQ(Queue(), "TU Q9ZZ");
  ReplaceQueue(k, "");
  t.state.entry.call_corrected = true;
  SendAfterLogging(t.state, logged);
  EXPECT_EQ(Queue(), "Q2XYZTU Q9ZZ");
}

// Letters are queued as capitals, and the blank typed between the words adds nothing.
TEST_F(MessageKeys, KeyboardSendingQueuesWhatIsTyped) {
  t.keys.Type("cq test");
  t.keys.Add(AltKey('K'));
  KeyboardSending(t.state);
  EXPECT_EQ(Queue(), " CQTEST");  // after the blank that stopping leaves
  EXPECT_TRUE(t.popups.Empty());
}

TEST_F(MessageKeys, KeyboardSendingBoxAndItsKeys) {
  log.Current().call = "Q2XYZ";
  t.state.keyer.prepared_serial = "012";
  AppendToQueue(k, "OLD TEXT");
  // Runs when the five keys added below have been read, while the box is still open.
  t.keys.on_empty = [&] {
    EXPECT_EQ(t.Text(21, 26, 13), "CW = KEYBOARD");
    // At takes the column first, Text the row first: both lines look at row 21, column 26.
    EXPECT_EQ(t.screen.At(26, 21).attr, 0x8B);
    EXPECT_EQ(t.screen.At(23, 20).attr, 0x4E);  // frame from column 23
    EXPECT_EQ(t.screen.At(41, 20).attr, 0x4E);  // to column 41
    t.keys.Add(AltKey('X'));
    t.keys.on_empty = nullptr;
  };
  t.keys.Add({key_ins, FKey(2), FKey(5), FKey(11), key_ctrl_right});
  KeyboardSending(t.state);
  // Neither OLD TEXT nor a stop's blank is left in front, since Insert starts the queue afresh and
  // the later keys append.
  EXPECT_EQ(Queue(), "+Q2XYZ 5NN -012 5NN 012 Q2XYZ");
  EXPECT_EQ(k.settings.speed, 24);
}

// With text waiting, Escape stays in the box, so a second one is needed to leave.
TEST_F(MessageKeys, EscapeEmptiesTheQueueFirstAndLeavesOnAnEmptyOne) {
  t.keys.Type("TEST");
  t.keys.Add(key_esc);
  t.keys.on_empty = [&] {
    EXPECT_EQ(Queue(), " ");  // emptied, then stopped
    ReplaceQueue(k, "");      // the engine sent the blank
    t.keys.Add(key_esc);
    t.keys.on_empty = nullptr;
  };
  KeyboardSending(t.state);
  EXPECT_EQ(Queue(), "");
}

TEST_F(MessageKeys, EditMessageStoresTheNewTextInCapitals) {
  // Compared with the screen afterwards: the editor must put back every cell it covered.
  const std::vector<Cell> before(t.screen.Cells().begin(), t.screen.Cells().end());
  t.keys.on_empty = [&] {
    EXPECT_NE(t.screen.RowText(19).find(" Current F2 text "), std::string::npos);
    EXPECT_NE(t.screen.RowText(22).find(" New F2 text "), std::string::npos);
    EXPECT_EQ(t.Text(20, 14, 7), "DE Q9ZZ");
    t.keys.Type("qrz? de q9zz");
    t.keys.Add(key_enter);
    t.keys.on_empty = nullptr;
  };
  EditMessage(t.state, ShiftFKey(2));
  EXPECT_EQ(t.state.params.cw_messages[1], "QRZ? DE Q9ZZ");
  EXPECT_EQ(std::vector<Cell>(t.screen.Cells().begin(), t.screen.Cells().end()), before);
  t.keys.Add(key_enter);  // an empty text keeps the message
  EditMessage(t.state, ShiftFKey(12));
  EXPECT_EQ(t.state.params.cw_messages[11], "");
  t.keys.Type("x");
  t.keys.Add(key_enter);
  EditMessage(t.state, ShiftFKey(2));
  EXPECT_EQ(t.state.params.cw_messages[1], "X");
}

TEST_F(MessageKeys, MacroHelpBox) {
  ShowMacroHelp(t.state);
  EXPECT_EQ(t.Text(18, 54, 17), "  %1  =  HIS_CALL");
  EXPECT_EQ(t.Text(21, 54, 21), " --------------------");
  EXPECT_EQ(t.Text(23, 54, 18), "  -   =  akcel OFF");
  // The help box stays open on return, and closing it is left to the caller.
  t.popups.ClosePopup();
}

}  // namespace
}  // namespace zk
