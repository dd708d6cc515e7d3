// SPDX-License-Identifier: MIT
// The main window at a device pixel ratio of 2 (QT_SCALE_FACTOR=2, set by CTest):
// the pattern lands on device pixels at twice the logical coordinates, and the
// window and its dialogs keep their logical sizes while drawing at full resolution.
#include <QPixmap>

#include "support/window_fixture.h"
#include "ui/maxrunform.h"
#include "ui/usagegrid.h"

namespace windowtest {
namespace {

class WindowAtRatio2 : public WindowTest {};

TEST_F(WindowAtRatio2, DrawsThePatternOnDevicePixelsAtTwiceItsCoordinates) {
  ASSERT_EQ(form->devicePixelRatio(), 2) << "run with QT_SCALE_FACTOR=2";
  // The designed layout in logical pixels, as at a ratio of 1.
  EXPECT_EQ(in->Surface->size(), QSize(tilearea::TForm1::kDesignClientWidth, tilearea::TForm1::kDesignClientHeight));
  EXPECT_EQ(form->Panel1->geometry(), QRect(305, 7, 429, 439));

  SetTable({{"A", "1", "1", "4", "0000FF"}}, 2, 2);
  ClickFind();
  ASSERT_EQ(form->Pattern().Count(), 4);
  const QImage shot = in->Surface->grab().toImage();
  ASSERT_EQ(shot.devicePixelRatio(), 2);
  ASSERT_EQ(shot.size(), in->Surface->size() * 2);
  const tiling::TDrawFrame f = form->ViewFrame;
  for (const tiling::TPlacedTile& t : form->Pattern().Placements) {
    const int x1 = 2 * (f.Left + t.Col * f.CellW), x2 = 2 * (f.Left + (t.Col + t.W) * f.CellW);
    const int y1 = 2 * (f.Top + t.Row * f.CellH), y2 = 2 * (f.Top + (t.Row + t.H) * f.CellH);
    const int ym = (y1 + y2) / 2, xm = (x1 + x2) / 2;
    // Two device pixels of outline on each side, then the fill.
    for (int x : {x1, x1 + 1, x2 - 2, x2 - 1}) EXPECT_EQ(shot.pixel(x, ym), qRgb(0, 0, 0)) << x;
    for (int y : {y1, y1 + 1, y2 - 2, y2 - 1}) EXPECT_EQ(shot.pixel(xm, y), qRgb(0, 0, 0)) << y;
    EXPECT_EQ(shot.pixel(x1 + 2, ym), qRgb(255, 0, 0));
    EXPECT_EQ(shot.pixel(x2 - 3, ym), qRgb(255, 0, 0));
    EXPECT_EQ(shot.pixel(xm, y1 + 2), qRgb(255, 0, 0));
    EXPECT_EQ(shot.pixel(xm, y2 - 3), qRgb(255, 0, 0));
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(WindowAtRatio2, DialogsKeepTheirLogicalSizeAndDrawAtFullResolution) {
  tilearea::TMaxRunForm& dialog = *form->MaxRunForm;
  const QSize logical = dialog.size();
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  EXPECT_EQ(dialog.size(), logical);
  const QPixmap shot = dialog.grab();
  EXPECT_EQ(shot.devicePixelRatio(), 2);
  EXPECT_EQ(shot.size(), logical * 2);
  dialog.hide();
  const QPixmap grid = in->UsageGrid->grab();
  EXPECT_EQ(grid.size(), in->UsageGrid->size() * 2);
}

}  // namespace
}  // namespace windowtest
