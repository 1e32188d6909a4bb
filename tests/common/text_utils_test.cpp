// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/text_utils.h"

#include <gtest/gtest.h>

#include "platform/fake/fixed_clock.h"
#include "screen_check.h"

namespace zk {
namespace {

TEST(RemoveChar, DropsEveryOccurrence) {
  EXPECT_EQ(RemoveChar("   7", ' '), "7");
  EXPECT_EQ(RemoveChar(" D L 1 A B C ", ' '), "DL1ABC");
  EXPECT_EQ(RemoveChar("", ' '), "");
  EXPECT_EQ(RemoveChar(std::string("a\0b", 3), '\0'), "ab");
}

TEST(UpperText, ChangesOnlyAsciiLetters) {
  EXPECT_EQ(UpperText("dl1abc/p 7z\x81\x84{`"), "DL1ABC/P 7Z\x81\x84{`");
}

TEST(FormatReal, FixedScientificAndWholeNumbers) {
  struct Case {
    double value;
    int width, decimals;
    const char* expected;
  };
  const Case cases[] = {
      {1234.56, 8, 0, "    1235"},
      {2.5, 8, 0, "       3"},
      {-2.5, 8, 0, "      -3"},
      {0.5, 1, 0, "1"},
      {3.5, 0, 0, "4"},
      {123456789.0, 3, 0, "123456789"},
      {3.14159, 8, 2, "    3.14"},
      {-0.125, 7, 1, "   -0.1"},
      {3.125, 6, 2, "  3.13"},
      {-3.125, 6, 2, " -3.13"},
      {12345.678, 3, 1, "12345.7"},
      {1234.5, 8, 8, " 1.2E+03"},
      {1234.56, 10, 12, " 1.235E+03"},
      {-0.00123, 10, 10, "-1.230E-03"},
      {1e100, 8, 9, "1.0E+100"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatReal(c.value, c.width, c.decimals), c.expected) << c.value << " " << c.width << " " << c.decimals;
}

TEST(WaitMs, WaitsThroughTheClock) {
  FixedClock clock;
  WaitMs(clock, 70000);
  EXPECT_EQ(clock.slept_ms, 70000);
  EXPECT_EQ(clock.MonotonicMs(), 70000);
}

// Reports a key after a number of polls and snapshots the screen at every poll,
// which is after each step of the saver.
class PollingKeyboard : public Keyboard {
 public:
  PollingKeyboard(const CellScreen& screen, int polls_before_key) : screen_(screen), polls_left_(polls_before_key) {}
  std::uint8_t ReadKeyChar() override {
    ++reads;
    return 'k';
  }
  bool KeyWaiting() override {
    steps.push_back(screen_.Cells());
    return --polls_left_ <= 0;
  }
  std::vector<std::array<Cell, screen_cells>> steps;
  int reads = 0;

 private:
  const CellScreen& screen_;
  int polls_left_;
};

struct Placed {
  int pos = -1;  // the saver's position: the text starts in cell pos + 1
  std::uint8_t colour = 0;
};

// Finds the text in a step's cells and checks that every other cell is black on black.
Placed FindText(const std::array<Cell, screen_cells>& cells, const std::string& text) {
  Placed found;
  for (int i = 0; i + static_cast<int>(text.size()) <= screen_cells; ++i) {
    if (cells[i].attr == 0) continue;
    found.pos = i - 1;
    found.colour = cells[i].attr;
    for (std::size_t k = 0; k < text.size(); ++k) {
      EXPECT_EQ(cells[i + k].ch, static_cast<std::uint8_t>(text[k]));
      EXPECT_EQ(cells[i + k].attr, found.colour);
    }
    for (int j = i + static_cast<int>(text.size()); j < screen_cells; ++j) EXPECT_EQ(cells[j].attr, 0) << j;
    break;
  }
  return found;
}

TEST(ScreenSaver, TextFallsRowByRowAndRestartsAtTheTop) {
  CellScreen screen;
  test::FillPattern(screen);
  screen.SetWindow(5, 5, 30, 10);
  screen.SetTextAttr(0x1F);
  const auto before = screen.Cells();
  const WindowState window_before = screen.SaveWindowState();
  const std::string text = "ZEKA ver 1.2\xE1  op. DL1ABC";
  FixedClock clock;
  PollingKeyboard keyboard(screen, 60);
  Console console{screen, keyboard, clock};

  ScreenSaver(console, text, 0x2F);

  ASSERT_EQ(keyboard.steps.size(), 60u);
  std::int64_t expected_wait = 0;
  Placed first;
  for (std::size_t step = 0; step < keyboard.steps.size(); ++step) {
    const Placed at = FindText(keyboard.steps[step], text);
    ASSERT_GE(at.pos, 0) << "step " << step;
    expected_wait += 2500 / at.pos + 140;
    const int fall = static_cast<int>(step % 25);  // 25 rows, then a new start
    if (fall == 0) {
      first = at;
      EXPECT_GE(at.pos, 1);
      EXPECT_LE(at.pos, 79 - static_cast<int>(text.size()));
      EXPECT_GE(at.colour, 1);
      EXPECT_LE(at.colour, 14);
    } else {
      EXPECT_EQ(at.pos, first.pos + 80 * fall) << "step " << step;
      EXPECT_EQ(at.colour, first.colour) << "step " << step;
    }
  }
  // The old characters stay where the text never was; only their colour went.
  EXPECT_EQ(keyboard.steps[0][1999].ch, before[1999].ch);
  EXPECT_EQ(clock.slept_ms, expected_wait);

  EXPECT_TRUE(screen.Cells() == before);
  EXPECT_EQ(screen.TextAttr(), 0x2F);
  WindowState window_after = screen.SaveWindowState();
  window_after.text_attr = window_before.text_attr;
  EXPECT_EQ(window_after, window_before);
  EXPECT_EQ(keyboard.reads, 0);  // the key is left for the caller
}

TEST(ScreenSaver, AnyTextLengthRunsAndRestores) {
  for (const std::string& text : {std::string(), std::string(78, 'x'), std::string(200, 'y')}) {
    CellScreen screen;
    test::FillPattern(screen);
    const auto before = screen.Cells();
    FixedClock clock;
    PollingKeyboard keyboard(screen, 30);
    Console console{screen, keyboard, clock};
    ScreenSaver(console, text, 0x07);
    EXPECT_TRUE(screen.Cells() == before) << text.size();
    EXPECT_EQ(keyboard.steps.size(), 30u);
  }
}

}  // namespace
}  // namespace zk
