// SPDX-License-Identifier: MIT
// Patterns far larger than a window, built by hand: drawn by colour where a grid cell
// is smaller than a pixel (or too small for its outline), with readable tick marks
// and hatching, and pictures of a sensible size.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <set>
#include <vector>

#include "drawing/pattern_paint.h"
#include "engine/errors.h"
#include "support/pattern_pictures.h"

using namespace tilearea;

namespace {

constexpr int32_t kRed = 0x0000FF, kBlue = 0xFF0000;

// cols x rows cells of 1 x 2 tiles, red left of column `split`, blue from it on.
tiling::TSavedfig Halves(int cols, int rows, int split) {
  return testsupport::Dominoes(cols, rows, [&](int c, int) { return c < split ? kRed : kBlue; });
}

QImage Paint(const PatternView& v, QSize size, const QRect& exposed = QRect()) {
  QImage img(size, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  TCanvas canvas(p, img.rect());
  if (exposed.isValid()) canvas.SetExposed(exposed);
  PaintPattern(canvas, v);
  return img;
}

struct Counts {
  int red = 0, blue = 0, black = 0, white = 0, other = 0;
};
Counts Count(const QImage& img, const QRect& r) {
  Counts n;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      const QRgb px = img.pixel(x, y);
      if (px == qRgb(255, 0, 0))
        ++n.red;
      else if (px == qRgb(0, 0, 255))
        ++n.blue;
      else if (px == qRgb(0, 0, 0))
        ++n.black;
      else if (px == qRgb(255, 255, 255))
        ++n.white;
      else
        ++n.other;
    }
  return n;
}

// The area's pixels at a frame: columns X(0)..X(cols)-1, rows Y(0)..Y(rows)-1.
QRect AreaPixels(const tiling::TDrawFrame& f, int cols, int rows) {
  return QRect(QPoint(static_cast<int>(f.X(0)), static_cast<int>(f.Y(0))),
               QPoint(static_cast<int>(f.X(cols)) - 1, static_cast<int>(f.Y(rows)) - 1));
}

}  // namespace

// 600 x 400 cells in a panel of 200 pixels: a third of a pixel a cell. Every pixel of
// the area shows a tile's colour (none is left white, none is an outline), the red
// half on the left and the blue on the right, each pixel beside the split showing
// one of the tiles under it; nothing is drawn past the area.
TEST(LargePattern, BelowAPixelPerCellEveryPixelShowsATilesColour) {
  const tiling::TSavedfig fig = Halves(600, 400, 300);
  tiling::TDrawFrame frame{7, 5, 0, 0};
  tiling::ApplyViewScale(frame, 400, 600, 1, 200, 260);
  ASSERT_EQ(frame, (tiling::TDrawFrame{7, 5, 200, 200, 600}));
  for (const bool ticks : {false, true}) {
    const QImage img = Paint(MakePatternView(fig, 400, 600, 1, {true, true}, ticks, frame), {240, 200});
    const QRect area = AreaPixels(frame, 600, 400);
    ASSERT_EQ(area, QRect(7, 5, 200, 133));
    const Counts n = Count(img, area);
    EXPECT_EQ(n.red + n.blue, area.width() * area.height()) << ticks;
    const int split = static_cast<int>(frame.X(300));
    EXPECT_EQ(Count(img, QRect(QPoint(area.left(), area.top()), QPoint(split - 1, area.bottom()))).red,
              (split - area.left()) * area.height());
    EXPECT_EQ(Count(img, QRect(QPoint(split + 1, area.top()), area.bottomRight())).blue,
              (area.right() - split) * area.height());
    // Right of the area and below it: white, but for the tick marks.
    const Counts right = Count(img, QRect(QPoint(area.right() + 1, 0), QPoint(239, 199)));
    EXPECT_EQ(right.red + right.blue + right.other, 0);
    EXPECT_EQ(right.black > 0, ticks);
  }

  // Without colours the tiles are white: nothing of the pattern can be told apart.
  const QImage plain = Paint(MakePatternView(fig, 400, 600, 1, {false, false}, false, frame), {240, 200});
  EXPECT_EQ(Count(plain, plain.rect()).white, 240 * 200);
}

// In the window and the pictures a cell under 3 pixels (with the pen of 1) is drawn
// by colour: its outline would leave a one-cell tile no inside, and the pattern
// would be a black block. At 3 pixels the outlines come back.
TEST(LargePattern, CellsTooSmallForTheirOutlinesAreDrawnByColour) {
  const tiling::TSavedfig fig = Halves(60, 40, 30);
  struct Case {
    int cell;
    bool outlined;
  } cases[] = {{1, false}, {2, false}, {3, true}, {4, true}};
  for (const Case& c : cases) {
    const tiling::TDrawFrame frame{0, 0, c.cell, c.cell};
    const QImage img = Paint(MakePatternView(fig, 40, 60, 1, {true, false}, false, frame), {250, 170});
    const QRect area = AreaPixels(frame, 60, 40);
    const Counts n = Count(img, area);
    EXPECT_EQ(n.black > 0, c.outlined) << c.cell;
    if (!c.outlined) {
      EXPECT_EQ(n.red + n.blue, area.width() * area.height()) << c.cell;
    }
    EXPECT_TRUE(n.red > 0 && n.blue > 0) << c.cell;  // the tiles stay visible
  }
}

// A widget's paint draws only its exposed part: there the pixels are those of a
// whole paint, and tiles wholly outside it are left out.
TEST(LargePattern, ARepaintOfAnExposedPartDrawsThatPartAlike) {
  const tiling::TSavedfig mosaic = testsupport::Mosaic(30, 30, 3);
  const tiling::TSavedfig halves = Halves(600, 400, 300);
  const PatternView views[] = {
      MakePatternView(mosaic, 30, 30, 1, {true, true}, true, {4, 4, 10, 10}),
      MakePatternView(halves, 400, 600, 1, {true, false}, true, {4, 4, 200, 200, 600}),
  };
  const QRect exposed(60, 50, 70, 40);
  for (const PatternView& v : views) {
    const QImage whole = Paint(v, {330, 330});
    const QImage part = Paint(v, {330, 330}, exposed);
    EXPECT_EQ(part.copy(exposed), whole.copy(exposed)) << v.frame.CellW;
  }
  // With outlines each tile is its own drawing: those far from the part are not drawn.
  const QImage part = Paint(views[0], {330, 330}, exposed);
  EXPECT_EQ(Count(part, QRect(200, 200, 100, 100)).white, 100 * 100);
}

// Tick marks at less than a pixel per cell: 1, 2 or 5 times a power of ten cells
// apart, the least that leaves 10 pixels between them, from the area's corner to its
// far edge; a length unit of 15 gives the same marks.
TEST(LargePattern, TickMarksBelowAPixelPerCellStayReadable) {
  tiling::TSavedfig empty;
  for (const int32_t unit : {1, 15}) {
    tiling::TDrawFrame frame{10, 0, 0, 0};
    tiling::ApplyViewScale(frame, 1000 * unit, 1000 * unit, unit, 429, 439);
    ASSERT_EQ(frame, (tiling::TDrawFrame{10, 0, 429, 429, 1000})) << unit;
    const PatternView v = MakePatternView(empty, 1000 * unit, 1000 * unit, unit, {}, true, frame);
    const QImage img = Paint(v, {470, 470});
    std::vector<int> xs;
    for (int x = 0; x < img.width(); ++x)
      if (img.pixel(x, 429 + 7) == qRgb(0, 0, 0)) xs.push_back(x);
    // 20 cells would be 8.6 pixels apart, 50 are 21.45: ticks at every 50th cell.
    ASSERT_EQ(xs.size(), 21u) << unit;
    EXPECT_EQ(xs.front(), 10);
    EXPECT_EQ(xs.back(), 10 + 429);
    std::set<int> gaps;
    for (size_t i = 1; i < xs.size(); ++i) gaps.insert(xs[i] - xs[i - 1]);
    EXPECT_EQ(gaps, (std::set<int>{21, 22})) << unit;
  }
}

// A part left free among a million cells: hatched with lines that stay several
// pixels apart, inside its outline, and further apart on a large page.
TEST(LargePattern, APartLeftFreeIsHatchedReadably) {
  tiling::TSavedfig fig;
  fig.AreaW = fig.AreaH = 1000;
  PatternView v = MakePatternView(fig, 1000, 1000, 1, {true, false}, false, {0, 0, 429, 429, 1000});
  v.exclusions = {{600, 300, 200, 150}};  // pixels 257..342 across, 128..192 down
  const QImage img = Paint(v, {440, 440});
  EXPECT_EQ(img.pixel(257, 150), qRgb(0, 0, 0));
  EXPECT_EQ(img.pixel(342, 150), qRgb(0, 0, 0));
  EXPECT_EQ(img.pixel(300, 128), qRgb(0, 0, 0));
  int grey = 0, white = 0;
  for (int x = 259; x <= 340; ++x) {
    const QRgb px = img.pixel(x, 160);
    grey += px == qRgb(128, 128, 128);
    white += px == qRgb(255, 255, 255);
  }
  EXPECT_GE(grey, 10);  // a line every 6 pixels across the row
  EXPECT_GT(white, 4 * grey);

  // A page's 3,000 pixels for the 1,000 cells (3 a cell, as on paper): the lines a
  // 150th of that apart, 20 pixels, where 6 would be a grey.
  QImage page(800, 650, QImage::Format_RGB32);
  page.fill(Qt::white);
  {
    QPainter p(&page);
    TCanvas canvas(p, page.rect());
    // The pillar at pixels 100..699 across and 100..549 down.
    DrawExclusions(v.exclusions, 1000, 1000, 1, {-1700, -800, 3000, 3000, 1000}, canvas);
  }
  std::vector<int> lines;
  for (int x = 102; x < 698; ++x)
    if (page.pixel(x, 300) == qRgb(128, 128, 128) && page.pixel(x - 1, 300) != qRgb(128, 128, 128)) lines.push_back(x);
  ASSERT_GE(lines.size(), 20u);
  for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i] - lines[i - 1], 20) << i;
}

// A tile past the coordinate limit fails as with outlines: the tiles before it are
// drawn, it and those after are not. Tiles spread over more cells than a picture of
// a pixel a cell may hold, or a frame drawn mirrored, go tile by tile.
TEST(LargePattern, ByColourFailuresAndOddFramesDrawWhatTheyShould) {
  tiling::TSavedfig fig;
  fig.Placements = {{0, 0, 100, 100, "A", kRed}, {0, 140000, 10, 10, "B", kRed}, {200, 0, 100, 100, "C", kBlue}};
  QImage img(200, 100, QImage::Format_RGB32);
  img.fill(Qt::white);
  {
    QPainter p(&img);
    TCanvas canvas(p, img.rect());
    try {
      DrawPlacements(fig.Placements, {0, 0, 100, 100, 200}, canvas, {true, false}, 1);
      ADD_FAILURE() << "no error";
    } catch (const tiling::Error& e) {
      EXPECT_STREQ(e.what(), "Range check error");
    }
  }
  EXPECT_EQ(Count(img, QRect(0, 0, 50, 50)).red, 50 * 50);
  EXPECT_EQ(Count(img, QRect(100, 0, 100, 100)).white, 100 * 100);

  tiling::TSavedfig wide;
  wide.Placements = {{0, 0, 100000, 200000, "A", kRed}, {4900000, 0, 100000, 200000, "B", kBlue}};
  struct Case {
    tiling::TDrawFrame frame;
    QPoint red, blue;
  } cases[] = {
      {{0, 0, 10, 10, 100000}, {5, 10}, {495, 10}},     // 5 billion cells: tile by tile
      {{500, 0, -10, 10, 100000}, {495, 10}, {5, 10}},  // mirrored
  };
  for (const Case& c : cases) {
    QImage out(520, 40, QImage::Format_RGB32);
    out.fill(Qt::white);
    {
      QPainter p(&out);
      TCanvas canvas(p, out.rect());
      DrawPlacements(wide.Placements, c.frame, canvas, {true, false}, 1);
    }
    EXPECT_EQ(out.pixel(c.red), qRgb(255, 0, 0)) << c.frame.CellW;
    EXPECT_EQ(out.pixel(c.blue), qRgb(0, 0, 255)) << c.frame.CellW;
    EXPECT_EQ(out.pixel(250, 10), qRgb(255, 255, 255)) << c.frame.CellW;
  }
}

// The pictures of a 1,000 x 1,000-cell pattern: about 800 pixels, by colour, and
// small files; the SVG drawing holds the picture by colour, not a rectangle a tile.
TEST(LargePattern, PicturesOfAMillionCellsAreSmall) {
  const tiling::TSavedfig fig = Halves(1000, 1000, 500);
  const PatternView v = ForExport(MakePatternView(fig, 1000, 1000, 1, {true, true}, true, {}));
  ASSERT_EQ(v.frame, (tiling::TDrawFrame{10, 10, 800, 800, 1000}));
  ASSERT_EQ(ExportSize(v), QSize(836, 836));
  QTemporaryDir dir;
  const QString png = dir.filePath("p.png"), svg = dir.filePath("p.svg");
  ASSERT_EQ(ExportPattern(v, png, ExportFormat::Png), QString());
  ASSERT_EQ(ExportPattern(v, svg, ExportFormat::Svg), QString());
  const QImage img(png);
  const Counts n = Count(img, QRect(10, 10, 800, 800));
  EXPECT_EQ(n.red + n.blue, 800 * 800);
  EXPECT_EQ(n.red, 400 * 800);
  EXPECT_LT(QFile(png).size(), 50 * 1024);
  QFile f(svg);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(f.readAll());
  EXPECT_LT(text.size(), 100 * 1024);
  EXPECT_EQ(text.count(QStringLiteral("<image")), 1);
  EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("<rect[^>]*width=\"[0-9.]+\" height=\"[0-9.]+\""))), 0);
}

// On paper a pattern whose cells are under 2 x pen + 1 pixels is drawn by colour:
// one picture of a pixel a cell in the PDF, kept exact, not half a million
// rectangles.
TEST(LargePattern, OnPaperAPatternOfTinyCellsIsOnePicture) {
  const tiling::TSavedfig fig = Halves(1000, 1000, 500);
  QByteArray pdf;
  {
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(1200);
    QPainter painter(&writer);
    TCanvas canvas(painter, QRect(0, 0, 9000, 9000));
    canvas.SetPenWidth(4);
    DrawPlacements(fig.Placements, {900, 900, 7000, 7000, 1000}, canvas, {true, false}, OutlinedCellPixels(canvas));
  }
  EXPECT_LT(pdf.size(), 100 * 1024);
  EXPECT_EQ(pdf.count("/Subtype /Image"), 1);
  EXPECT_EQ(pdf.count("/DCTDecode"), 0);  // no JPEG
}
