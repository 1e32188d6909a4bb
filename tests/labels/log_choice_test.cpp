// SPDX-License-Identifier: GPL-3.0-or-later
#include "labels/log_choice.h"

#include <gtest/gtest.h>

#include "labels_fixture.h"

namespace zk {
namespace {

struct LogChoiceTest : ::testing::Test {
  test::ScratchFolder folder;
  test::LabelsRig rig;
  LabelState state;
};

TEST_F(LogChoiceTest, ScanListsDosNamesSortedAndAtMostTwentyTwo) {
  for (char c = 'A'; c <= 'X'; ++c) test::WriteBytes(std::string("LOG") + c + ".LOG", "");
  test::WriteBytes("lower.log", "");
  for (const char* odd : {"toolongname.log", "a.b.log", ".log", "note.txt"}) test::WriteBytes(odd, "");
  ScanNames(state.log_files, "LOG");
  ASSERT_EQ(state.log_files.last, 21);
  EXPECT_EQ(state.log_files.names[0], "LOGA");
  EXPECT_EQ(state.log_files.names[21], "LOGV");

  NameTable small;
  for (const auto& entry : std::filesystem::directory_iterator(".")) std::filesystem::remove(entry.path());
  test::WriteBytes("x.Usr", "");
  test::WriteBytes("a.b.usr", "");
  ScanNames(small, "USR");
  ASSERT_EQ(small.last, 0);
  EXPECT_EQ(small.names[0], "X");
  ScanNames(small, "LOG");
  EXPECT_EQ(small.last, -1);
}

TEST_F(LogChoiceTest, LoadsEveryRecordOfALongLog) {
  test::WriteBytes("BIG.LOG", test::LogBytes(test::NumberedContacts(7001)));
  LoadLog(state, rig.screen, "BIG.LOG");
  EXPECT_EQ(state.contact_count, 7001);
  EXPECT_EQ(state.current, 7001);
  EXPECT_EQ(state.Contact(7001).call, "C7001");

  test::WriteBytes("EMPTY.LOG", "");
  LoadLog(state, rig.screen, "empty.log");
  EXPECT_EQ(state.contact_count, 0);
  EXPECT_EQ(state.current, 0);
}

TEST_F(LogChoiceTest, ARecordStillBeingWrittenIsNotShown) {
  // The logger may have written part of its next record: only whole ones count.
  const std::string two = test::LogBytes(test::NumberedContacts(2));
  const std::string third = test::LogBytes(test::NumberedContacts(3)).substr(two.size());
  test::WriteBytes("LIVE.LOG", two + third.substr(0, 40));
  LoadLog(state, rig.screen, "LIVE.LOG");
  EXPECT_EQ(state.contact_count, 2);
  EXPECT_EQ(state.Contact(2).call, "C2");
}

TEST_F(LogChoiceTest, MissingFilesStopTheProgramWithTheirTexts) {
  auto end = test::RunUntilEnd([&] { LoadLog(state, rig.screen, "GONE.LOG"); });
  ASSERT_TRUE(end);
  EXPECT_EQ(end->closing_text, "File not found\nZEKQLBL ver 1.0\n");
  EXPECT_EQ(end->exit_code, 1);

  end = test::RunUntilEnd([&] { ChooseLog(state, rig.io); });
  ASSERT_TRUE(end);
  EXPECT_EQ(end->closing_text, "No log file exists.\nZEKQLBL ver 1.0\n");
  EXPECT_EQ(end->exit_code, 1);
  EXPECT_EQ(rig.screen.RowText(1).substr(0, 20), "No log file exists. ");
  EXPECT_EQ(rig.screen.RowText(2).substr(0, 16), "ZEKQLBL ver 1.0 ");
  EXPECT_EQ(rig.Attr(1, 1), start_attr);
}

TEST_F(LogChoiceTest, EscInTheListStops) {
  test::WriteBytes("TEST.LOG", "");
  ScanNames(state.log_files, "LOG");
  rig.keys.Add(key_esc);
  const auto end = test::RunUntilEnd([&] { ChooseLog(state, rig.io); });
  ASSERT_TRUE(end);
  EXPECT_EQ(end->closing_text, "No log file selected.\nZEKQLBL ver 1.0\n");
  EXPECT_EQ(end->exit_code, 0);  // the operator's own choice
}

TEST_F(LogChoiceTest, ChosenLogIsLoadedAndItsLabelFileCreated) {
  test::WriteBytes("ONE.LOG", test::LogBytes(test::NumberedContacts(3)));
  test::WriteBytes("two.log", test::LogBytes(test::NumberedContacts(5)));
  ScanNames(state.log_files, "LOG");
  rig.keys.Add({'b', key_enter});
  ChooseLog(state, rig.io);
  EXPECT_EQ(state.log_file_name, "TWO.LOG");
  EXPECT_EQ(state.qsl_file_name, "TWO.QSL");
  EXPECT_EQ(state.contact_count, 5);
  EXPECT_EQ(state.last_log_choice, 1);
  EXPECT_EQ(test::ReadBytes("TWO.QSL"), "");
  EXPECT_TRUE(rig.popups.Empty());

  // The printer target creates no label file; the list starts on the last choice.
  state.target = target_printer;
  rig.keys.Add(key_enter);
  ChooseLog(state, rig.io);
  EXPECT_EQ(state.log_file_name, "TWO.LOG");
  EXPECT_FALSE(test::ReadBytes("ONE.QSL"));
}

TEST_F(LogChoiceTest, TwentyTwoLogsFitTheirPopup) {
  for (char c = 'A'; c <= 'V'; ++c) test::WriteBytes(std::string("LOG") + c + ".LOG", "");
  ScanNames(state.log_files, "LOG");
  rig.keys.Add('v');
  bool seen = false;
  rig.keys.on_empty = [&] {
    if (seen) return;
    seen = true;
    EXPECT_EQ(rig.screen.At(54, 25).ch, 0xC8);  // bottom-left corner on the last row
    EXPECT_EQ(rig.Text(60, 24, 10), "V.  LOGV  ");
    rig.keys.Add(key_enter);
  };
  ChooseLog(state, rig.io);
  EXPECT_EQ(state.log_file_name, "LOGV.LOG");
}

}  // namespace
}  // namespace zk
