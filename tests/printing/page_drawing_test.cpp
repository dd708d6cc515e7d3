// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <string>

#include "engine/errors.h"
#include "fake_host.h"
#include "printing/page_drawing.h"
#include "support/pattern_pictures.h"

using printing_test::CellsShown;
using printing_test::FakeHost;
using printing_test::PatternColor;
using printing_test::WhitePage;
using tilearea::DrawPatternPage;
using tilearea::TCanvas;

namespace {

void Draw(FakeHost& host, QImage& img, int64_t first, int penWidth = 1) {
  QPainter painter(&img);
  TCanvas canvas(painter, img.rect());
  canvas.SetPenWidth(penWidth);
  DrawPatternPage(host, first, host.columns, host.rows, canvas);
}

std::string Thrown(FakeHost& host, QImage& img, int64_t first) {
  try {
    Draw(host, img, first);
  } catch (const tiling::Error& e) {
    return e.what();
  }
  return "";
}

// A pattern of the 12 x 8 area in two tiles side by side, each 4 wide and 12 high
// (in grid cells of `unit` length units).
tiling::TSavedfig TwoTiles(int32_t unit, int32_t leftColor, int32_t rightColor) {
  tiling::TSavedfig fig;
  fig.Placements.push_back({0, 0, 4 / unit, 12 / unit, "L", leftColor});
  fig.Placements.push_back({4 / unit, 0, 4 / unit, 12 / unit, "R", rightColor});
  return fig;
}

struct Box {
  int x1, y1, x2, y2;  // covers x1..x2-1, y1..y2-1
  QColor fill;
};

QColor Expected(const std::vector<Box>& boxes, int x, int y) {
  for (const Box& b : boxes) {
    if (x < b.x1 || x >= b.x2 || y < b.y1 || y >= b.y2) continue;
    const bool outline = x == b.x1 || x == b.x2 - 1 || y == b.y1 || y == b.y2 - 1;
    return outline ? QColor(Qt::black) : b.fill;
  }
  return Qt::white;
}

}  // namespace

// The preview image of 249 x 337 with one column and two rows, area 12 x 8: cells of
// 249 x 168, margins 24 and 16, scale 11 at unit 1 and 22 at unit 2, so the two
// patterns span (24, 16)-(112, 148) and (24, 184)-(112, 316) in both cases.
class WorkedExample : public ::testing::TestWithParam<int32_t> {};

TEST_P(WorkedExample, DrawsBothPatternsInTheirRectanglesPixelForPixel) {
  const int32_t unit = GetParam();
  FakeHost host;
  host.unit = unit;
  host.held = {TwoTiles(unit, 0x0000FF, 0x00FF00), TwoTiles(unit, 0xFF0000, 0x00FFFF)};
  QImage img = WhitePage();
  Draw(host, img, 0);

  const std::vector<Box> boxes = {
      {24, 16, 68, 148, QColor(255, 0, 0)},
      {68, 16, 112, 148, QColor(0, 255, 0)},
      {24, 184, 68, 316, QColor(0, 0, 255)},
      {68, 184, 112, 316, QColor(255, 255, 0)},
  };
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      ASSERT_EQ(img.pixelColor(x, y), Expected(boxes, x, y)) << "unit " << unit << " at " << x << "," << y;
  EXPECT_EQ(host.unitCalls, 1);
  EXPECT_EQ(host.storedUnit, unit);
}

INSTANTIATE_TEST_SUITE_P(Units, WorkedExample, ::testing::Values(1, 2));

// With the preview's pen width of 2 the outline is two pixels thick: on the left
// and top it lies on the block's first two pixels, on the right and bottom on the
// block's last pixel and the one after it (the next tile's first one).
TEST(PageDrawing, PenWidthTwoDrawsATwoPixelOutline) {
  FakeHost host;
  host.held = {printing_test::WholeAreaPattern(0x0000FF)};
  QImage img = WhitePage();
  Draw(host, img, 0, 2);
  const QColor red(255, 0, 0);
  const QColor black(Qt::black);
  const QColor white(Qt::white);
  struct Probe {
    int x, y;
    QColor want;
  };
  const Probe probes[] = {
      {23, 80, white}, {24, 80, black},  {25, 80, black},  {26, 80, red},     // left edge
      {110, 80, red},  {111, 80, black}, {112, 80, black}, {113, 80, white},  // right edge
      {68, 15, white}, {68, 16, black},  {68, 17, black},  {68, 18, red},     // top edge
      {68, 146, red},  {68, 147, black}, {68, 148, black}, {68, 149, white},  // bottom edge
  };
  for (const Probe& p : probes) EXPECT_EQ(img.pixelColor(p.x, p.y), p.want) << p.x << "," << p.y;
}

struct CellsCase {
  const char* name;
  int held;
  int64_t first;
  int64_t columns;
  int64_t rows;
  std::vector<int> cells;  // held pattern per cell in reading order, -1 empty
};

class PageCells : public ::testing::TestWithParam<CellsCase> {};

TEST_P(PageCells, FillsCellsInReadingOrderUntilTheHeldPatternsRunOut) {
  const CellsCase& c = GetParam();
  FakeHost host;
  host.Hold(c.held);
  host.columns = c.columns;
  host.rows = c.rows;
  QImage img = WhitePage();
  Draw(host, img, c.first);
  EXPECT_EQ(CellsShown(img, host, static_cast<int>(c.columns), static_cast<int>(c.rows)), c.cells);
}

INSTANTIATE_TEST_SUITE_P(Layouts, PageCells,
                         ::testing::Values(CellsCase{"NothingHeld", 0, 0, 1, 2, {-1, -1}},
                                           CellsCase{"FirstIndexAtTheEnd", 3, 3, 1, 2, {-1, -1}},
                                           CellsCase{"FirstIndexBeyondTheEnd", 3, 4, 1, 2, {-1, -1}},
                                           CellsCase{"LastPageHalfFull", 3, 2, 1, 2, {2, -1}},
                                           CellsCase{"FiveHeldTwoByTwoFromFour", 5, 4, 2, 2, {4, -1, -1, -1}},
                                           CellsCase{"TwoColumnsThreeRows", 7, 1, 2, 3, {1, 2, 3, 4, 5, 6}},
                                           CellsCase{"ThreeColumnsOneRow", 2, 0, 3, 1, {0, 1, -1}}),
                         [](const auto& param) { return std::string(param.param.name); });

struct ScaleCase {
  const char* name;
  int64_t areaHeight;
  int64_t areaWidth;
  int32_t unit;
  int expectedScale;  // pixels per grid cell on the 1 x 2 preview page
};

class PageScale : public ::testing::TestWithParam<ScaleCase> {};

// One tile of 1 x 1 grid cells at the corner shows the scale as its size.
TEST_P(PageScale, ComesFromTheCurrentAreaNotThePatterns) {
  const ScaleCase& c = GetParam();
  FakeHost host;
  host.areaHeight = c.areaHeight;
  host.areaWidth = c.areaWidth;
  host.unit = c.unit;
  tiling::TSavedfig fig;
  fig.Placements.push_back({0, 0, 1, 1, "X", 0x0000FF});
  fig.AreaH = 1000;  // the area a pattern was found for plays no part
  fig.AreaW = 1000;
  host.held = {fig};
  QImage img = WhitePage();
  Draw(host, img, 0);
  int width = 0;
  int height = 0;
  for (int x = 0; x < img.width(); ++x) width += img.pixelColor(x, 16) != QColor(Qt::white);
  for (int y = 0; y < img.height(); ++y) height += img.pixelColor(24, y) != QColor(Qt::white);
  EXPECT_EQ(width, c.expectedScale);
  EXPECT_EQ(height, c.expectedScale);
  if (c.expectedScale > 0) {
    EXPECT_NE(img.pixelColor(24, 16), QColor(Qt::white));
  }
}

INSTANTIATE_TEST_SUITE_P(Areas, PageScale,
                         ::testing::Values(ScaleCase{"HeightLarger", 12, 8, 1, 11},
                                           ScaleCase{"WidthLarger", 8, 12, 1, 11}, ScaleCase{"UnitTwo", 12, 8, 2, 22},
                                           // (1992 / 240) = 8, (1344 / 240) = 5: the smaller wins.
                                           ScaleCase{"TwiceTheArea", 24, 16, 1, 5},
                                           // The division comes first: (1344 / 130) x 3 = 30, not 31.
                                           ScaleCase{"DivisionBeforeUnit", 13, 5, 3, 30},
                                           // More length units than pixels (cm, say): whole pixels per grid
                                           // cell instead, (1344 / 120) = 11 for the 12 cells of 360 at unit 30.
                                           ScaleCase{"LengthsInSmallUnits", 360, 300, 30, 11},
                                           // More cells than 80 % of a cell has pixels: a cell is smaller
                                           // than a pixel, and one tile of one cell covers none.
                                           ScaleCase{"AreaTooLargeForTheCell", 200, 10, 1, 0}),
                         [](const auto& param) { return std::string(param.param.name); });

struct FailureCase {
  const char* name;
  int64_t columns;
  int64_t rows;
  int64_t areaHeight;
  int64_t areaWidth;
  int64_t first;
  const char* message;
  int unitCalls;  // the unit is worked out after the cell size and before the scale
};

class PageFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(PageFailure, RaisesBeforeDrawingAnything) {
  const FailureCase& c = GetParam();
  FakeHost host;
  host.Hold(2);
  host.columns = c.columns;
  host.rows = c.rows;
  host.areaHeight = c.areaHeight;
  host.areaWidth = c.areaWidth;
  QImage img = WhitePage();
  EXPECT_EQ(Thrown(host, img, c.first), c.message);
  EXPECT_EQ(host.unitCalls, c.unitCalls);
  EXPECT_EQ(img, WhitePage());
}

INSTANTIATE_TEST_SUITE_P(Errors, PageFailure,
                         ::testing::Values(FailureCase{"NoColumns", 0, 2, 12, 8, 0, tiling::kDivisionByZero, 0},
                                           FailureCase{"NoRows", 1, 0, 12, 8, 0, tiling::kDivisionByZero, 0},
                                           FailureCase{"NoArea", 1, 2, 0, 0, 0, tiling::kDivisionByZero, 1},
                                           FailureCase{"NegativeFirstIndex", 1, 2, 12, 8, -2, tiling::kRangeCheckError,
                                                       1},
                                           // Negative columns or rows leave the cell loops empty.
                                           FailureCase{"NegativeColumns", -1, 2, 12, 8, 0, "", 1},
                                           FailureCase{"NegativeRows", 1, -3, 12, 8, 0, "", 1}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(PageDrawing, UnitFailureEndsTheDrawing) {
  FakeHost host;
  host.Hold(1);
  host.unitFailure = [] { tiling::ThrowInvalidInteger("x"); };
  QImage img = WhitePage();
  EXPECT_EQ(Thrown(host, img, 0), "'x' is not a valid integer value");
  EXPECT_EQ(img, WhitePage());
}

TEST(PageDrawing, TileOutsideTheCoordinateLimitEndsTheDrawingAndKeepsWhatWasDrawn) {
  FakeHost host;
  host.Hold(2);
  host.held[1].Placements.push_back({10000, 0, 1, 1, "far", 0});  // x beyond 65535 at scale 11
  host.held[1].Placements.push_back({0, 0, 1, 1, "never", 0x00FF00});
  QImage img = WhitePage();
  EXPECT_EQ(Thrown(host, img, 0), tiling::kRangeCheckError);
  EXPECT_EQ(CellsShown(img, host, 1, 2), (std::vector<int>{0, 1}));
  // The tile after the failing one was not drawn.
  EXPECT_NE(img.pixelColor(26, 186), QColor(0, 255, 0));
}

TEST(PageDrawing, FollowsTheColourSetting) {
  FakeHost host;
  host.Hold(1);
  host.options.showColors = false;
  QImage img = WhitePage();
  Draw(host, img, 0);
  EXPECT_EQ(img.pixelColor(50, 50), QColor(Qt::white));
  EXPECT_EQ(img.pixelColor(24, 50), QColor(Qt::black));
}

// On a canvas whose clip rectangle is smaller than its device, only the clip's size
// counts and the cells start at the origin.
TEST(PageDrawing, UsesTheSizeOfTheClipRectangleFromTheOrigin) {
  FakeHost host;
  host.Hold(2);
  QImage img = WhitePage(600, 700);
  {
    QPainter painter(&img);
    TCanvas canvas(painter, QRect(300, 300, 249, 337));
    DrawPatternPage(host, 0, 1, 2, canvas);
  }
  QImage expected = WhitePage();
  Draw(host, expected, 0);
  EXPECT_EQ(img.copy(0, 0, 249, 337), expected);
  EXPECT_EQ(img.copy(249, 0, 351, 700), WhitePage(351, 700));
  EXPECT_EQ(img.copy(0, 337, 249, 363), WhitePage(249, 363));
}

// A held pattern's exclusions are drawn hatched over it, cut at the area it was
// found for, not at the current area.
TEST(PageDrawing, DrawsEachPatternsExclusionsHatched) {
  FakeHost host;
  host.Hold(1);
  tiling::TSavedfig& fig = host.held[0];
  fig.Placements = {{0, 0, 4, 12, "A", PatternColor(0)}};
  fig.AreaW = 4;  // found for half the current width
  fig.Exclusions = {{0, 6, 100, 100}};
  QImage img = WhitePage();
  Draw(host, img, 0);
  // Scale 11 from (24, 16): the pattern's area is 44 x 132 pixels, its lower half
  // (from y = 16 + 66) excluded up to its own right edge at x = 68.
  EXPECT_EQ(PatternAt(img, host, 40, 40), 0);
  EXPECT_EQ(img.pixelColor(24, 82), QColor(Qt::black));
  EXPECT_EQ(img.pixelColor(67, 147), QColor(Qt::black));
  int grey = 0, colour = 0;
  for (int y = 84; y < 146; ++y)
    for (int x = 26; x < 66; ++x) {
      grey += img.pixelColor(x, y) == QColor(128, 128, 128);
      colour += PatternAt(img, host, x, y) == 0;
    }
  EXPECT_GT(grey, 40);
  EXPECT_EQ(colour, 0);
  EXPECT_EQ(img.pixelColor(80, 120), QColor(Qt::white));  // no hatching past x = 68
}

// Captions: in a band a tenth of the cell high under each pattern, the label, the
// area and the tiles by Id; off (as at first) that band stays white, so pages stay as
// they were.
TEST(PageDrawing, CaptionsUnderThePatternsWhenChosen) {
  auto darkIn = [](const QImage& img, int x1, int y1, int x2, int y2) {
    int dark = 0;
    for (int y = y1; y < y2; ++y)
      for (int x = x1; x < x2; ++x) dark += img.pixelColor(x, y).lightness() < 100;
    return dark;
  };
  struct Case {
    int64_t columns, rows;
    int held;
    int width, height;  // of the page
  };
  // The preview's page, and a printer's page at 600 dots per inch (A4's printable part).
  for (const Case& c : {Case{1, 2, 1, 249, 337}, Case{2, 2, 3, 249, 337}, Case{2, 3, 5, 4760, 6920}}) {
    SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows) + " on " + std::to_string(c.width));
    FakeHost host;
    host.columns = c.columns;
    host.rows = c.rows;
    host.Hold(c.held);
    QImage plain = WhitePage(c.width, c.height);
    Draw(host, plain, 0);
    host.captions = true;
    QImage captioned = WhitePage(c.width, c.height);
    Draw(host, captioned, 0);
    const int cw = c.width / static_cast<int>(c.columns), rh = c.height / static_cast<int>(c.rows);
    for (int cell = 0; cell < c.columns * c.rows; ++cell) {
      const int x1 = (cell % static_cast<int>(c.columns)) * cw, top = (cell / static_cast<int>(c.columns)) * rh;
      // The band just under the pattern (these patterns are taller than wide, so it
      // ends at the cell's foot), and the pattern's part above it as before.
      int bandTop = top + rh / 10 + 1;
      while (bandTop < top + rh && PatternAt(plain, host, x1 + cw / 10 + 3, bandTop) != -1) ++bandTop;
      if (cell >= c.held) bandTop = top + rh - rh / 10;
      EXPECT_LE(bandTop, top + rh - rh / 10) << cell;
      EXPECT_EQ(darkIn(plain, x1, bandTop, x1 + cw, top + rh), 0) << cell;
      EXPECT_EQ(darkIn(captioned, x1, bandTop, x1 + cw, bandTop + rh / 10) > 0, cell < c.held) << cell;
      EXPECT_EQ(captioned.copy(x1, top, cw, bandTop - top), plain.copy(x1, top, cw, bandTop - top)) << cell;
    }
  }
}

// A pattern wider than high ends well above its cell's last tenth: its caption
// stands just under it, not at the foot of the cell.
TEST(PageDrawing, ACaptionSitsJustUnderItsPattern) {
  auto darkRows = [](const QImage& img, int y1, int y2, int x1, int x2) {
    int dark = 0;
    for (int y = y1; y < y2; ++y)
      for (int x = x1; x < x2; ++x) dark += img.pixelColor(x, y).lightness() < 100;
    return dark;
  };
  FakeHost host;
  host.areaHeight = 4;
  host.areaWidth = 12;
  tiling::TSavedfig wide;
  wide.Placements.push_back({0, 0, 12, 4, "A", PatternColor(0)});
  wide.AreaH = 4;
  wide.AreaW = 12;
  host.held = {wide};
  host.captions = true;
  QImage page = WhitePage(249, 337);
  Draw(host, page, 0);
  // Cell 249 x 168, margins 24 and 16, 11 pixels per unit: the pattern spans rows
  // 16 to 60, its caption the 16 rows under it.
  EXPECT_EQ(PatternAt(page, host, 100, 50), 0);
  EXPECT_NE(PatternAt(page, host, 100, 62), 0);
  EXPECT_GT(darkRows(page, 60, 76, 24, 225), 0);
  EXPECT_EQ(darkRows(page, 76, 168, 0, 249), 0);
}

TEST(PageDrawing, CaptionTextNamesLabelAreaAndTilesById) {
  tiling::TSavedfig fig;
  fig.AreaW = 8;
  fig.AreaH = 12;
  EXPECT_EQ(tilearea::CaptionText("#1", fig), QStringLiteral("#1   8 \u00D7 12"));
  fig.Placements = {{0, 0, 1, 1, "B", 0}, {0, 0, 1, 1, "A", 0}, {0, 0, 1, 1, "B", 0}, {0, 0, 1, 1, "\xE9", 0}};
  EXPECT_EQ(tilearea::CaptionText("#12", fig), QStringLiteral("#12   8 \u00D7 12   A: 1, B: 2, \u00E9: 1"));
}

// Pages of today's patterns (30 x 30 cells with a part left free, and 12 x 10) on
// the preview's page with its pen of 2, in layouts from 1 x 2 to 5 x 6 (4 pixels a
// cell down to 1), and on a page of 1240 x 1754 pixels with a pen of 4: every pixel
// as the drawing made it before patterns could grow past 30 x 30 cells (the MD5 of
// the page then).
TEST(PageDrawing, TodaysPatternsOnTodaysPagesKeepEveryPixel) {
  FakeHost host;
  host.held = {testsupport::Mosaic(30, 30, 11), testsupport::Mosaic(12, 10, 7)};
  host.held[0].Exclusions = {{0, 20, 5, 10}};
  host.held[0].AreaH = host.held[0].AreaW = 30;
  host.held[1].AreaH = 10;
  host.held[1].AreaW = 12;
  host.areaHeight = host.areaWidth = 30;
  struct Case {
    int width, height, pen;
    int64_t columns, rows;
    const char* md5;
  } cases[] = {
      {249, 337, 2, 1, 2, "abca19450ba1129728f44e4f818b134a"},
      {249, 337, 2, 2, 3, "a225a1cb34e69f051a997730b971244a"},
      {249, 337, 2, 3, 3, "f64430c1c607f05a45632cd3d7cff578"},
      {249, 337, 2, 5, 6, "46c5ad49ab33292a0a70d93f03804a61"},
      {1240, 1754, 4, 1, 2, "abf4b3de5f0d2de3b6b03f2642992586"},
      {1240, 1754, 4, 3, 4, "c980b2d1c2e3934730cd290e633d3c5b"},
  };
  for (const Case& c : cases) {
    QImage img = WhitePage(c.width, c.height);
    {
      QPainter painter(&img);
      TCanvas canvas(painter, img.rect());
      canvas.SetPenWidth(c.pen);
      DrawPatternPage(host, 0, c.columns, c.rows, canvas);
    }
    EXPECT_EQ(testsupport::ImageMd5(img), c.md5)
        << c.width << " x " << c.height << ", " << c.columns << " x " << c.rows;
  }
}

// Patterns past 30 x 30 cells on screen pages of the preview's sizes (its page at
// fit, at 100 %, 150 %, 200 % and 400 % of an A4 page, one or two patterns a page):
// with a cell of a few pixels the tiles' outlines would hide their colours, so they
// show the colours, and keep outlines only where these leave most of each cell.
TEST(PageDrawing, PatternsPastThirtyCellsShowTheirTilesColours) {
  struct Case {
    int cells, width, height, pen;
    int64_t rows;
    bool outlined;
  } cases[] = {
      {100, 249, 337, 1, 2, false},    // 1 pixel a cell
      {300, 767, 1096, 1, 2, false},   // 1
      {300, 767, 1096, 1, 1, false},   // 2
      {300, 1151, 1644, 1, 1, false},  // 3
      {300, 1534, 2192, 1, 1, true},   // 4
      {300, 1534, 2192, 2, 1, false},  // 4, with a pen of 2
      {300, 3068, 4384, 1, 2, true},   // 4
      {300, 3068, 4384, 1, 1, true},   // 8
      {300, 3068, 4384, 2, 1, true},   // 8, with a pen of 2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.cells) + " cells on " + std::to_string(c.width) + " x " + std::to_string(c.height) +
                 ", pen " + std::to_string(c.pen) + ", " + std::to_string(c.rows) + " rows");
    FakeHost host;
    host.held = {testsupport::Mosaic(c.cells, c.cells, 5)};
    host.areaHeight = host.areaWidth = c.cells;
    host.rows = c.rows;
    QImage img = WhitePage(c.width, c.height);
    Draw(host, img, 0, c.pen);
    int64_t outline = 0, colour = 0;
    for (int y = 0; y < img.height(); ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
      for (int x = 0; x < img.width(); ++x) {
        const QRgb px = line[x] | 0xFF000000u;
        if (px == 0xFF000000u)
          ++outline;
        else if (px != 0xFFFFFFFFu)
          ++colour;
      }
    }
    ASSERT_GT(colour + outline, 0);
    EXPECT_GT(colour, outline);
    EXPECT_EQ(outline > 0, c.outlined);
  }
}

// A held pattern of 1,000 x 1,000 cells: on the preview's page a cell is smaller
// than a pixel, and the pattern is drawn by colour over 80 % of the cell's smaller
// side; on paper, where the pen of 4 would leave its tiles no inside, it is one
// picture in the PDF file, while today's 30 x 30 cells keep their outlined tiles.
TEST(PageDrawing, APatternOfAMillionCellsIsDrawnByColour) {
  FakeHost host;
  const int32_t red = 0x0000FF, blue = 0xFF0000;
  host.held = {testsupport::Dominoes(1000, 1000, [&](int c, int) { return c < 500 ? red : blue; })};
  host.areaHeight = host.areaWidth = 1000;
  QImage img = WhitePage();
  Draw(host, img, 0, 2);
  // The cell is 249 x 168: the pattern spans 134 pixels from (24, 16).
  int redPixels = 0, bluePixels = 0, others = 0;
  for (int y = 16; y < 16 + 134; ++y)
    for (int x = 24; x < 24 + 134; ++x) {
      const QColor c = img.pixelColor(x, y);
      redPixels += c == QColor(255, 0, 0);
      bluePixels += c == QColor(0, 0, 255);
      others += c != QColor(255, 0, 0) && c != QColor(0, 0, 255);
    }
  EXPECT_EQ(others, 0);
  EXPECT_EQ(redPixels, 67 * 134);
  EXPECT_EQ(bluePixels, 67 * 134);
  EXPECT_EQ(img.pixelColor(24 + 134, 50), QColor(Qt::white));
  EXPECT_EQ(img.pixelColor(50, 16 + 134), QColor(Qt::white));

  const auto pdfOf = [&](FakeHost& h) {
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(1200);
    QPainter painter(&writer);
    const QRect page = writer.pageLayout().paintRectPixels(1200);
    TCanvas canvas(painter, QRect(0, 0, page.width(), page.height()));
    canvas.SetPenWidth(4);
    DrawPatternPage(h, 0, 1, 2, canvas);
    painter.end();
    return pdf;
  };
  EXPECT_EQ(pdfOf(host).count("/Subtype /Image"), 1);
  FakeHost today;
  today.held = {testsupport::Mosaic(30, 30, 11)};
  today.areaHeight = today.areaWidth = 30;
  EXPECT_EQ(pdfOf(today).count("/Subtype /Image"), 0);
}

// A held pattern of a room of 365 x 310 on the 30 grid, tiled over its whole cells,
// shows its bare strips on the page in the bare shade, in the preview's pen and in
// paper's; a room of whole cells shows none. On a page of 1240 x 1754 pixels in two
// rows, a pixel a length unit.
TEST(PageDrawing, BareStripsOfAHeldPatternShow) {
  const QColor shade = QColor::fromRgba(tilearea::kBareShade);
  for (const bool bare : {true, false})
    for (const int pen : {1, 4}) {
      SCOPED_TRACE(std::string(bare ? "bare strips" : "whole cells") + ", pen " + std::to_string(pen));
      FakeHost host;
      host.unit = 30;
      host.areaWidth = bare ? 365 : 360;
      host.areaHeight = bare ? 310 : 300;
      host.held = {testsupport::Mosaic(12, 10, 7)};
      host.held[0].AreaW = static_cast<int32_t>(host.areaWidth);
      host.held[0].AreaH = static_cast<int32_t>(host.areaHeight);
      QImage img = WhitePage(1240, 1754);
      {
        QPainter painter(&img);
        TCanvas canvas(painter, img.rect());
        canvas.SetPenWidth(pen);
        DrawPatternPage(host, 0, 1, 2, canvas);
      }
      // The pattern from (124, 87): its whole cells to 484 across and 387 down, the
      // strips past them.
      int shaded = 0, shadedInside = 0;
      for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
          if (img.pixelColor(x, y) == shade) {
            ++shaded;
            shadedInside += x < 484 && y < 387;
          }
      EXPECT_EQ(shaded > 0, bare);
      EXPECT_EQ(shadedInside, 0);
    }
}
