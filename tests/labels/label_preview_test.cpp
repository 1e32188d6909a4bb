// SPDX-License-Identifier: GPL-3.0-or-later
#include "labels/label_preview.h"

#include <gtest/gtest.h>

#include "labels_fixture.h"

namespace zk {
namespace {

struct PreviewTest : ::testing::Test {
  test::LabelsRig rig;
  LabelState state;

  PreviewTest() {
    state.contacts = {test::Contact(7, "DL1ABC")};
    state.contact_count = 1;
    state.current = 1;
    state.operator_info = test::SampleOperator();
  }
  void Show(std::uint8_t size, int rows = 8, std::uint8_t font = font_standard) {
    state.label_size = size;
    state.user_rows = rows;
    state.font = font;
    rig.screen.SetTextAttr(0x70);
    ShowPreview(state, rig.io, false);
  }
  // The content row (1-based inside the frame) as text.
  std::string ContentRow(const PreviewFrame& f, int row) const {
    return rig.Text(f.x1 + 1, f.y1 + row, f.x2 - f.x1 - 1);
  }
};

TEST_F(PreviewTest, FramesOfEverySize) {
  const struct {
    std::uint8_t size;
    int rows;
    std::uint8_t font;
    int x1, y1, x2, y2;
    std::string_view title;
  } cases[] = {
      {size_a, 8, 0, 16, 5, 64, 14, " V I E W   1 X 3.5 "},  {size_b, 8, 0, 16, 5, 64, 18, " V I E W   1.5 X 3.5 "},
      {size_c, 8, 0, 10, 5, 70, 14, " V I E W  1 X 4 "},      {size_d, 8, 0, 10, 5, 70, 18, " V I E W  1.5 X 4 "},
      {size_e, 8, 0, 10, 5, 70, 22, " V I E W  2 X 4 "},      {size_f, 20, 0, 15, 2, 65, 23, " USER DEFINED "},
      {size_f, 5, 0, 15, 10, 65, 16, " USER DEFINED "},       {size_f, 12, 1, 10, 6, 70, 19, " USER DEFINED "},
      {size_f, 12, 255, 15, 6, 65, 19, " USER DEFINED "},
  };
  for (const auto& c : cases) {
    test::LabelsRig fresh;
    state.label_size = c.size;
    state.user_rows = c.rows;
    state.font = c.font;
    ShowPreview(state, fresh.io, false);
    SCOPED_TRACE(testing::Message() << int(c.size) << " " << c.rows << " " << int(c.font));
    EXPECT_EQ(fresh.screen.At(c.x1, c.y1).ch, 0xC9);
    EXPECT_EQ(fresh.screen.At(c.x2, c.y2).ch, 0xBC);
    EXPECT_EQ(fresh.screen.At(c.x1 - 1, c.y1).ch, ' ');
    EXPECT_EQ(fresh.screen.At(c.x2 + 1, c.y2).ch, ' ');
    EXPECT_NE(fresh.screen.RowText(c.y1).find(c.title), std::string::npos);
    EXPECT_EQ(fresh.screen.At(c.x1 + 1, c.y1).attr, 13);
  }
}

TEST_F(PreviewTest, TwentyRowsStandardHasFourEmptyLinesOnTop) {
  Show(size_f, 20);
  const PreviewFrame f = PreviewFrameFor(size_f, 20, font_standard);
  for (int row = 1; row <= 4; ++row) EXPECT_EQ(ContentRow(f, row), std::string(49, ' ')) << row;
  EXPECT_EQ(ContentRow(f, 5).substr(0, 25), "   To radio :      DL1ABC");
  EXPECT_EQ(ContentRow(f, 7).substr(0, 27), "   Confirming 2-way contact");
  EXPECT_EQ(ContentRow(f, 15).substr(0, 29), "   Vy 73 & GL de Mika - YU1ZZ");
  EXPECT_EQ(rig.Attr(f.x1 + 1, f.y1 + 1), 0x70);
}

TEST_F(PreviewTest, FiveRowsFillTheFrameWithoutScrolling) {
  Show(size_f, 5);
  const PreviewFrame f = PreviewFrameFor(size_f, 5, font_standard);
  EXPECT_EQ(ContentRow(f, 1).substr(0, 25), "   To radio :      DL1ABC");
  EXPECT_EQ(ContentRow(f, 4).substr(0, 22), "   RIG: FT-990 ANT: GP");
  EXPECT_EQ(ContentRow(f, 5).substr(0, 29), "   Vy 73 & GL de Mika - YU1ZZ");
}

TEST_F(PreviewTest, SizeEScrollsOneRowWithItsLastLineEnd) {
  Show(size_e);
  const PreviewFrame f = PreviewFrameFor(size_e, 8, font_standard);
  // Three empty lines were written on top; the sixteenth line end scrolled one away.
  EXPECT_EQ(ContentRow(f, 2), std::string(59, ' '));
  EXPECT_EQ(ContentRow(f, 3).substr(0, 25), "   To radio :      DL1ABC");
  EXPECT_EQ(ContentRow(f, 5).substr(0, 27), "   Confirming 2-way contact");
  EXPECT_EQ(ContentRow(f, 13).substr(0, 29), "   Vy 73 & GL de Mika - YU1ZZ");
  EXPECT_EQ(ContentRow(f, 16), std::string(59, ' '));
}

TEST_F(PreviewTest, SmallSizesPlaceTheirLines) {
  Show(size_a);
  PreviewFrame f = PreviewFrameFor(size_a, 8, 0);
  EXPECT_EQ(ContentRow(f, 1), std::string(47, ' '));
  EXPECT_EQ(ContentRow(f, 4).substr(0, 37), "   24-06-98 at 1423Z on 80 m  RST 599");
  EXPECT_EQ(ContentRow(f, 5).substr(0, 16), "   RIG :  FT-990");

  rig.popups.ClosePopup();
  Show(size_d);
  f = PreviewFrameFor(size_d, 8, 0);
  EXPECT_EQ(ContentRow(f, 3).substr(0, 25), "   To radio :      DL1ABC");
  EXPECT_EQ(ContentRow(f, 4), std::string(59, ' '));
  EXPECT_EQ(ContentRow(f, 9).substr(0, 29), "   Vy 73 & GL de Mika - YU1ZZ");
}

TEST_F(PreviewTest, WaitingPreviewTakesEveryWaitingKeyAndCloses) {
  const std::vector<Cell> before(rig.screen.Cells().begin(), rig.screen.Cells().end());
  rig.keys.Add({key_down, 'x', key_enter});
  ShowPreview(state, rig.io, true);
  EXPECT_TRUE(rig.keys.Empty());
  EXPECT_TRUE(rig.popups.Empty());
  EXPECT_TRUE(std::equal(before.begin(), before.end(), rig.screen.Cells().begin()));
}

}  // namespace
}  // namespace zk
