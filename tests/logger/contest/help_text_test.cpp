// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/contest/help_text.h"

#include <gtest/gtest.h>

#include "platform/fake/fixed_clock.h"
#include "platform/fake/scripted_keyboard.h"

namespace zk {
namespace {

// Runs the viewer with the keys; `rows` gets the inside of the pop-up (columns
// 2-79, rows 2-24) as it stood when the keys ran out, then Esc leaves.
struct HelpRun {
  CellScreen screen;
  ScriptedKeyboard keys;
  FixedClock clock;
  std::array<Cell, screen_cells> seen{};

  void Run() {
    keys.on_empty = [this] {
      seen = screen.Cells();
      keys.Add(key_esc);
      keys.on_empty = nullptr;
    };
    Console console{screen, keys, clock};
    PopupStack popups(screen);
    const auto before = screen.Cells();
    ShowHelpText(console, popups);
    EXPECT_TRUE(popups.Empty());
    EXPECT_TRUE(screen.Cells() == before);
    EXPECT_TRUE(screen.CursorHidden());
  }
  // The text of help row i (1..23) from its column 6 on.
  std::string Row(int i) const {
    std::string s;
    for (int col = 7; col <= 78; ++col) s += static_cast<char>(seen[static_cast<std::size_t>(i * 80 + col - 1)].ch);
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
  std::uint8_t Attr(int i) const { return seen[static_cast<std::size_t>(i * 80 + 6)].attr; }
};

TEST(HelpText, SixtyLinesOfAtMostSeventyCharacters) {
  ASSERT_EQ(help_lines.size(), 60u);
  for (std::string_view line : help_lines) EXPECT_LE(line.size(), 70u) << line;
  EXPECT_EQ(help_lines[0].substr(help_lines[0].size() - 3), "\x18,\x19");
  EXPECT_EQ(help_lines[14], "CABRILLO          -  LOG to Cabrillo 3.0 format .CBR");
  EXPECT_EQ(help_lines[22], "Command QRQnn sets CW-acceleriation speed for \"+\" marked parts");
  EXPECT_EQ(help_lines[50], "Ctr-P               -  change points for QSO (use \x18,\x19,ESC)");
  EXPECT_EQ(help_lines[57], "+ (at line end)     -  write QSO + send F3");
  for (int empty : {19, 28, 59, 60}) EXPECT_TRUE(help_lines[static_cast<std::size_t>(empty - 1)].empty()) << empty;
}

TEST(HelpText, TheScpWordStandsUnderTheCommandsOnlyWithAList) {
  EXPECT_EQ(HelpLines(false), help_lines);
  const HelpText with = HelpLines(true);
  std::size_t quit = 0, keys = 0;
  for (std::size_t i = 0; i < help_lines.size(); ++i) {
    if (help_lines[i].starts_with("QUIT (Alt-X)")) quit = i;
    if (help_lines[i].starts_with("  K E Y S")) keys = i;
  }
  ASSERT_GT(quit, 0u);
  ASSERT_GT(keys, quit + 1);
  for (std::size_t i = 0; i <= quit; ++i) EXPECT_EQ(with[i], help_lines[i]) << i;
  EXPECT_EQ(with[quit + 1], "SCP               -  MASTER.SCP partial calls ON/OFF");
  // The notes move down one line into the empty one above the keys' page, which stays.
  for (std::size_t i = quit + 1; i + 1 < keys; ++i) EXPECT_EQ(with[i + 1], help_lines[i]) << i;
  for (std::size_t i = keys; i < help_lines.size(); ++i) EXPECT_EQ(with[i], help_lines[i]) << i;
  EXPECT_LE(with[quit + 1].size(), 70u);
}

TEST(HelpText, KeysMoveTheFirstLineWithinItsLimits) {
  struct Case {
    int top;
    KeyCode key;
    int after;
  };
  for (const Case& c : {Case{0, key_up, 0}, Case{5, key_up, 4}, Case{36, key_down, 37}, Case{37, key_down, 37},
                        Case{0, key_pgdn, 23}, Case{13, key_pgdn, 36}, Case{14, key_pgdn, 37}, Case{23, key_pgdn, 37},
                        Case{37, key_pgup, 14}, Case{24, key_pgup, 1}, Case{23, key_pgup, 0}, Case{5, 'x', 5}})
    EXPECT_EQ(HelpTopAfterKey(c.top, c.key), c.after) << c.top << " " << c.key;
}

TEST(HelpText, FirstPageInItsColours) {
  HelpRun run;
  run.Run();
  EXPECT_EQ(run.Row(1), help_lines[0]);
  EXPECT_EQ(run.Row(3), "*SOUNDnnn,/SOUND  -  CW sidetone ON/OFF (nnn = freq.)");
  EXPECT_EQ(run.Row(23), "Command QRQnn sets CW-acceleriation speed for \"+\" marked parts");
  EXPECT_EQ(run.Attr(1), 0x1B) << "a line starting with a blank: light cyan on blue";
  EXPECT_EQ(run.Attr(3), 0x1E) << "other lines: yellow on blue";
}

TEST(HelpText, DownStopsWithTheLastLineOnTheLastRow) {
  HelpRun run;
  for (int i = 0; i < 40; ++i) run.keys.Add(key_down);
  run.keys.Add('q');  // any other key only redraws
  run.Run();
  EXPECT_EQ(run.Row(1), help_lines[37]);
  EXPECT_EQ(run.Row(21), help_lines[57]);
  EXPECT_EQ(run.Row(22), "");
  EXPECT_EQ(run.Row(23), "");

  HelpRun paged;
  paged.keys.Add({key_pgdn, key_pgdn, key_pgdn, key_pgup});
  paged.Run();
  EXPECT_EQ(paged.Row(1), help_lines[14]);
}

}  // namespace
}  // namespace zk
