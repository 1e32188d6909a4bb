// SPDX-License-Identifier: GPL-3.0-or-later
#include "labels/main_menu.h"

#include <gtest/gtest.h>

#include "common/widgets.h"
#include "labels/label_printing.h"
#include "labels_fixture.h"

namespace zk {
namespace {

std::string LabelA(std::string_view call) {
  return "To radio :      " + std::string(call) +
         "\r\nConfirming 2-way CW contact\r\n24-06-98 at 1423Z on 80 m  RST 599\r\nRIG :  FT-990\r\nANT :  GP\r\n"
         "Vy 73 & GL de Mika - YU1ZZ\r\n\r\n\r\n";
}

struct MenuTest : ::testing::Test {
  test::ScratchFolder folder;
  test::LabelsRig rig;
  LabelState state;

  void Files(int contacts) {
    test::WriteBytes("TEST.LOG", test::LogBytes(test::NumberedContacts(contacts)));
    test::WriteBytes("OP.USR", "YU1ZZ\r\nFT-990\r\nGP\r\nMika\r\n");
  }
  // Starts with the operator file and the log chosen, then types the keys.
  std::optional<LabelsEnd> Run(std::initializer_list<KeyCode> keys) {
    rig.keys.Add({key_enter, key_enter});
    rig.keys.Add(keys);
    return test::RunUntilEnd([&] { RunLabels(state, rig.io); });
  }
  // Checks the screen once the keys typed so far are used up, then types more.
  void AtPause(std::function<void()> check, std::initializer_list<KeyCode> more) {
    std::vector<KeyCode> keys(more);
    rig.keys.on_empty = [this, check, keys] {
      ScriptedKeyboard& k = rig.keys;
      const auto run = check;
      const auto next = keys;
      k.on_empty = nullptr;
      run();
      for (KeyCode key : next) k.Add(key);
    };
  }
  std::string Qsl() { return test::ReadBytes("TEST.QSL").value_or("<missing>"); }
};

TEST_F(MenuTest, MainScreenAfterStartUp) {
  Files(20);
  EXPECT_FALSE(Run({}));
  const struct {
    int x, y;
    std::string_view text;
    std::uint8_t attr;
  } texts[] = {
      {1, 1, "\xC9\xCD", 0x0B},
      {32, 1, " TEST.LOG \xCD", 0x0B},
      {79, 11, "\xBC", 0x0B},
      {8, 12, " LABEL SIZE ", 0x0A},
      {39, 12, " H E L P ", 0x0C},
      {66, 12, " DEVICE ", 0x0D},
      {9, 20, " SELECTED ", 0x0E},
      {33, 20, " USER`S INFO ON LABEL ", 0x0F},
      {60, 16, "\xC9", 0x0A},
      {79, 25, "\xBC", 0x0A},
      {62, 17, " ZKV-CT ver 1.0", 0x0F},
      {62, 18, " \xDC\xDC\xDC    \xDC\xDC\xDC   \xDC", 0x0F},
      {62, 22, " \xDF\xDF\xDF \xDF  \xDF\xDF\xDF   \xDF\xDF", 0x0F},
      {62, 23, "   L A B E L S ", 0x0F},
      {30, 13, "F1 - LOGs", 0x1C},
      {45, 13, "F7 - USERS", 0x1C},
      {30, 18, "F6 - PREVIEW", 0x1C},
      {5, 13, ".    1 \"   x 3.5 \"", 0x0F},
      {5, 14, ".    1.5 \" x 3.5 \"", 0x0F},
      {4, 18, "F", 0x0B},
      {5, 18, ".       ???", 0x0F},
      {65, 13, "A", 0x0B},
      {66, 13, ".  PRINTER", 0x0F},
      {65, 14, "B", 0x0B},
      {66, 14, ".  FILE   ", 0x0F},
      {31, 21, "CALL :  YU1ZZ", 0x0A},
      {31, 22, "TX   :  FT-990", 0x0A},
      {31, 24, "NAME :  Mika", 0x0A},
      {3, 22, "TARGET: TEST.QSL", 0x0C},
      {3, 23, "LABEL : 1 \" x 3.5 \"", 0x0C},
      {5, 10, "  20", 0x2F},
      {28, 10, "C20", 0x2F},
  };
  for (const auto& t : texts) {
    EXPECT_EQ(rig.Text(t.x, t.y, static_cast<int>(t.text.size())), t.text) << t.x << "," << t.y;
    EXPECT_EQ(rig.Attr(t.x, t.y), t.attr) << t.x << "," << t.y;
  }
  EXPECT_EQ(rig.Attr(57, 18), 0x1C);  // the help window is blue to its edge
  EXPECT_EQ(rig.screen.CursorColumn(), 28);
  EXPECT_EQ(rig.screen.CursorRow(), 10);
  EXPECT_EQ(rig.screen.CursorStart(), 0x00);
  EXPECT_EQ(rig.screen.CursorEnd(), 0x1F);
  EXPECT_EQ(state.current, 20);
  EXPECT_EQ(state.list_row, 9);
  EXPECT_EQ(Qsl(), "");
  EXPECT_EQ(rig.printers.opened, std::vector<int>{0});
  EXPECT_TRUE(rig.popups.Empty());
}

TEST_F(MenuTest, NoLogFileStopsOnAClearedScreen) {
  test::WriteBytes("OP.USR", "YU1ZZ\r\n");
  rig.keys.Add(key_enter);
  const auto end = test::RunUntilEnd([&] { RunLabels(state, rig.io); });
  ASSERT_TRUE(end);
  EXPECT_EQ(end->exit_code, 1);
  EXPECT_EQ(end->closing_text, "No log file exists.\nZEKQLBL ver 1.0\n");
  EXPECT_EQ(rig.screen.RowText(3), std::string(80, ' '));
}

TEST_F(MenuTest, WithoutOperatorFilesTheFormOpensFirst) {
  test::WriteBytes("TEST.LOG", test::LogBytes(test::NumberedContacts(3)));
  AtPause(
      [this] {
        EXPECT_NE(rig.screen.RowText(2).find(" USER DATA "), std::string::npos);
        rig.keys.Type("guest\rk1a\rrig\rant\rAl\rn");
        rig.keys.Add(key_enter);  // the log
      },
      {});
  EXPECT_FALSE(test::RunUntilEnd([&] { RunLabels(state, rig.io); }));
  EXPECT_EQ(rig.Text(31, 21, 11), "CALL :  K1A");
  EXPECT_FALSE(test::ReadBytes("GUEST.USR"));
}

TEST_F(MenuTest, ExitQuestionTakesYAndEnter) {
  for (KeyCode answer : {KeyCode('y'), KeyCode('Y'), key_enter}) {
    Files(3);
    test::LabelsRig fresh;
    fresh.keys.Add({key_enter, key_enter, key_esc, answer});
    const auto end = test::RunUntilEnd([&] { RunLabels(state, fresh.io); });
    ASSERT_TRUE(end) << answer;
    EXPECT_EQ(end->exit_code, 0);
    EXPECT_EQ(end->closing_text, " ZEK-QLBL ver 1.0\n");
    EXPECT_EQ(fresh.screen.RowText(1).substr(0, 18), " ZEK-QLBL ver 1.0 ");
  }
}

TEST_F(MenuTest, ExitQuestionOtherKeysReturnToTheMenu) {
  Files(3);
  rig.keys.Add({key_enter, key_enter, key_esc});
  AtPause(
      [this] {
        EXPECT_EQ(rig.Text(25, 16, 38), "  Do you really want to quit ?  (Y/N) ");
        EXPECT_NE(rig.screen.RowText(15).find(" EXIT "), std::string::npos);
        EXPECT_EQ(rig.screen.CursorColumn(), 58);
        EXPECT_EQ(rig.screen.CursorStart(), 0x1E);
      },
      {'n', key_esc, key_esc, key_left});
  EXPECT_FALSE(test::RunUntilEnd([&] { RunLabels(state, rig.io); }));
  EXPECT_TRUE(rig.popups.Empty());
  EXPECT_EQ(rig.Text(28, 4, 2), "C3");
}

TEST_F(MenuTest, PrintingToTheFileAppendsEachLabelWithItsControlBytes) {
  Files(20);
  rig.keys.Add({key_enter, key_enter, key_enter});
  AtPause(
      [this] {
        EXPECT_EQ(rig.Text(28, 23, 24), "Print this label ? (Y/N)");
        EXPECT_EQ(rig.screen.CursorColumn(), 48);
        EXPECT_EQ(rig.screen.At(16, 5).ch, 0xDA);  // the preview of size A stays open behind
        EXPECT_EQ(rig.Text(17, 7, 22), "   To radio :      C20");
        EXPECT_EQ(rig.Attr(17, 7), 0x70);
      },
      {'y', key_up, key_enter, key_enter});
  EXPECT_FALSE(test::RunUntilEnd([&] { RunLabels(state, rig.io); }));
  EXPECT_EQ(Qsl(), condensed_init + "\r\n" + LabelA("C20") + condensed_init + "\r\n" + LabelA("C19"));
  EXPECT_EQ(rig.Text(66, 10, 6), "<--QSL");
  EXPECT_EQ(rig.Text(66, 9, 6), "<--QSL");
  EXPECT_EQ(rig.Text(66, 8, 6), "      ");
  EXPECT_EQ(rig.beeps, (std::vector<std::pair<int, int>>{{400, 200}, {400, 200}}));
  // The mark lives in memory only.
  EXPECT_EQ(test::ReadBytes("TEST.LOG"), test::LogBytes(test::NumberedContacts(20)));
}

TEST_F(MenuTest, LoadingTheLogAgainForgetsThePrintMarks) {
  Files(5);
  rig.keys.Add({key_enter, key_enter, key_enter, 'y'});
  AtPause([this] { EXPECT_EQ(rig.Text(66, 6, 6), "<--QSL"); }, {FKey(1), key_enter});
  EXPECT_FALSE(test::RunUntilEnd([&] { RunLabels(state, rig.io); }));
  EXPECT_EQ(rig.Text(66, 6, 6), "      ");
  EXPECT_EQ(state.Contact(5).mult, "");
}

TEST_F(MenuTest, PromptAnswersThatPrintNothing) {
  Files(3);
  ASSERT_FALSE(Run({}));
  for (KeyCode answer : {key_up, key_esc, KeyCode('n'), KeyCode(' ')}) {
    rig.keys.Add(answer);
    rig.keys.Add('q');  // typed ahead; only Esc drops it
    PrintPrompt(state, rig.io);
    EXPECT_EQ(rig.keys.Empty(), answer == key_esc) << answer;
    FlushKeyboard(rig.keys);
    EXPECT_TRUE(rig.popups.Empty());
  }
  EXPECT_EQ(Qsl(), "");
  EXPECT_EQ(rig.Text(66, 4, 6), "      ");
}

// A cancelled contact (its number four 0xFE) is no contact: Enter on its
// row gives a short notice until a key, and no label, no mark, no preview.
TEST_F(MenuTest, ACancelledContactGetsANoticeAndNoLabel) {
  std::vector<QsoRecord> contacts = test::NumberedContacts(3);
  contacts[2].qso_nr = cancelled_mark;
  test::WriteBytes("TEST.LOG", test::LogBytes(contacts));
  test::WriteBytes("OP.USR", "YU1ZZ\r\nFT-990\r\nGP\r\nMika\r\n");
  rig.keys.Add({key_enter, key_enter, key_enter});
  AtPause(
      [this] {
        EXPECT_EQ(rig.Text(23, 22, 35), "\xC9" + std::string(11, '\xCD') + " NO LABEL " + std::string(12, '\xCD') + "\xBB");
        EXPECT_EQ(rig.Text(26, 23, 26), "Cancelled QSO - no label !");
        EXPECT_NE(rig.screen.At(16, 5).ch, 0xDA);  // no preview behind it
      },
      {'y', key_up, key_enter, 'y'});
  EXPECT_FALSE(test::RunUntilEnd([&] { RunLabels(state, rig.io); }));
  EXPECT_TRUE(rig.popups.Empty());
  EXPECT_EQ(rig.Text(66, 4, 6), "      ");  // the cancelled one, unmarked
  EXPECT_EQ(rig.Text(66, 3, 6), "<--QSL");  // the 'y' closed the notice; contact 2 was printed after it
  EXPECT_EQ(Qsl(), condensed_init + "\r\n" + LabelA("C2"));
}

TEST_F(MenuTest, PrinterThatStaysNotReadyEndsTheProgramAfterThreeChecks) {
  Files(3);
  rig.printers.status[0] = 0x30;
  const auto end = Run({FKey(3), 'a', key_enter, key_enter, 'y', key_esc, 'x', key_esc, key_esc});
  ASSERT_TRUE(end);
  EXPECT_EQ(end->closing_text, "Program terminated - printer error !\n");
  EXPECT_EQ(end->exit_code, 1);
  EXPECT_EQ(rig.printers.status_reads, 3);
  EXPECT_EQ(rig.beeps, (std::vector<std::pair<int, int>>(3, {200, 100})));
  EXPECT_EQ(rig.printers.sent[0], "");
  EXPECT_TRUE(rig.keys.Empty());
}

TEST_F(MenuTest, PrinterThatBecomesReadyPrintsAfterTheErrorBox) {
  Files(3);
  rig.printers.status[0] = 0x30;
  rig.keys.Add({key_enter, key_enter, FKey(3), 'a', key_enter, key_enter, 'y'});
  AtPause(
      [this] {
        EXPECT_EQ(rig.Text(26, 13, 17), " Printer error - ");
        rig.printers.status[0] = printer_status_ready;
      },
      {key_esc});
  EXPECT_FALSE(test::RunUntilEnd([&] { RunLabels(state, rig.io); }));
  EXPECT_EQ(rig.printers.sent[0], condensed_init + LabelA("C3"));
  EXPECT_EQ(rig.beeps.size(), 2u);
  EXPECT_EQ(rig.Text(3, 22, 22), "TARGET: PRINTER (LPT1)");
}

TEST_F(MenuTest, OnePortPrintsOnLptOneAndTwoPortsOfferTheChoice) {
  Files(3);
  // The size dialog drops keys typed ahead, so the print keys follow a pause.
  rig.keys.Add({key_enter, key_enter, FKey(3), 'a', key_enter, FKey(2), 'c', key_enter});
  AtPause([] {}, {key_enter, 'y'});
  EXPECT_FALSE(test::RunUntilEnd([&] { RunLabels(state, rig.io); }));
  EXPECT_EQ(rig.printers.sent[0], standard_init + "To radio :      C3\r\n" +
                                      "Confirming 2-way CW contact\r\n24-06-98 at 1423Z on 80 m  RST 599\r\n"
                                      "RIG: FT-990 ANT: GP\r\nVy 73 & GL de Mika - YU1ZZ\r\n\r\n\r\n\r\n");

  test::LabelsRig two;
  two.printers.port_count = 2;
  two.keys.Add({key_enter, key_enter, FKey(3), 'a', key_enter});
  bool shown = false;
  two.keys.on_empty = [&] {
    if (shown) return;
    shown = true;
    EXPECT_NE(two.screen.RowText(15).find(" PORT "), std::string::npos);
    EXPECT_EQ(two.Text(64, 17, 9), "B.   LPT2");
    two.keys.Add({'b', key_enter, key_enter, 'y'});
  };
  EXPECT_FALSE(test::RunUntilEnd([&] { RunLabels(state, two.io); }));
  EXPECT_EQ(two.printers.opened, (std::vector<int>{0, 1}));
  EXPECT_EQ(two.Text(3, 22, 22), "TARGET: PRINTER (LPT2)");
  EXPECT_EQ(two.printers.sent[1], condensed_init + LabelA("C3"));
}

TEST_F(MenuTest, CondensedFontStaysForOtherSizesAndEscGivesStandard) {
  Files(3);
  rig.keys.Add({key_enter, key_enter, FKey(2), 'f', key_enter, 'k', key_enter, 'b', key_enter});
  AtPause(
      [this] {
        EXPECT_EQ(rig.Text(3, 23, 17), "LABEL : 15 ROW`s ");
        EXPECT_EQ(rig.Text(2, 24, 19), " FONT  : CONDENSED ");
        EXPECT_EQ(state.printer_init, condensed_init);
        AtPause(
            [this] {
              EXPECT_EQ(state.font, font_condensed);
              EXPECT_EQ(rig.Text(3, 23, 18), "LABEL : 1 \" x 4 \" ");
              EXPECT_EQ(state.printer_init, condensed_init);
              AtPause([] {}, {FKey(6)});
            },
            {FKey(2), 'f', key_enter, key_enter, key_esc});
      },
      {FKey(2), 'c', key_enter});
  EXPECT_FALSE(test::RunUntilEnd([&] { RunLabels(state, rig.io); }));
  EXPECT_EQ(state.font, 255);
  EXPECT_EQ(state.user_rows, 15);
  EXPECT_EQ(rig.Text(2, 24, 18), " FONT  : STANDARD ");
  EXPECT_EQ(state.printer_init, standard_init);
  // The preview waiting for its key has the standard width.
  EXPECT_EQ(rig.screen.At(15, 5).ch, 0xC9);
  EXPECT_EQ(rig.screen.At(65, 21).ch, 0xBC);
}

TEST_F(MenuTest, PreviewKeyIsNotPassedOnToTheMenu) {
  Files(3);
  EXPECT_FALSE(Run({FKey(6), key_esc}));
  EXPECT_TRUE(rig.popups.Empty());
  EXPECT_EQ(rig.screen.At(16, 5).ch, ' ');
}

TEST_F(MenuTest, MovesStopAtTheEndsOfTheLog) {
  Files(1);
  EXPECT_FALSE(Run({key_up, key_home, key_pgup, key_down, key_end, key_pgdn}));
  EXPECT_EQ(state.current, 1);
  EXPECT_EQ(state.list_row, 1);

  Files(12);
  test::LabelsRig again;
  again.keys.Add({key_enter, key_enter, key_up, key_up, key_pgup});
  EXPECT_FALSE(test::RunUntilEnd([&] { RunLabels(state, again.io); }));
  EXPECT_EQ(state.current, 1);
  EXPECT_EQ(again.screen.CursorRow(), 2);
  EXPECT_EQ(again.Text(28, 2, 2), "C1");
}

// Whatever the length of the log and however the cursor got there, Enter
// prints the contact on the cursor row and marks that row.
TEST_F(MenuTest, EnterPrintsTheContactOnTheCursorRow) {
  // F4 "2": back to the nearest earlier call holding a 2, else to contact 1
  // (which is not tested, so it gets no triangle).
  const auto searched = [](int count) {
    for (int k = count - 1; k > 1; --k)
      if (std::to_string(k).find('2') != std::string::npos) return k;
    return 1;
  };
  // Each group of keys is typed once the one before has been taken: the runs
  // to the ends and the search drop keys typed ahead.
  using Keys = std::vector<KeyCode>;
  const struct {
    const char* what;
    std::vector<Keys> keys;
    int (*expected)(int count);  // null for the search
  } moves[] = {
      {"loaded", {}, [](int n) { return n; }},
      {"Up", {{key_up}}, [](int n) { return std::max(n - 1, 1); }},
      {"Up Down", {{key_up}, {key_down}}, [](int n) { return n; }},
      {"PgUp", {{key_pgup}}, [](int n) { return std::max(n - 9, 1); }},
      {"Home", {{key_home}}, [](int) { return 1; }},
      {"Home End", {{key_home}, {key_end}}, [](int n) { return n; }},
      {"search", {{FKey(4), '2', key_enter}}, nullptr},
  };
  for (const int count : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 22}) {
    for (const auto& move : moves) {
      SCOPED_TRACE(std::to_string(count) + " contacts, " + move.what);
      Files(count);
      std::filesystem::remove("TEST.QSL");
      test::LabelsRig run;
      LabelState labels;
      run.keys.Add({key_enter, key_enter});
      std::size_t group = 0;
      int cursor_row = 0;
      run.keys.on_empty = [&] {
        if (group < move.keys.size()) {
          for (KeyCode key : move.keys[group++]) run.keys.Add(key);
        } else if (cursor_row == 0) {
          cursor_row = run.screen.CursorRow();
          run.keys.Add({key_enter, 'y'});
        }
      };
      EXPECT_FALSE(test::RunUntilEnd([&] { RunLabels(labels, run.io); }));
      const int expected = move.expected ? move.expected(count) : searched(count);
      const std::string call = "C" + std::to_string(expected);
      const bool triangle = !move.expected && expected > 1;
      EXPECT_EQ(run.Text(28, cursor_row, static_cast<int>(call.size()) + 1), call + (triangle ? "\x11" : " "))
          << "the cursor row shows the contact";
      EXPECT_EQ(Qsl(), condensed_init + "\r\n" + LabelA(call));
      for (int row = 2; row <= 10; ++row)
        EXPECT_EQ(run.Text(66, row, 6), row == cursor_row ? "<--QSL" : "      ") << "row " << row;
    }
  }
}

TEST_F(MenuTest, EmptyLogIgnoresContactKeys) {
  test::WriteBytes("TEST.LOG", "");
  test::WriteBytes("OP.USR", "YU1ZZ\r\n");
  EXPECT_FALSE(Run({key_enter, FKey(6), key_up, key_down, key_home, key_end, key_pgup, key_pgdn, FKey(5), FKey(4),
                    'x', key_enter}));
  EXPECT_EQ(state.contact_count, 0);
  EXPECT_EQ(state.list_row, 0);
  EXPECT_EQ(Qsl(), "");
  EXPECT_TRUE(rig.popups.Empty());
}

TEST_F(MenuTest, ScreenSaverLeavesItsKeyToTheMenu) {
  Files(3);
  const auto end = Run({AltKey('M'), key_esc, 'y'});
  ASSERT_TRUE(end);
  EXPECT_EQ(end->closing_text, " ZEK-QLBL ver 1.0\n");
}

}  // namespace
}  // namespace zk
