// SPDX-License-Identifier: MIT
// Drawing at a device pixel ratio of 2: every logical pixel becomes exactly a 2 x 2
// block (tile edges at twice the logical coordinates, no seams between tiles), and
// the Ids are drawn at the device's resolution rather than blown up.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "drawing/canvas.h"
#include "drawing/pattern_paint.h"

using tiling::TPlacedTile;
using tiling::TSavedfig;

namespace {

TSavedfig ThreeTiles() {
  TSavedfig p;
  p.Placements = {TPlacedTile{0, 0, 2, 1, "AB", 0x0000FF}, TPlacedTile{2, 0, 1, 2, "C", 0x00FF00},
                  TPlacedTile{0, 1, 1, 1, "D", 0xFF0000}, TPlacedTile{1, 1, 1, 1, "E", 0x00FFFF}};
  p.AreaH = 2;
  p.AreaW = 3;
  return p;
}

QImage Render(const tilearea::PatternView& view, QSize logical, qreal dpr) {
  QImage image((QSizeF(logical) * dpr).toSize(), QImage::Format_RGB32);
  image.setDevicePixelRatio(dpr);
  image.fill(Qt::white);
  QPainter painter(&image);
  tilearea::TCanvas canvas(painter, QRect(QPoint(0, 0), logical));
  tilearea::PaintPattern(canvas, view);
  return image;
}

tilearea::PatternView View(const TSavedfig& p, bool ids, bool ticks) {
  tilearea::PatternView v;
  v.pattern = &p;
  v.frame = tiling::TDrawFrame{5, 4, 23, 19};
  v.options = tilearea::DrawOptions{true, ids};
  v.ticks = ticks;
  v.areaHeight = 2;
  v.areaWidth = 3;
  v.unitSize = 1;
  return v;
}

TEST(DevicePixelRatio2, TilesAndTicksAreTheLogicalPixelsDoubled) {
  const TSavedfig p = ThreeTiles();
  const QSize logical(110, 80);
  const QImage one = Render(View(p, false, true), logical, 1);
  const QImage two = Render(View(p, false, true), logical, 2);
  ASSERT_EQ(two.size(), logical * 2);
  int mismatches = 0;
  for (int y = 0; y < two.height(); ++y)
    for (int x = 0; x < two.width(); ++x)
      if (two.pixel(x, y) != one.pixel(x / 2, y / 2) && ++mismatches <= 5)
        ADD_FAILURE() << "device pixel " << x << "," << y << " differs from logical " << x / 2 << "," << y / 2;
  EXPECT_EQ(mismatches, 0);
  // The shared edge of the first two tiles: both outlines, two device pixels each,
  // from device column 2 * (5 + 2 * 23) - 2 on; no fill shows between them.
  const int edge = 2 * (5 + 2 * 23);
  for (int x = edge - 2; x < edge + 2; ++x) EXPECT_EQ(two.pixel(x, 20), qRgb(0, 0, 0)) << x;
  EXPECT_EQ(two.pixel(edge - 3, 20), qRgb(255, 0, 0));
  EXPECT_EQ(two.pixel(edge + 2, 20), qRgb(0, 255, 0));
}

// The ink of the text in a red tile (black on red: a low red channel): its bounding
// box in device pixels.
QRect Ink(const QImage& image, QRect area) {
  QRect box;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (qRed(image.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
  return box;
}

TEST(DevicePixelRatio2, IdsAreDrawnAtTheDevicesResolution) {
  const TSavedfig p = ThreeTiles();
  const QSize logical(110, 80);
  const QImage one = Render(View(p, true, false), logical, 1);
  const QImage two = Render(View(p, true, false), logical, 2);
  // Inside the first tile (red), clear of its outline.
  const QRect tile1(5 + 2, 4 + 2, 2 * 23 - 4, 19 - 4);
  const QRect ink1 = Ink(one, tile1);
  const QRect ink2 = Ink(two, QRect(tile1.topLeft() * 2, tile1.size() * 2));
  ASSERT_FALSE(ink1.isEmpty());
  ASSERT_FALSE(ink2.isEmpty());
  EXPECT_NEAR(ink2.height(), 2 * ink1.height(), 3);
  EXPECT_NEAR(ink2.width(), 2 * ink1.width(), 4);
  // Not the small text blown up: some 2 x 2 block of the text is not of one colour.
  int mixedBlocks = 0;
  for (int y = ink2.top() & ~1; y < ink2.bottom(); y += 2)
    for (int x = ink2.left() & ~1; x < ink2.right(); x += 2) {
      const QRgb c = two.pixel(x, y);
      mixedBlocks += two.pixel(x + 1, y) != c || two.pixel(x, y + 1) != c || two.pixel(x + 1, y + 1) != c;
    }
  EXPECT_GT(mixedBlocks, 0);
}

}  // namespace
