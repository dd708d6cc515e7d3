// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <vector>

#include "drawing/pattern_paint.h"
#include "engine/errors.h"
#include "support/child_process.h"
#include "support/files.h"
#include "support/pattern_pictures.h"

using namespace tilearea;

namespace {
tiling::TSavedfig TwoTiles() {
  tiling::TSavedfig fig;
  fig.Placements = {{0, 0, 2, 1, "A", 0x0000FF}, {0, 1, 2, 1, "B", 0xFF0000}};
  fig.AreaW = 2;
  fig.AreaH = 2;
  return fig;
}

// 30 x 30 cells, each its own tile and colour: a picture well beyond 16 KB.
tiling::TSavedfig ManyTiles() {
  tiling::TSavedfig fig;
  for (int r = 0; r < 30; ++r)
    for (int c = 0; c < 30; ++c)
      fig.Placements.push_back({c, r, 1, 1, "T" + std::to_string(r * 30 + c), (r * 30 + c) * 0x050B13 % 0xFFFFFF});
  fig.AreaW = 30;
  fig.AreaH = 30;
  return fig;
}

std::string WriteOld(const QString& path) {
  std::string old = "an older picture";
  QFile f(path);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(old.data(), static_cast<qint64>(old.size()));
  return old;
}

int BlackPixelsInRow(const QImage& img, int y) {
  int n = 0;
  for (int x = 0; x < img.width(); ++x) n += img.pixelColor(x, y) == QColor(Qt::black);
  return n;
}
}  // namespace

TEST(PaintPattern, TicksCountLengthUnitsNotCells) {
  // Width 12 at unit 3: 4 cells and 13 ticks, 10 pixels long, 5 pixels below the area.
  tiling::TSavedfig empty;
  PatternView v{&empty, {0, 0, 12, 12}, {}, true, 3, 12, 3, {}};
  QImage img(120, 60, QImage::Format_RGB32);
  img.fill(Qt::white);
  {
    QPainter p(&img);
    TCanvas c(p, img.rect());
    PaintPattern(c, v);
  }
  const int yb = (3 * 12) / 3;  // the area's bottom edge: 12
  EXPECT_EQ(BlackPixelsInRow(img, yb + 4), 0);
  EXPECT_EQ(BlackPixelsInRow(img, yb + 5), 13 + 0);
  EXPECT_EQ(BlackPixelsInRow(img, yb + 14), 13);
  EXPECT_EQ(BlackPixelsInRow(img, yb + 15), 0);
  // The right-hand ticks: 4 of them (height 3), at x from 48 + 5 to 48 + 14.
  for (int k = 0; k <= 3; ++k) {
    EXPECT_EQ(img.pixelColor(48 + 5, k * 4), QColor(Qt::black)) << k;
    EXPECT_EQ(img.pixelColor(48 + 15, k * 4), QColor(Qt::white)) << k;
  }
}

// Ticks that would stand closer than a few pixels go to the smallest multiple of
// the grid unit that leaves the gap; a readable spacing stays one per length unit.
TEST(PaintPattern, CrowdedTicksMoveToMultiplesOfTheUnit) {
  struct Case {
    const char* name;
    int32_t cell, unit;
    int64_t width;
    std::vector<int> xs;  // where the ticks under the area stand
  } cases[] = {
      {"4 pixels per length unit: one tick each", 12, 3, 12, {0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44, 48}},
      {"2 pixels per length unit: one per unit of 3", 6, 3, 12, {0, 6, 12, 18, 24}},
      {"the sample in cm, 35 pixels per 30 cm cell",
       35,
       30,
       360,
       {0, 35, 70, 105, 140, 175, 210, 245, 280, 315, 350, 385, 420}},
      {"2 pixels per cm", 60, 30, 120, {0, 60, 120, 180, 240}},
      {"1 pixel per unit of 1: every 4th", 1, 1, 20, {0, 4, 8, 12, 16, 20}},
      {"3 pixels per unit of 1: every 2nd", 3, 1, 9, {0, 6, 12, 18, 24}},
  };
  for (const Case& c : cases) {
    tiling::TSavedfig empty;
    QImage img(500, 30, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
      QPainter p(&img);
      TCanvas canvas(p, img.rect());
      PaintPattern(canvas, PatternView{&empty, {0, 0, c.cell, c.cell}, {}, true, 0, c.width, c.unit, {}});
    }
    std::vector<int> xs;
    for (int x = 0; x < img.width(); ++x)
      if (img.pixelColor(x, 7) == QColor(Qt::black)) xs.push_back(x);
    EXPECT_EQ(xs, c.xs) << c.name;
  }
}

TEST(PaintPattern, NegativeAreaOrNoUnitGivesNoTicks) {
  tiling::TSavedfig empty;
  QImage img(40, 40, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  TCanvas c(p, img.rect());
  PaintPattern(c, PatternView{&empty, {0, 0, 2, 2}, {}, true, -1, -1, 1, {}});
  p.end();
  EXPECT_EQ(img, [] {
    QImage w(40, 40, QImage::Format_RGB32);
    w.fill(Qt::white);
    return w;
  }());
  // Without a unit (no tile set yet, as at a start with "Show tick marks" remembered)
  // there is nothing to measure: no ticks, and no failure.
  QImage img2(40, 40, QImage::Format_RGB32);
  img2.fill(Qt::white);
  QPainter p2(&img2);
  TCanvas c2(p2, img2.rect());
  PaintPattern(c2, PatternView{&empty, {0, 0, 2, 2}, {}, true, 3, 3, 0, {}});
  p2.end();
  EXPECT_EQ(img2, img);
}

TEST(PaintPattern, AHugeAreaValueDrawsOnlyTheTicksOnTheCanvas) {
  tiling::TSavedfig empty;
  QImage img(50, 50, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  TCanvas c(p, img.rect());
  // Two billion length units: must return at once, not draw two billion lines. At a
  // pixel per unit the ticks stand 4 pixels apart, all over the canvas.
  PaintPattern(c, PatternView{&empty, {0, 0, 1, 0}, {}, true, 2, 2000000000, 1, {}});
  p.end();
  EXPECT_EQ(BlackPixelsInRow(img, 5), 13);
}

TEST(Export, PngHasTheTilesPixelsAndSvgHasTheirRectangles) {
  QTemporaryDir dir;
  const tiling::TSavedfig fig = TwoTiles();
  PatternView v{&fig, ExportFrame(2, 2, 1, 40), {true, false}, false, 2, 2, 1, {}};
  EXPECT_EQ(v.frame, (tiling::TDrawFrame{10, 10, 20, 20}));
  const QString png = dir.filePath("p.png");
  ASSERT_EQ(ExportPattern(v, png, ExportFormatForPath(png)), QString());
  QImage img(png);
  ASSERT_EQ(img.size(), QSize(60, 60));
  EXPECT_EQ(img.pixelColor(10, 10), QColor(Qt::black));
  EXPECT_EQ(img.pixelColor(30, 20), QColor(255, 0, 0));  // A: red, top row
  EXPECT_EQ(img.pixelColor(30, 40), QColor(0, 0, 255));  // B: blue, bottom row
  EXPECT_EQ(img.pixelColor(55, 55), QColor(Qt::white));

  const QString svg = dir.filePath("p.svg");
  ASSERT_EQ(ExportPattern(v, svg, ExportFormatForPath(svg)), QString());
  QFile f(svg);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(f.readAll());
  EXPECT_TRUE(text.contains("#ff0000", Qt::CaseInsensitive));
  EXPECT_TRUE(text.contains("#0000ff", Qt::CaseInsensitive));
  const auto rects = QRegularExpression(R"(<rect[^>]*x="10"[^>]*width="40"[^>]*height="20")").globalMatch(text);
  int n = 0;
  for (auto it = rects; it.hasNext(); it.next()) ++n;
  EXPECT_GE(n, 2) << text.toStdString();
}

TEST(Export, AFailingWriteReportsAndLeavesNoFile) {
  QTemporaryDir dir;
  const tiling::TSavedfig fig = TwoTiles();
  PatternView v{&fig, ExportFrame(2, 2, 1, 40), {}, false, 2, 2, 1, {}};
  const QString path = dir.filePath("missing/p.png");
  EXPECT_FALSE(ExportPattern(v, path, ExportFormat::Png).isEmpty());
  EXPECT_FALSE(QFile::exists(path));
}

// A full disk: no cut-off picture, no "Unknown error", and an older file of that name
// stays as it was. Pictures smaller than Qt's 16 KB write buffer and larger ones.
TEST(Export, AFullDiskLeavesTheOldFileAndSaysSo) {
  QTemporaryDir dir;
  const tiling::TSavedfig small = TwoTiles(), large = ManyTiles();
  const PatternView views[] = {{&small, ExportFrame(2, 2, 1, 40), {true, false}, false, 2, 2, 1, {}},
                               {&large, ExportFrame(30, 30, 1), {true, true}, true, 30, 30, 1, {}}};
  for (const ExportFormat format : {ExportFormat::Png, ExportFormat::Svg}) {
    for (const PatternView& v : views) {
      const bool isLarge = v.pattern == &large;
      SCOPED_TRACE(std::string(format == ExportFormat::Png ? "PNG" : "SVG") + (isLarge ? ", large" : ", small"));
      const QString path = dir.filePath("picture");
      QFile::remove(path);
      ASSERT_EQ(ExportPattern(v, path, format), QString());
      const qint64 size = QFileInfo(path).size();
      EXPECT_EQ(size > 16384, isLarge) << size << " bytes";
      const std::string old = WriteOld(path);
      const std::string message =
          testsupport::RunInChild([&] { return ExportPattern(v, path, format).toStdString(); },
                                  testsupport::ChildLimits().DiskFullAt(static_cast<rlim_t>(size / 2)));
      EXPECT_EQ(message, "Disk full");
      EXPECT_TRUE(testsupport::FileHolds(path.toStdString(), old));
      EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"picture"});
    }
  }
}

// A FIFO, or a device node like /dev/full (made here, for root), as the picture's
// name is refused at once and stays what it was.
TEST(Export, ASpecialFileIsRefusedAndLeftAsItWas) {
  QTemporaryDir dir;
  const tiling::TSavedfig fig = TwoTiles();
  PatternView v{&fig, ExportFrame(2, 2, 1, 40), {}, false, 2, 2, 1, {}};
  QStringList nodes{dir.filePath("fifo.png")};
  ASSERT_EQ(::mkfifo(QFile::encodeName(nodes[0]).constData(), 0644), 0);
  if (::geteuid() == 0) {
    nodes << dir.filePath("full.svg");
    ASSERT_EQ(::mknod(QFile::encodeName(nodes[1]).constData(), S_IFCHR | 0666, makedev(1, 7)), 0);
  }
  for (const QString& node : nodes) {
    const std::string message =
        testsupport::RunInChild([&] { return ExportPattern(v, node, ExportFormatForPath(node)).toStdString(); },
                                testsupport::ChildLimits().Timeout(10));
    EXPECT_EQ(message, "'" + node.toStdString() + "' is not a regular file");
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(node).constData(), &st), 0);
    EXPECT_FALSE(S_ISREG(st.st_mode)) << node.toStdString();
  }
}

// The view's exclusions are drawn after the tiles, cut at the view's area, in a PNG
// picture as in an SVG drawing; a view made for a pattern takes the pattern's own.
TEST(Export, ExcludedPartsAreHatchedInPicturesAndDrawings) {
  QTemporaryDir dir;
  tiling::TSavedfig fig;
  fig.Placements = {{0, 0, 1, 2, "A", 0x0000FF}};
  fig.AreaW = 2;
  fig.AreaH = 2;
  fig.Exclusions = {{1, 0, 5, 5}};  // the right column, cut at the area's edge
  const PatternView v = MakePatternView(fig, 2, 2, 1, {true, false}, false, ExportFrame(2, 2, 1, 40));
  ASSERT_EQ(v.exclusions, fig.Exclusions);
  const QString png = dir.filePath("p.png");
  ASSERT_EQ(ExportPattern(v, png, ExportFormat::Png), QString());
  QImage img(png);
  ASSERT_EQ(img.size(), QSize(60, 60));
  EXPECT_EQ(img.pixelColor(20, 30), QColor(255, 0, 0));  // the tile
  int grey = 0, white = 0;
  for (int y = 12; y < 48; ++y)
    for (int x = 32; x < 48; ++x) {
      grey += img.pixelColor(x, y) == QColor(128, 128, 128);
      white += img.pixelColor(x, y) == QColor(Qt::white);
    }
  EXPECT_GT(grey, 20);
  EXPECT_GT(white, grey);
  EXPECT_EQ(img.pixelColor(30, 10), QColor(Qt::black));  // the outline at the area's corner
  EXPECT_EQ(img.pixelColor(49, 49), QColor(Qt::black));
  EXPECT_EQ(img.pixelColor(52, 30), QColor(Qt::white));  // nothing past the area

  // A tile under an exclusion (the window's exclusions changed since the search) is
  // hidden by the hatching.
  PatternView over = v;
  over.exclusions = {{0, 0, 1, 1}};
  ASSERT_EQ(ExportPattern(over, png, ExportFormat::Png), QString());
  EXPECT_NE(QImage(png).pixelColor(20, 20), QColor(255, 0, 0));
  EXPECT_EQ(QImage(png).pixelColor(20, 40), QColor(255, 0, 0));

  // In the drawing every hatch line ends inside the excluded cells (x 30..49, y 10..49):
  // an SVG file keeps no clipping.
  const QString svg = dir.filePath("p.svg");
  ASSERT_EQ(ExportPattern(v, svg, ExportFormat::Svg), QString());
  QFile f(svg);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(f.readAll());
  const qsizetype hatch = text.indexOf("stroke=\"#808080\"");
  ASSERT_GE(hatch, 0);
  const qsizetype groupEnd = text.indexOf("</g>", hatch);
  const QString group = text.mid(hatch, groupEnd - hatch);
  int lines = 0;
  for (auto it = QRegularExpression("points=\"([0-9.]+),([0-9.]+) ([0-9.]+),([0-9.]+) ?\"").globalMatch(group);
       it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    ++lines;
    for (int i : {1, 3}) {
      EXPECT_GE(m.captured(i).toDouble(), 30) << m.captured(0).toStdString();
      EXPECT_LE(m.captured(i).toDouble(), 49) << m.captured(0).toStdString();
      EXPECT_GE(m.captured(i + 1).toDouble(), 10) << m.captured(0).toStdString();
      EXPECT_LE(m.captured(i + 1).toDouble(), 49) << m.captured(0).toStdString();
    }
  }
  EXPECT_GT(lines, 3) << group.toStdString();
}

// ---- Today's scales: pictures as they have always been drawn ----------------------

// Mosaics of up to 30 x 30 cells at the scales the window and the exports draw them
// (a cell of 10 pixels and up), with parts left free and tick marks: every pixel as
// the drawing made it before patterns could grow past 30 x 30 cells (the MD5 of the
// picture then).
TEST(PaintPattern, TodaysPatternsAtTodaysScalesKeepEveryPixel) {
  const tiling::TSavedfig small = testsupport::Mosaic(12, 10, 7), large = testsupport::Mosaic(30, 30, 11);
  struct Case {
    const char* name;
    const tiling::TSavedfig* fig;
    int64_t height, width;
    int32_t unit;
    int cell;
    bool colours;
    std::vector<tiling::TExclusion> exclusions;
    const char* md5;
  } cases[] = {
      {"12 x 10 at 10", &small, 10, 12, 1, 10, true, {{9, 0, 3, 2}}, "79ca7e99047bacf75bc831d78dec1a21"},
      {"12 x 10 at 14", &small, 10, 12, 1, 14, true, {{9, 0, 3, 2}}, "493e1c00d34f6c4f3dcb7f2478306c92"},
      {"12 x 10 at 35", &small, 10, 12, 1, 35, true, {{9, 0, 3, 2}}, "edaf8a5dc9aaafb6d7c5585c3e44906c"},
      {"12 x 10 at unit 3, 10 pixels a unit",
       &small,
       30,
       36,
       3,
       30,
       true,
       {{27, 0, 9, 6}},
       "45ae75ac66d59754cf757da83c6f3f54"},
      {"12 x 10 without colours", &small, 10, 12, 1, 14, false, {}, "c857f65f60eb015d46a649db232b21ca"},
      {"30 x 30 at 10", &large, 30, 30, 1, 10, true, {{0, 20, 5, 10}}, "dd583b68b92eaa975838144bf44cb64d"},
  };
  for (const Case& c : cases) {
    PatternView v =
        MakePatternView(*c.fig, c.height, c.width, c.unit, {c.colours, false}, true, {8, 6, c.cell, c.cell});
    v.exclusions = c.exclusions;
    QImage img(static_cast<int>(c.width / c.unit) * c.cell + 40, static_cast<int>(c.height / c.unit) * c.cell + 40,
               QImage::Format_RGB32);
    img.fill(Qt::white);
    {
      QPainter p(&img);
      TCanvas canvas(p, img.rect());
      PaintPattern(canvas, v);
    }
    EXPECT_EQ(testsupport::ImageMd5(img), c.md5) << c.name;
  }
  // The picture an export makes of the 30 x 30 cells: 26 pixels a cell.
  PatternView v = ForExport(MakePatternView(large, 30, 30, 1, {true, false}, true, {}));
  v.exclusions = {{0, 20, 5, 10}};
  ASSERT_EQ(v.frame, (tiling::TDrawFrame{10, 10, 26, 26}));
  QImage img(ExportSize(v), QImage::Format_RGB32);
  img.fill(Qt::white);
  {
    QPainter p(&img);
    TCanvas canvas(p, img.rect());
    PaintPattern(canvas, v);
  }
  EXPECT_EQ(testsupport::ImageMd5(img), "7b25278e5a141ab22a5031a5846f99db");
}

// A pattern cut at the edges, on the screen, on paper and in pictures alike: what lies
// past the area's real outline is white, the part not to be tiled shows at its real
// size, the area's outline is drawn, whole tiles keep their colour and cut ones show
// lighter.
TEST(PaintPattern, CutPatternsShowWhatIsLaid) {
  // 45 x 35 on a unit of 10: 5 x 4 cells, the centred grid at (-2, -2); at 4 pixels
  // a length unit from (10, 10), a length x lies at pixel 10 + (x + 2) x 4.
  tiling::TSavedfig fig;
  fig.AreaW = 45;
  fig.AreaH = 35;
  fig.Cut = tiling::TCutGrid{tiling::TCutMode::Centre, 10, -2, -2};
  fig.Exclusions = {{20, 10, 5, 5}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 5; ++c) fig.Placements.push_back({c, r, 1, 1, "T", 0xFF0000});
  const auto px = [](int length) { return 10 + (length + 2) * 4; };
  const PatternView v = MakePatternView(fig, 35, 45, 10, {true, false}, false, tiling::TDrawFrame{10, 10, 40, 40, 1});
  QImage img(240, 200, QImage::Format_RGB32);
  img.fill(Qt::white);
  {
    QPainter p(&img);
    TCanvas canvas(p, img.rect());
    PaintPattern(canvas, v);
  }
  const QColor blue(0, 0, 255);
  EXPECT_EQ(img.pixelColor(px(13), px(13)), blue);       // cell (1,1), whole
  const QColor lighter = img.pixelColor(px(3), px(13));  // cell (0,1), cut at the left
  EXPECT_NE(lighter, blue);
  EXPECT_NE(lighter, QColor(Qt::white));
  EXPECT_EQ(lighter.blue(), 255);
  EXPECT_GT(lighter.red(), 100);
  EXPECT_EQ(img.pixelColor(px(-1), px(13)), QColor(Qt::white));  // past the left edge
  EXPECT_EQ(img.pixelColor(px(13), px(36)), QColor(Qt::white));  // past the bottom edge
  EXPECT_EQ(img.pixelColor(px(0), px(13)), QColor(Qt::black));   // the area's outline
  EXPECT_EQ(img.pixelColor(px(45) - 1, px(13)), QColor(Qt::black));
  // The part not to be tiled, 20..25 x 10..15: white and grey inside, its outline
  // black; the cut tile round it lighter just outside it.
  int inside = 0;
  for (int y = px(10) + 2; y < px(15) - 2; ++y)
    for (int x = px(20) + 2; x < px(25) - 2; ++x) {
      const QColor c = img.pixelColor(x, y);
      inside += c == QColor(Qt::white) || c == QColor(128, 128, 128);
    }
  EXPECT_EQ(inside, (px(15) - px(10) - 4) * (px(25) - px(20) - 4));
  EXPECT_EQ(img.pixelColor(px(20), px(12)), QColor(Qt::black));
  EXPECT_EQ(img.pixelColor(px(26), px(12)), lighter);

  // The picture holds the grid's cells, and the same drawing.
  const PatternView exported = ForExport(v);
  EXPECT_EQ(ExportSize(exported),
            QSize(static_cast<int>(exported.frame.X(5) + 10), static_cast<int>(exported.frame.Y(4) + 10)));
}

// Without cutting, a room of 365 x 310 on the 30 grid is tiled over its 12 x 10 whole
// cells: the strips of 5 and 10 left bare show in the bare shade inside the room's
// real outline, on screen and in the pictures, while a room of whole cells draws no
// strip.
TEST(PaintPattern, BareStripsOfAnAreaOfPartCellsShow) {
  tiling::TSavedfig bare = testsupport::Mosaic(12, 10, 7);
  bare.AreaW = 365;
  bare.AreaH = 310;
  tiling::TSavedfig whole = bare;
  whole.AreaW = 360;
  whole.AreaH = 300;
  const QColor shade = QColor::fromRgba(kBareShade);
  const QColor white(Qt::white), black(Qt::black);
  // At 30 pixels a cell from (8, 6) a length x lies at pixel 8 + x, a length y at 6 + y.
  const tiling::TDrawFrame frame{8, 6, 30, 30};
  auto draw = [](const PatternView& v, QSize size) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    TCanvas canvas(p, img.rect());
    PaintPattern(canvas, v);
    return img;
  };
  for (bool colours : {true, false}) {
    SCOPED_TRACE(colours ? "with colours" : "without colours");
    const QImage img = draw(MakePatternView(bare, 310, 365, 30, {colours, false}, false, frame), {400, 340});
    for (const QPoint at : {QPoint(8 + 362, 6 + 150), QPoint(8 + 150, 6 + 305), QPoint(8 + 362, 6 + 305),
                            QPoint(8 + 361, 6 + 1), QPoint(8 + 1, 6 + 308)})
      EXPECT_EQ(img.pixelColor(at), shade) << at.x() << ", " << at.y();
    // The real outline, and nothing drawn past it.
    EXPECT_EQ(img.pixelColor(8 + 364, 6 + 150), black);
    EXPECT_EQ(img.pixelColor(8 + 150, 6 + 309), black);
    EXPECT_EQ(img.pixelColor(8 + 362, 6), black);
    EXPECT_EQ(img.pixelColor(8, 6 + 305), black);
    EXPECT_EQ(img.pixelColor(8 + 365, 6 + 150), white);
    EXPECT_EQ(img.pixelColor(8 + 150, 6 + 310), white);
    // The tiles keep their pixels: the last whole cells' outline and inside (white
    // without colours).
    EXPECT_EQ(img.pixelColor(8 + 359, 6 + 150), black);
    EXPECT_NE(img.pixelColor(8 + 355, 6 + 295), shade);
    EXPECT_EQ(img.pixelColor(8 + 355, 6 + 295) == white, !colours);
  }
  // A pattern of whole cells draws as it did with an area of 0 (no strip at all).
  tiling::TSavedfig noArea = whole;
  noArea.AreaW = noArea.AreaH = 0;
  EXPECT_EQ(draw(MakePatternView(whole, 300, 360, 30, {true, false}, true, frame), {400, 340}),
            draw(MakePatternView(noArea, 300, 360, 30, {true, false}, true, frame), {400, 340}));

  // The pictures hold the whole room: its strips in the shade, its far edge 10 pixels
  // in from the picture's.
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const PatternView exported = ForExport(MakePatternView(bare, 310, 365, 30, {true, false}, false, {}));
  ASSERT_EQ(exported.frame, (tiling::TDrawFrame{10, 10, 60, 60})) << "two pixels a length unit, 780 x 660";
  EXPECT_EQ(ExportSize(exported), QSize(10 + 730 + 10, 10 + 620 + 10));
  const QString png = dir.filePath("bare.png"), svg = dir.filePath("bare.svg");
  ASSERT_EQ(ExportPattern(exported, png, ExportFormat::Png), QString());
  const QImage picture(png);
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.pixelColor(10 + 725, 10 + 300), shade);
  EXPECT_EQ(picture.pixelColor(10 + 300, 10 + 610), shade);
  EXPECT_EQ(picture.pixelColor(10 + 729, 10 + 300), black);
  ASSERT_EQ(ExportPattern(exported, svg, ExportFormat::Svg), QString());
  EXPECT_TRUE(testsupport::ReadAll(svg.toStdString()).find("#d4dbe3") != std::string::npos);
  const PatternView wholeExport = ForExport(MakePatternView(whole, 300, 360, 30, {true, false}, false, {}));
  ASSERT_EQ(ExportPattern(wholeExport, svg, ExportFormat::Svg), QString());
  EXPECT_EQ(testsupport::ReadAll(svg.toStdString()).find("#d4dbe3"), std::string::npos);
}
