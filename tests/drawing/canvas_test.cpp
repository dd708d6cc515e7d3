// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <vector>

#include "drawing/canvas.h"
#include "drawing/drawing.h"
#include "engine/errors.h"

using tilearea::TCanvas;

namespace {
QImage WhiteImage(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::white);
  return img;
}
bool IsColor(const QImage& img, int x, int y, QColor c) { return img.pixelColor(x, y) == c; }
}  // namespace

TEST(Canvas, ColorValuesAreLaidOutBlueGreenRed) {
  EXPECT_EQ(tilearea::ColorFromValue(0x0000FF), QColor(255, 0, 0));
  EXPECT_EQ(tilearea::ColorFromValue(0xFF0000), QColor(0, 0, 255));
  EXPECT_EQ(tilearea::ColorFromValue(0x008080), QColor(128, 128, 0));
  EXPECT_EQ(tilearea::ValueFromColor(QColor(1, 2, 3)), 0x030201);
}

TEST(Canvas, RectangleCoversX1ToX2MinusOneWithOutlineAndFill) {
  QImage img = WhiteImage(20, 20);
  {
    QPainter p(&img);
    TCanvas canvas(p, img.rect());
    canvas.SetBrushColor(0x0000FF);  // red
    canvas.Rectangle(2, 3, 8, 10);
  }
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      const bool inside = x >= 2 && x <= 7 && y >= 3 && y <= 9;
      const bool border = inside && (x == 2 || x == 7 || y == 3 || y == 9);
      QColor want = !inside ? QColor(Qt::white) : border ? QColor(Qt::black) : QColor(255, 0, 0);
      ASSERT_TRUE(IsColor(img, x, y, want)) << x << "," << y;
    }
  }
}

TEST(Canvas, LineToLeavesOutTheEndPoint) {
  QImage img = WhiteImage(30, 30);
  {
    QPainter p(&img);
    TCanvas canvas(p, img.rect());
    canvas.MoveTo(5, 5);
    canvas.LineTo(5, 15);  // vertical tick: rows 5..14
    canvas.MoveTo(10, 20);
    canvas.LineTo(20, 20);  // horizontal: columns 10..19
  }
  for (int y = 0; y < 30; ++y) EXPECT_EQ(IsColor(img, 5, y, Qt::black), y >= 5 && y <= 14) << y;
  for (int x = 0; x < 30; ++x) EXPECT_EQ(IsColor(img, x, 20, Qt::black), x >= 10 && x <= 19) << x;
}

TEST(DrawPlacement, DrawsTheTileAtTheFrameInItsColourOrWhite) {
  tiling::TPlacedTile t{1, 2, 3, 1, "A", 0x00FF00};
  const tiling::TDrawFrame frame{4, 5, 10, 6};
  for (bool colors : {true, false}) {
    QImage img = WhiteImage(60, 40);
    img.fill(Qt::gray);
    {
      QPainter p(&img);
      TCanvas canvas(p, img.rect());
      tilearea::DrawPlacement(t, frame, canvas, {colors, false});
    }
    // X1 = 1*10+4 = 14, X2 = 4*10+4 = 44, Y1 = 2*6+5 = 17, Y2 = 3*6+5 = 23.
    EXPECT_TRUE(IsColor(img, 14, 17, Qt::black));
    EXPECT_TRUE(IsColor(img, 43, 22, Qt::black));
    EXPECT_TRUE(IsColor(img, 44, 20, Qt::gray));
    EXPECT_TRUE(IsColor(img, 14, 23, Qt::gray));
    EXPECT_TRUE(IsColor(img, 20, 20, colors ? QColor(0, 255, 0) : QColor(Qt::white)));
  }
}

// An Id is written only inside its tile's outline: at 8 points where it fits, in a
// smaller font where that fits, and not at all in a tile too small for a legible one.
TEST(DrawPlacement, TheIdStaysInsideItsTileShrinkingOrLeftOut) {
  struct Case {
    const char* name;
    int cellW, cellH;  // the tile is one cell
    int pen;
    bool written;
    bool shrunk;
  } cases[] = {
      {"room enough", 80, 40, 1, true, false},
      {"too narrow for 8 points", 18, 40, 1, true, true},
      {"too low for 8 points", 80, 10, 1, true, true},
      {"too small for any legible size", 6, 6, 1, false, false},
      {"a wider pen leaves less room", 80, 12, 4, false, false},
  };
  const QColor fill(0, 255, 0);
  for (const Case& c : cases) {
    QImage img = WhiteImage(120, 60);
    img.fill(Qt::gray);
    const QRect tile(10, 10, c.cellW, c.cellH);
    double size = 0;
    {
      QPainter painter(&img);
      TCanvas canvas(painter, img.rect());
      canvas.SetPenWidth(c.pen);
      tilearea::DrawPlacement({0, 0, 1, 1, "WW", 0x00FF00}, {tile.x(), tile.y(), c.cellW, c.cellH}, canvas,
                              {true, true});
      size = canvas.Font().pointSizeF();  // the font stays set on the canvas
    }
    int text = 0, outside = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        const QColor px = img.pixelColor(x, y);
        const bool inTile = tile.adjusted(c.pen, c.pen, -c.pen, -c.pen).contains(x, y);
        if (inTile && px != fill) ++text;
        if (!tile.adjusted(-c.pen, -c.pen, c.pen, c.pen).contains(x, y) && px != QColor(Qt::gray)) ++outside;
      }
    EXPECT_EQ(outside, 0) << c.name;
    EXPECT_EQ(text > 0, c.written) << c.name;
    if (c.written) {
      EXPECT_EQ(size < tilearea::kIdPointSize, c.shrunk) << c.name;
      EXPECT_GE(size, tilearea::kMinIdPointSize) << c.name;
    }
  }
}

TEST(DrawPlacement, CornersOutsideSixteenBitsFailBeforeDrawing) {
  QImage img = WhiteImage(10, 10);
  QPainter p(&img);
  TCanvas canvas(p, img.rect());
  struct Case {
    tiling::TPlacedTile tile;
    tiling::TDrawFrame frame;
  } cases[] = {
      {{0, 0, 1, 1, "A", 0}, {-1, 0, 5, 5}},         // X1 negative
      {{0, 0, 1, 1, "A", 0}, {0, 0, 70000, 5}},      // X2 too large
      {{29, 29, 1, 1, "A", 0}, {0, 0, 5, 3000}},     // Y2 too large
      {{0, 0, 1, 1, "A", 0}, {0, 0, INT32_MAX, 1}},  // no overflow either
  };
  for (const auto& c : cases) {
    try {
      tilearea::DrawPlacement(c.tile, c.frame, canvas, {});
      ADD_FAILURE() << "no error";
    } catch (const tiling::Error& e) {
      EXPECT_STREQ(e.what(), "Range check error");
    }
  }
  p.end();
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) ASSERT_TRUE(IsColor(img, x, y, Qt::white));
}

// A part left free: white inside a black outline, with grey hatch lines that stay a
// few pen widths apart and never leave the outline; nothing around it is touched.
TEST(DrawExclusion, WhiteHatchedInsideItsOutline) {
  const QColor background(255, 255, 0);
  const QColor grey(128, 128, 128);
  for (int pen : {1, 4}) {
    QImage img = WhiteImage(90, 70);
    img.fill(background);
    {
      QPainter p(&img);
      TCanvas canvas(p, img.rect());
      canvas.SetPenWidth(pen);
      // Cells 1..3 across and 1..2 down at 20 pixels: (25, 22)-(85, 62).
      tilearea::DrawExclusion({1, 1, 3, 2}, {5, 2, 20, 20}, canvas);
    }
    const QRect box(25, 22, 60, 40);
    EXPECT_TRUE(IsColor(img, 25, 22, Qt::black)) << pen;
    EXPECT_TRUE(IsColor(img, 84, 61, Qt::black)) << pen;
    int white = 0, hatch = 0, other = 0, outside = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        const QColor px = img.pixelColor(x, y);
        if (!box.adjusted(-pen, -pen, pen, pen).contains(x, y)) {
          outside += px != background;
        } else if (box.adjusted(pen, pen, -pen, -pen).contains(x, y)) {
          white += px == QColor(Qt::white);
          hatch += px == grey;
          other += px != QColor(Qt::white) && px != grey;
        }
      }
    EXPECT_EQ(outside, 0) << pen;
    EXPECT_EQ(other, 0) << pen;
    // Lines, not a grey block: well under half the inside, and more than one line.
    EXPECT_GT(hatch, 2 * box.height()) << pen;
    EXPECT_GT(white, hatch) << pen;
  }
}

TEST(DrawExclusion, OnlyTheCellsInsideTheAreaAndCornersChecked) {
  QImage img = WhiteImage(60, 60);
  img.fill(Qt::yellow);
  {
    QPainter p(&img);
    TCanvas canvas(p, img.rect());
    // A 4 x 4 area of 10-pixel cells: the first rectangle is cut to its last cell,
    // the second lies outside and the third has no width.
    const std::vector<tiling::TExclusion> list = {{3, 3, 50, 50}, {4, 0, 1, 1}, {0, 0, 0, 4}};
    tilearea::DrawExclusions(list, 4, 4, 1, {0, 0, 10, 10}, canvas);
  }
  EXPECT_TRUE(IsColor(img, 30, 30, Qt::black));
  EXPECT_TRUE(IsColor(img, 39, 39, Qt::black));
  EXPECT_TRUE(IsColor(img, 40, 40, Qt::yellow));
  EXPECT_TRUE(IsColor(img, 45, 5, Qt::yellow));
  EXPECT_TRUE(IsColor(img, 5, 5, Qt::yellow));

  QPainter p(&img);
  TCanvas canvas(p, img.rect());
  EXPECT_THROW(tilearea::DrawExclusion({0, 0, 1, 1}, {-1, 0, 5, 5}, canvas), tiling::Error);
  EXPECT_THROW(tilearea::DrawExclusion({0, 0, 1, 1}, {0, 0, 70000, 5}, canvas), tiling::Error);
}
