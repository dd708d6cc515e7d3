// SPDX-License-Identifier: MIT
// A pattern of 1,000 x 1,000 cells (500,000 tiles, built by hand) held and shown in
// the main window: drawn by colour at a frame of less than a pixel a cell, counted
// in the usage table, held under its label, exported small.
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>

#include "support/pattern_pictures.h"
#include "support/window_fixture.h"
#include "ui/document_model.h"
#include "ui/pattern_display.h"
#include "ui/usagegrid.h"

namespace windowtest {
namespace {

using Column = tilearea::TUsageGrid::Column;

class LargePatternTest : public WindowTest {
 protected:
  // Held and shown: red tiles left of column `split`, blue from it on.
  void HoldAndShow(int cols, int rows, int split) {
    SetTable({{"D", "1", "2", "1000000", "0000FF"}}, rows, cols);
    in->ComputeAndStoreUnitSize();
    in->Engine().SetPattern(
        testsupport::Dominoes(cols, rows, [&](int c, int) { return c < split ? 0x0000FF : 0xFF0000; }));
    form->SaveBtnClick();
    SelectHeld(0);
  }

  // The colours in the drawing's pixels of the area at the window's frame: red,
  // blue and anything else.
  std::array<int, 3> AreaColours(int cols, int rows) const {
    const QImage img = in->Drawing->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const tiling::TDrawFrame& f = form->ViewFrame;
    std::array<int, 3> n{};
    for (int64_t y = f.Y(0); y < f.Y(rows); ++y)
      for (int64_t x = f.X(0); x < f.X(cols); ++x) {
        const QRgb px = img.pixel(static_cast<int>(x), static_cast<int>(y));
        ++n[px == qRgb(255, 0, 0) ? 0 : px == qRgb(0, 0, 255) ? 1 : 2];
      }
    return n;
  }
};

TEST_F(LargePatternTest, AMillionCellsAreHeldShownCountedAndDrawnByColour) {
  HoldAndShow(1000, 1000, 500);
  ASSERT_EQ(in->HeldPatternCount(), 1);
  EXPECT_EQ(HeldLabel(0), "#1");
  EXPECT_EQ(in->HeldPattern(0).Count(), 500000);
  EXPECT_EQ(form->Pattern().Count(), 500000);
  EXPECT_EQ(in->UsageGrid->Columns(), (std::vector<Column>{{"D", "500000", "500000"}}));

  // The panel's smaller side for the 1,000 cells.
  const tiling::TDrawFrame& f = form->ViewFrame;
  EXPECT_EQ(f.Cells, 1000);
  EXPECT_EQ(f.CellW, std::min(form->Panel1->width(), form->Panel1->height()));
  EXPECT_EQ(f.CellH, f.CellW);
  const auto n = AreaColours(1000, 1000);
  EXPECT_EQ(n[2], 0) << "outlines or background in the area";
  EXPECT_NEAR(n[0], n[1], 2 * f.CellW);  // the red half and the blue half
  EXPECT_GT(n[0], 0);

  // Its picture: about 800 pixels by colour, a small file.
  QTemporaryDir dir;
  const QString png = dir.filePath("large.png");
  fileAnswers.push_back({png, {}});
  in->ExportPattern1->trigger();
  EXPECT_TRUE(messages.empty()) << messages.front().toStdString();
  const QImage picture(png);
  EXPECT_EQ(picture.size(), QSize(820, 820));
  EXPECT_EQ(picture.pixel(200, 400), qRgb(255, 0, 0));
  EXPECT_EQ(picture.pixel(600, 400), qRgb(0, 0, 255));
  EXPECT_LT(QFile(png).size(), 50 * 1024);
}

// 200 x 200 cells get 2 pixels a cell in the window: too few for outlines, so the
// tiles are shown by colour rather than as a black square.
TEST_F(LargePatternTest, CellsTooSmallForOutlinesAreShownByColour) {
  HoldAndShow(200, 200, 100);
  ASSERT_EQ(form->ViewFrame.Cells, 1);
  ASSERT_LT(form->ViewFrame.CellW, 3);
  const auto n = AreaColours(200, 200);
  EXPECT_EQ(n[2], 0);
  EXPECT_EQ(n[0], n[1]);
}

}  // namespace
}  // namespace windowtest
