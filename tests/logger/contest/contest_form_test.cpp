// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/contest/contest_form.h"

#include <gtest/gtest.h>

#include "logger/contest/form_field.h"
#include "logger/contest/startup.h"
#include "logger_fixture.h"

namespace zk {
namespace {

using testing::TestLogger;

struct FieldRun {
  std::string text;
  int code;
  bool changed;
};

FieldRun EditField(std::string text, std::initializer_list<KeyCode> keys, int max_length = 8) {
  TestLogger t;
  t.keys.Add(keys);
  bool changed = false;
  const int code = EditFormField(t.console, 5, 3, max_length, text, changed);
  return {text, code, changed};
}

TEST(FormField, KeysOfTheFieldEditor) {
  struct Case {
    const char* name;
    const char* start;
    std::initializer_list<KeyCode> keys;
    const char* text;
    int code;
    bool changed;
  } cases[] = {
      {"upper-cased", "", {'a', 'b', '&', '9', key_enter}, "AB&9", form_exit::enter, true},
      {"refused characters", "", {'!', '"', '#', '$', '%', key_tab}, "", form_exit::tab, false},
      {"overwrite at cursor", "ABCD", {'x', 'y', key_up}, "XYCD", form_exit::up, true},
      {"backspace takes the last", "ABCD", {key_right, key_backspace, 'Z', key_down}, "ABCZ", form_exit::down, true},
      {"del under the cursor", "ABCD", {key_right, key_del, key_esc}, "ACD", form_exit::esc, false},
      {"left stops at 1", "ABC", {key_left, key_left, 'q', key_enter}, "QBC", form_exit::enter, true},
      {"full field takes nothing", "ABCDEFGH", {'x', key_enter}, "ABCDEFGH", form_exit::enter, false},
      {"right past the end pads", "AB", {key_right, key_right, key_right, 'c', key_enter}, "AB C", form_exit::enter,
       true},
      {"other keys ignored", "AB", {key_home, FKey(1), key_pgup, key_enter}, "AB", form_exit::enter, false},
  };
  for (const Case& c : cases) {
    const FieldRun r = EditField(c.start, c.keys);
    EXPECT_EQ(r.text, c.text) << c.name;
    EXPECT_EQ(r.code, c.code) << c.name;
    EXPECT_EQ(r.changed, c.changed) << c.name;
  }
}

TEST(FormField, EmptyTextShowsBlanksAndRedrawClearsTheTail) {
  TestLogger t;
  t.screen.PutRun(1, 3, 20, 'x', 0x07);
  std::string text = "ABC";
  bool changed = false;
  t.keys.Add({key_backspace, key_backspace, key_enter});
  EditFormField(t.console, 5, 3, 6, text, changed);
  EXPECT_EQ(t.Text(3, 1, 12), "xxxxA     xx");
}

class NewContestForm : public ::testing::Test {
 protected:
  testing::ScratchFolder folder;
  testing::ThrowOnFatal fatal;
  TestLogger t;
  void SetUp() override {
    SetContestName(t.state, "TEST");
    t.state.ports = NumberPorts({{"/dev/ttyS0", "/dev/ttyUSB0"}, {"/dev/parport0"}});
  }
  // Fills the five fields in order.
  void TypeFields() {
    t.keys.Type("la1abc\r042\rKari\rGata 1\rHytta\r");
  }
};

TEST_F(NewContestForm, AcceptedFormWritesTheParameterFile) {
  TypeFields();
  t.keys.Add({'4', key_enter});                // category SOMB QRP
  t.keys.Add({key_down, key_enter});           // port list starts on entry 2: down to 3, LPT1
  t.keys.Add(key_ctrl_enter);
  ASSERT_EQ(RunNewContestForm(t.state), FormResult::accepted);
  const std::string par = testing::ReadBytes("TEST.PAR");
  EXPECT_TRUE(par.starts_with("LA1ABC\r\n042\r\nKARI\r\nGATA 1\r\nHYTTA\r\nSOMB QRP\r\n890\r\nCQ TEST LA1ABC LA1ABC\r\n"))
      << par;
  EXPECT_NE(par.find("\r\n%1 %2 %3042\r\n\r\n\r\n0\r\n"), std::string::npos);
  EXPECT_EQ(t.state.params.cw_port_address, 0x37A);
}

TEST_F(NewContestForm, ScreenTexts) {
  t.keys.on_empty = [] { throw std::runtime_error("stop"); };
  EXPECT_THROW(RunNewContestForm(t.state), std::runtime_error);
  EXPECT_EQ(t.Text(2, 12, 41), "VESTERKAVLIA  ACTIVITY CONTEST  ver. 1.2\xE1");
  EXPECT_EQ(t.screen.At(12, 2).attr, 0x0B);
  EXPECT_EQ(t.Text(5, 5, 17), "C  A  L  L      :");
  EXPECT_EQ(t.Text(7, 5, 17), "ZKV MEMB Nr     :");
  EXPECT_EQ(t.Text(13, 5, 17), "PORTABLE ADRESS :");
  EXPECT_EQ(t.Text(15, 5, 17), "CATEGORY        :");
  EXPECT_EQ(t.screen.At(5, 15).attr, 0x0F);
  EXPECT_EQ(t.Text(18, 5, 37), "FILE NAME  :  TEST.LOG  &  TEST.PAR  ");
  EXPECT_EQ(t.screen.At(5, 18).attr, 0x0C);
  EXPECT_EQ(t.Text(3, 1, 3), "\xCC\xCD\xCD");
  EXPECT_EQ(t.Text(3, 79, 1), "\xB9");
  EXPECT_EQ(t.Text(21, 1, 2), "\xC8\xCD");
  EXPECT_EQ(t.screen.At(1, 1).attr, 0x01);
  EXPECT_EQ(t.screen.CursorColumn(), 26);
  EXPECT_EQ(t.screen.CursorRow(), 5);
}

TEST_F(NewContestForm, ListsAndPromptOnScreen) {
  TypeFields();
  int step = 0;
  t.keys.on_empty = [&] {
    if (step == 0) {
      EXPECT_EQ(t.Text(5, 50, 24), "\xC9\xCD\xCD\xCD\xCD\xCD\xCD CATEGORY \xCD\xCD\xCD\xCD\xCD\xCD\xBB");
      EXPECT_EQ(t.Text(6, 51, 18), "  1. SOSB         ");
      EXPECT_EQ(t.Text(11, 53, 16), "6. MOMB MULTI-TX");
      EXPECT_EQ(t.screen.At(52, 6).attr, 0x27);  // the bar on the first entry
      t.keys.Add('2');
      t.keys.Add(key_enter);
    } else if (step == 1) {
      EXPECT_EQ(t.Text(15, 26, 22), "SOMB SINGLE-TX        ");
      EXPECT_EQ(t.Text(10, 57, 17), "\xC9\xCD\xCD\xCD CW PORT \xCD\xCD\xCD\xBB");
      EXPECT_EQ(t.Text(11, 61, 7), "1. COM1");
      EXPECT_EQ(t.Text(12, 61, 7), "2. COM2");
      EXPECT_EQ(t.Text(13, 61, 7), "3. LPT1");
      EXPECT_EQ(t.Text(14, 57, 1), "\xC8");
      EXPECT_EQ(t.screen.At(59, 12).attr & 0x70, 0x20);  // the bar starts on the second entry
      t.keys.Add(key_enter);
    } else if (step == 2) {
      EXPECT_EQ(t.Text(20, 10, 39), "          Ctrl/Enter to accept above...");
      t.keys.Add(key_ctrl_enter);
    }
    ++step;
  };
  ASSERT_EQ(RunNewContestForm(t.state), FormResult::accepted);
  EXPECT_EQ(step, 3);
  EXPECT_EQ(t.state.params.cw_port_address, 0x2FC);
  EXPECT_EQ(t.state.params.category, "SOMB SINGLE-TX");
}

TEST_F(NewContestForm, MovesBetweenFields) {
  // Tab in the member field goes to the operator; Tab in the operator field stays there.
  t.keys.Type("A1A\tMM");
  t.keys.Add({key_tab, 'X', key_tab, 'Y', key_tab});
  t.keys.on_empty = [] { throw std::runtime_error("stop"); };
  EXPECT_THROW(RunNewContestForm(t.state), std::runtime_error);
  EXPECT_EQ(t.state.params.own_call, "A1A");
  EXPECT_EQ(t.state.params.own_member_nr, "MM");
  EXPECT_EQ(t.state.params.operator_name, "Y");
  EXPECT_EQ(t.screen.CursorRow(), 9);
}

TEST_F(NewContestForm, OtherKeyThanCtrlEnterGoesBackWithTheValues) {
  TypeFields();
  t.keys.Add({'1', key_enter, key_enter, key_enter});  // category, port, then Enter at the prompt
  t.keys.Add({'Z', key_enter});                         // back in the call field: overwrite its first letter
  t.keys.Type("\r\r\r\r");
  t.keys.Add({'1', key_enter, key_enter, key_ctrl_enter});
  ASSERT_EQ(RunNewContestForm(t.state), FormResult::accepted);
  EXPECT_EQ(t.state.params.own_call, "ZA1ABC");
  EXPECT_EQ(t.state.params.operator_name, "KARI");
  EXPECT_TRUE(testing::ReadBytes("TEST.PAR").starts_with("ZA1ABC\r\n"));
}

TEST_F(NewContestForm, EscEndsWithoutWritingAnything) {
  t.keys.Type("la1abc\r04");
  t.keys.Add(key_esc);
  EXPECT_EQ(RunNewContestForm(t.state), FormResult::escaped);
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
  EXPECT_EQ(t.screen.RowText(5), std::string(80, ' '));
  EXPECT_EQ(t.screen.TextAttr(), 0x07);
}

TEST_F(NewContestForm, MachineWithoutPortsKeepsTheStartAddress) {
  t.state.ports = NumberPorts({});
  TypeFields();
  t.keys.Add({'1', key_enter, key_ctrl_enter});
  ASSERT_EQ(RunNewContestForm(t.state), FormResult::accepted);
  EXPECT_EQ(t.state.params.cw_port_address, start_port_address);
}

TEST_F(NewContestForm, SinglePortStartsOnItAndEscKeepsTheAddress) {
  t.state.ports = NumberPorts({{"/dev/ttyS0"}, {}});
  TypeFields();
  t.keys.Add({'1', key_enter, key_esc, key_enter});
  t.keys.Type("\r\r\r\r\r");
  t.keys.Add({'1', key_enter, key_enter, key_ctrl_enter});
  ASSERT_EQ(RunNewContestForm(t.state), FormResult::accepted);
  EXPECT_EQ(t.state.params.cw_port_address, 0x3FC);
}

}  // namespace
}  // namespace zk
