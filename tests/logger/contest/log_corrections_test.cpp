// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/contest/log_corrections.h"

#include <gtest/gtest.h>

#include <functional>

#include "logger/contest/entry_loop.h"
#include "logger/contest/entry_screen.h"
#include "logger/contest/rules_context.h"
#include "logger/contest/startup.h"
#include "logger/contest/statistics_panel.h"
#include "logger_fixture.h"

namespace zk {
namespace {

using testing::ReadBytes;

constexpr std::string_view country_file =
    "1 DL    ,DA,DB,DC,DD,DF,DG,DH,DJ,DK,DL,DM,\r\n1 OK    ,OK,OL,\r\n3 K     ,K,N,W,\r\n";

// A contest run through the entry loop; the key script ends in the middle of
// the run, as a kill -9 would: only what is on disk by then counts.
class Corrections : public ::testing::Test {
 protected:
  testing::ScratchFolder folder;
  testing::ThrowOnFatal fatal;
  testing::TestLogger t;
  LoggerState& state = t.state;

  void SetUp() override { Prepare(t); }
  static void Prepare(testing::TestLogger& logger) {
    SetContestName(logger.state, "TEST");
    logger.state.prefixes = ParseCountryFile(country_file);
    DrawEntryFixedParts(logger.screen);
  }
  void Run() {
    try {
      RunEntryLoop(state);
    } catch (const KeyScriptEnded&) {
    }
  }
  void Type(std::string_view text) {
    t.keys.Type(text);
    Run();
  }
  void Press(std::initializer_list<KeyCode> keys) {
    t.keys.Add(keys);
    Run();
  }
  // The log file's contacts, decoded.
  static std::vector<QsoRecord> FileContacts() {
    const std::string bytes = ReadBytes("TEST.LOG");
    std::vector<QsoRecord> records;
    for (std::size_t at = 0; at + qso_record_size <= bytes.size(); at += qso_record_size)
      records.push_back(QsoRecord::Decode(reinterpret_cast<const std::uint8_t*>(bytes.data()) + at));
    return records;
  }
  // Every logged contact in memory stands in the file as it is.
  void ExpectFileAsMemory(const std::string& what) {
    const std::vector<QsoRecord> file = FileContacts();
    ASSERT_EQ(static_cast<int>(file.size()), state.log.LoggedCount()) << what;
    for (int n = 1; n < state.log.next_qso; ++n)
      EXPECT_TRUE(file[static_cast<std::size_t>(n - 1)] == state.log.Slot(n)) << what << ": contact " << n;
  }
  static std::vector<std::string> Panel(const CellScreen& screen) {
    std::vector<std::string> rows;
    for (int row = 7; row <= 19; ++row) rows.push_back(screen.RowText(row).substr(61, 19));
    return rows;
  }
  // The statistics panel of a logger started afresh on the file.
  static std::vector<std::string> PanelAfterRestart(int current_band) {
    testing::TestLogger again;
    Prepare(again);
    ReadLogBack(again.state.files, again.state.stored, again.state.log);
    for (int k = 1; k < again.state.log.next_qso; ++k)
      IsNewMult(again.state.rules.mults, again.state.log, again.state.prefixes, k, true);
    again.state.log.current_band = current_band;
    ShowStatistics(RulesFor(again.state));
    return Panel(again.screen);
  }
};

TEST_F(Corrections, EachChangeToALoggedContactIsOnDiskAtOnce) {
  struct Case {
    const char* name;
    std::vector<KeyCode> keys;  // from the new contact 4
    std::function<bool(const QsoRecord&)> changed;
  };
  auto text = [](std::string_view s) { return std::vector<KeyCode>(s.begin(), s.end()); };
  auto join = [](std::vector<KeyCode> a, const std::vector<KeyCode>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const std::vector<KeyCode> to_2 = {key_up, key_up};
  const Case cases[] = {
      {"report typed over, left upwards", join(join(to_2, text("\r579")), {key_up}),
       [](const QsoRecord& r) { return r.rst_sent == "579"; }},
      {"call typed over, left downwards", join(join(to_2, text("\bB")), {key_down}),
       [](const QsoRecord& r) { return r.call == "OK1BB"; }},
      {"points by hand, still on the contact", join(to_2, {16, key_up, key_up, 'x'}),
       [](const QsoRecord& r) { return r.points == 3; }},
      {"time by hand", join(join(to_2, {AltKey('F')}), text("0930\r\r")),
       [](const QsoRecord& r) { return r.time_on == "0930"; }},
      {"part 2", join(to_2, {AltKey('2')}), [](const QsoRecord& r) { return r.part == 2; }},
      {"band up", join(to_2, {AltFKey(1)}), [](const QsoRecord& r) { return r.band == "15 "; }},
      {"cancelled", join(to_2, {AltKey('W')}), [](const QsoRecord& r) { return r.Cancelled() && r.points == 0; }},
      {"cancelled and logged again", join(join(to_2, {AltKey('W')}), text("\r\r\r\r")),
       [](const QsoRecord& r) { return r.qso_nr == "   2" && r.points == 1; }},
  };
  for (const Case& c : cases) {
    testing::ScratchFolder own_folder;
    testing::TestLogger run;
    Prepare(run);
    run.keys.Type("DL1ABC 1\rOK1BA 2\rDK2XY 3\r");
    for (KeyCode key : c.keys) run.keys.Add(key);
    try {
      RunEntryLoop(run.state);
    } catch (const KeyScriptEnded&) {
    }
    const QsoLog& log = run.state.log;
    ASSERT_EQ(log.next_qso, 4) << c.name;
    const std::vector<QsoRecord> file = FileContacts();
    ASSERT_EQ(file.size(), 3u) << c.name;
    EXPECT_TRUE(c.changed(log.Slot(2))) << c.name << ": not made";
    for (int n = 1; n <= 3; ++n)
      EXPECT_TRUE(file[static_cast<std::size_t>(n - 1)] == log.Slot(n)) << c.name << ": contact " << n;
    EXPECT_EQ(Panel(run.screen), PanelAfterRestart(log.current_band)) << c.name;
  }
}

// DL1ABC brings DL on 20 m, OK1AA brings OK, DK2XY is DL again: 2 x 3 = 6.
class EditedMultipliers : public Corrections {
 protected:
  void SetUp() override {
    Corrections::SetUp();
    Type("DL1ABC 1\rOK1AA 2\rDK2XY 3\r");
    EXPECT_EQ(Row(10), " 20    3   2     3 ");
    EXPECT_EQ(Row(19), " SCORE          6  ");
    Press({key_up, key_up, key_up});  // the entry line on contact 1
  }
  std::string Row(int row) const { return t.Text(row, 62, 19); }
};

TEST_F(EditedMultipliers, ABandMoveLeavesTheCountryOnTheBandItLeft) {
  Press({AltFKey(2)});  // contact 1 to 40 m
  EXPECT_EQ(state.log.Slot(1).band, "40 ");
  // 20 m keeps DL through DK2XY; 40 m gains it: 3 x 3 = 9.
  EXPECT_EQ(Row(9), " 40    1   1     1 ");
  EXPECT_EQ(Row(10), " 20    2   2     2 ");
  EXPECT_EQ(Row(14), " TOTAL     3     3 ");
  EXPECT_EQ(Row(19), " SCORE          9  ");
  EXPECT_EQ(state.log.Slot(1).mult, "DL   ");
  EXPECT_EQ(state.log.Slot(3).mult, "DL   ");
  EXPECT_EQ(t.LogLine(3).substr(51, 6), "DL    ");  // the contact that holds it now shows it
  ExpectFileAsMemory("after the move");
  const std::vector<std::string> panel = Panel(t.screen);
  EXPECT_EQ(PanelAfterRestart(state.log.current_band), panel);

  // Moved back, contact 1 holds DL on 20 m again and 40 m has none.
  Press({AltFKey(1)});
  EXPECT_EQ(Row(9), " 40    0   0     0 ");
  EXPECT_EQ(Row(10), " 20    3   2     3 ");
  EXPECT_EQ(state.log.Slot(1).mult, "DL   ");
  EXPECT_EQ(state.log.Slot(3).mult, "");
  ExpectFileAsMemory("after the move back");
}

TEST_F(EditedMultipliers, ACallOfAnotherCountryLeavesTheOldCountryCounted) {
  t.keys.Add({key_backspace, key_backspace, key_backspace, key_backspace, key_backspace, key_backspace});
  Type("K1ZZ\r\r\r\r");  // logged again as a K station
  // K1ZZ, OK1AA and DK2XY: three countries on 20 m and 3 + 1 + 1 points.
  EXPECT_EQ(Row(10), " 20    3   3     5 ");
  EXPECT_EQ(Row(19), " SCORE         15  ");
  EXPECT_EQ(state.log.Slot(1).mult, "K    ");
  EXPECT_EQ(state.log.Slot(3).mult, "DL   ");
  ExpectFileAsMemory("after the edit");
  EXPECT_EQ(PanelAfterRestart(state.log.current_band), Panel(t.screen));
}

TEST_F(EditedMultipliers, BrowsingAndLookingWriteNothing) {
  std::filesystem::remove("TEST.LOG");  // a write would bring it back
  // Enter on DK2XY's call resolves it to DL again, which the rebuild takes
  // back when the entry line returns to the call field: nothing changed.
  Press({key_down, key_down});
  Type("\r\t");
  Press({key_up, key_up, key_down});
  EXPECT_FALSE(std::filesystem::exists("TEST.LOG"));
  EXPECT_EQ(state.log.Slot(3).mult, "");
  EXPECT_TRUE(CorrectedContacts(state.stored, state.log).empty());
}

}  // namespace
}  // namespace zk
