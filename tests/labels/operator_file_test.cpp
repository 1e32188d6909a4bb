// SPDX-License-Identifier: GPL-3.0-or-later
#include "labels/operator_file.h"

#include <gtest/gtest.h>

#include "labels/line_input.h"
#include "labels/log_choice.h"
#include "labels_fixture.h"

namespace zk {
namespace {

struct OperatorTest : ::testing::Test {
  test::ScratchFolder folder;
  test::LabelsRig rig;
  LabelState state;

  // Runs the next step of a dialog once the keys typed so far are used up.
  void Then(std::function<void()> step) {
    rig.keys.on_empty = [this, step] {
      // Copies first: clearing on_empty destroys this closure.
      ScriptedKeyboard& keys = rig.keys;
      const std::function<void()> next = step;
      keys.on_empty = nullptr;
      next();
    };
  }
};

TEST(OperatorFile, ParsesFourLinesCutToTheirFields) {
  const struct {
    std::string_view text;
    std::string_view call, rig, antenna, name;
  } cases[] = {
      {"YU1ZZ\r\nFT-990\r\nGP\r\nMika\r\n", "YU1ZZ", "FT-990", "GP", "Mika"},
      {"YU1ZZ\r\nFT-990\r\n", "YU1ZZ", "FT-990", "", ""},
      {"A\nB\nC\nD", "A", "B", "C", "D"},
      {"ABCDEFGHIJKLMNOPQRS\r\nrig\r\nant\r\nMaximilian\r\n", "ABCDEFGHIJKLMNOP", "rig", "ant", "Maximili"},
      {"K1A\r\n\x1A" "junk\r\n", "K1A", "", "", ""},
      {"", "", "", "", ""},
  };
  for (const auto& c : cases) {
    const OperatorInfo op = ParseOperatorFile(c.text);
    EXPECT_EQ(op.call, c.call);
    EXPECT_EQ(op.rig, c.rig);
    EXPECT_EQ(op.antenna, c.antenna);
    EXPECT_EQ(op.name, c.name);
  }
}

TEST(OperatorFile, TypedNamesGiveBaseNamesOfTheCurrentFolder) {
  const struct {
    std::string_view typed, base;
  } cases[] = {{"station.txt", "STATION"}, {"home", "HOME"}, {"abcdefghij", "ABCDEFGH"},
               {"../x", ""},               {"a/b", ""},     {"", ""},
               {"my op", ""},              {"*", ""}};
  for (const auto& c : cases) EXPECT_EQ(OperatorBaseName(c.typed), c.base) << c.typed;
}

TEST_F(OperatorTest, FormSavesTheTypedDataAsANewFile) {
  rig.keys.Type("station.txt\ryu1zz\rft-990 100w\rgp\rMika\r");
  Then([this] {
    EXPECT_EQ(rig.Text(3, 3, 47), "  Enter name of the OPERATOR file : station.txt");
    EXPECT_EQ(rig.Text(3, 8, 26), "  ------------------------");
    EXPECT_EQ(rig.Text(3, 12, 18), "  Call  -  YU1ZZ  ");
    EXPECT_EQ(rig.Text(3, 15, 17), "  NAME  -  Mika  ");
    EXPECT_EQ(rig.Text(3, 18, 29), "  Do you wish to save ? (Y/N)");
    EXPECT_EQ(rig.screen.CursorColumn(), 28);
    EXPECT_EQ(rig.screen.CursorRow(), 18);
    EXPECT_EQ(rig.Attr(3, 3), 0x17);
    rig.keys.Add('y');
    Then([this] {
      EXPECT_EQ(rig.Text(3, 19, 44), "  Info saved in STATION.USR file !  any key.");
      rig.keys.Add({key_down, 'z'});
    });
  });
  ChooseOperator(state, rig.io);
  EXPECT_EQ(test::ReadBytes("STATION.USR"), "YU1ZZ\r\nFT-990 100W\r\nGP\r\nMika\r\n");
  EXPECT_EQ(state.operator_file_name, "STATION.USR");
  EXPECT_TRUE(rig.keys.Empty());
  EXPECT_TRUE(rig.popups.Empty());
  EXPECT_EQ(rig.Text(31, 21, 13), "CALL :  YU1ZZ");
  EXPECT_EQ(rig.Text(31, 24, 12), "NAME :  Mika");
}

TEST_F(OperatorTest, AnswerNoKeepsTheDataWithoutAFile) {
  rig.keys.Type("guest\rdl1abc\rts-50\rdipole\rAnna\rn");
  EnterOperator(state, rig.io);
  EXPECT_FALSE(test::ReadBytes("GUEST.USR"));
  EXPECT_EQ(state.operator_info.call, "DL1ABC");
  EXPECT_EQ(state.operator_info.rig, "TS-50");
  EXPECT_EQ(state.operator_info.antenna, "DIPOLE");
  EXPECT_EQ(state.operator_info.name, "Anna");
  EXPECT_TRUE(rig.popups.Empty());
}

TEST_F(OperatorTest, ExistingFileIsLoadedWithoutFurtherQuestions) {
  test::WriteBytes("home.usr", "YU7AA\r\nIC-706\r\n");
  rig.keys.Type("Home\r");
  EnterOperator(state, rig.io);  // reading past the script would throw
  EXPECT_EQ(state.operator_info.call, "YU7AA");
  EXPECT_EQ(state.operator_info.antenna, "");
  EXPECT_EQ(state.operator_info.name, "");
  EXPECT_TRUE(rig.popups.Empty());
}

TEST_F(OperatorTest, NameOutsideTheFolderIsAskedAgainOnTheSameRow) {
  test::WriteBytes("OK.USR", "K1A\r\n");
  rig.keys.Type("../x\r");
  Then([this] {
    EXPECT_EQ(rig.Text(3, 3, 40), "  Enter name of the OPERATOR file :     ");
    rig.keys.Type("a/b\rok\r");
  });
  EnterOperator(state, rig.io);
  EXPECT_EQ(state.operator_file_name, "OK.USR");
  EXPECT_EQ(state.operator_info.call, "K1A");
}

TEST_F(OperatorTest, PickListOffersEveryFileAndANewOne) {
  test::WriteBytes("AAA.USR", "K1A\r\nR1\r\nA1\r\nAl\r\n");
  test::WriteBytes("BBB.USR", "K2B\r\nR2\r\nA2\r\nBo\r\n");
  test::WriteBytes("CCC.USR", "K3C\r\nR3\r\nA3\r\nCy\r\n");
  ScanNames(state.operator_files, "USR");
  rig.keys.Type("d");
  Then([this] {
    EXPECT_EQ(rig.Text(60, 3, 8), "A.  AAA ");
    EXPECT_EQ(rig.Text(60, 6, 16), "D.  NEW FILE... ");
    EXPECT_EQ(rig.Attr(60, 3) & 0x0F, 7);
    EXPECT_EQ(rig.Attr(64, 6), 0x0F ^ 0x40);  // the bar stands on the new-file row
    EXPECT_EQ(rig.screen.At(54, 7).ch, 0xC8);
    rig.keys.Add(key_enter);
    Then([this] {
      EXPECT_NE(rig.screen.RowText(2).find(" USER DATA "), std::string::npos);
      EXPECT_EQ(rig.popups.Depth(), 1);
      rig.keys.Type("bbb\r");
    });
  });
  ChooseOperator(state, rig.io);
  EXPECT_EQ(state.operator_info.call, "K2B");
  EXPECT_EQ(state.last_operator_choice, 3);

  rig.keys.Add({'b', key_enter});
  ChooseOperator(state, rig.io);
  EXPECT_EQ(state.operator_file_name, "BBB.USR");
  EXPECT_EQ(rig.Text(31, 22, 10), "TX   :  R2");
}

TEST_F(OperatorTest, BarStaysInsideTheListWhenFilesWereRemoved) {
  test::WriteBytes("AAA.USR", "K1A\r\n");
  test::WriteBytes("BBB.USR", "K2B\r\n");
  test::WriteBytes("CCC.USR", "K3C\r\n");
  ScanNames(state.operator_files, "USR");
  rig.keys.Add({'c', key_enter});
  ChooseOperator(state, rig.io);
  ASSERT_EQ(state.last_operator_choice, 2);

  std::filesystem::remove("BBB.USR");
  std::filesystem::remove("CCC.USR");
  ScanNames(state.operator_files, "USR");
  Then([this] {
    // One name and the new-file row; the bar stands on the last row of the list.
    EXPECT_EQ(rig.Text(60, 4, 16), "B.  NEW FILE... ");
    EXPECT_EQ(rig.Attr(64, 4), 0x0F ^ 0x40);
    EXPECT_EQ(rig.screen.At(64, 5).attr, rig.screen.At(63, 5).attr);  // the bottom frame is untouched
    rig.keys.Add('a');
    rig.keys.Add(key_enter);
  });
  ChooseOperator(state, rig.io);
  EXPECT_EQ(state.operator_info.call, "K1A");
  EXPECT_TRUE(rig.popups.Empty());
}

TEST_F(OperatorTest, TwentyTwoFilesShowTwentyOneAndFitTheScreen) {
  for (char c = 'A'; c <= 'V'; ++c) test::WriteBytes(std::string("OP") + c + ".USR", "K1" + std::string(1, c) + "\r\n");
  ScanNames(state.operator_files, "USR");
  ASSERT_EQ(state.operator_files.last, 21);
  Then([this] {
    EXPECT_EQ(rig.screen.At(54, 25).ch, 0xC8);
    EXPECT_EQ(rig.Text(60, 23, 8), "U.  OPU ");
    EXPECT_EQ(rig.Text(60, 24, 16), "V.  NEW FILE... ");
    rig.keys.Add(key_esc);  // Esc does not cancel: it opens the form
    Then([this] {
      EXPECT_NE(rig.screen.RowText(2).find(" USER DATA "), std::string::npos);
      rig.keys.Type("opv\r");  // the file left out of the list is still reached by name
    });
  });
  ChooseOperator(state, rig.io);
  EXPECT_EQ(state.operator_info.call, "K1V");
}

TEST_F(OperatorTest, LineInputEditsAndStopsAtTheWindowEdge) {
  rig.screen.SetWindow(11, 5, 20, 6);
  rig.screen.ClearWindow();
  rig.keys.Type("abx");
  rig.keys.Add({key_backspace, key_left, 9});
  rig.keys.Type("cdefghijk\r");
  EXPECT_EQ(ReadTypedLine(rig.io.console, 16), "abcdefghi");
  EXPECT_EQ(rig.Text(11, 5, 10), "abcdefghi ");
}

}  // namespace
}  // namespace zk
