// SPDX-License-Identifier: MIT
#include "drawing/drawing.h"

#include <QImage>
#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <vector>

#include "engine/cut_edges.h"
#include "engine/errors.h"

namespace tilearea {

namespace {
int Coordinate(int64_t v) {
  if (v < 0 || v > 65535) tiling::ThrowRangeError();
  return static_cast<int>(v);
}

// The pixel corners of a block of cells at a frame, each one checked.
struct Corners {
  int x1, y1, x2, y2;
};
Corners CellCorners(int32_t col, int32_t row, int32_t w, int32_t h, const tiling::TDrawFrame& f) {
  return {Coordinate(f.X(col)), Coordinate(f.Y(row)), Coordinate(f.X(int64_t{col} + w)),
          Coordinate(f.Y(int64_t{row} + h))};
}

// Writes the Id centred in the tile. Where its 8-point text box fits inside the
// outline, with a pixel to spare, it is drawn there as designed. Elsewhere the
// largest size down to kMinIdPointSize whose ink fits there is used, the ink
// centred and the drawing kept inside; below that size the Id is left out.
void DrawId(const tiling::TPlacedTile& p, int x1, int y1, int x2, int y2, TCanvas& canvas) {
  const QString family = QStringLiteral("Arial");
  canvas.SetFont(family, kIdPointSize);
  const QString id = QString::fromLatin1(p.Id.data(), static_cast<qsizetype>(p.Id.size()));
  const int tw = Coordinate(canvas.TextWidth(id));
  const int th = Coordinate(canvas.TextHeight(id));
  // The room inside the outline, a pixel clear of it; a wider pen takes more.
  const int margin = canvas.PenWidth() + 1;
  const QRect room(QPoint(x1 + margin, y1 + margin), QPoint(x2 - 1 - margin, y2 - 1 - margin));
  if (tw <= room.width() && th <= room.height()) {
    canvas.TextOut((x1 + x2 - tw) / 2, (y1 + y2 - th) / 2, id);
    return;
  }
  if (room.width() <= 0 || room.height() <= 0) return;
  QRect ink = canvas.TextInk(id);
  if (ink.isEmpty()) return;  // nothing to see: blanks, or no Id
  // Ink grows about in proportion to the font size: start there, in half points,
  // and step down until it fits.
  const double ratio =
      std::min(static_cast<double>(room.width()) / ink.width(), static_cast<double>(room.height()) / ink.height());
  for (double size = std::min(kIdPointSize, std::floor(kIdPointSize * ratio * 2) / 2);; size -= 0.5) {
    if (size < kMinIdPointSize) return;
    canvas.SetFont(family, size);
    ink = canvas.TextInk(id);
    if (ink.width() <= room.width() && ink.height() <= room.height()) break;
  }
  // The baseline's start, so that the ink's centre lands on the room's centre.
  const int x = room.left() + (room.width() - ink.width()) / 2 - ink.left();
  const int baseline = room.top() + (room.height() - ink.height()) / 2 - ink.top();
  canvas.TextOut(x, baseline - canvas.TextAscent(), id, room);
}

void DrawAt(const tiling::TPlacedTile& p, const Corners& c, TCanvas& canvas, const DrawOptions& options) {
  if (options.showColors)
    canvas.SetBrushColor(p.Color);
  else
    canvas.SetBrushColor(QColor(Qt::white));
  canvas.Rectangle(c.x1, c.y1, c.x2, c.y2);
  if (options.showIds) DrawId(p, c.x1, c.y1, c.x2, c.y2, canvas);
}

// Whether the tile's pixels, with `spare` more on every side for a wide pen, reach
// into `r`.
bool Reaches(const Corners& c, int spare, const QRect& r) {
  return std::min(c.x1, c.x2) - spare <= r.right() && std::max(c.x1, c.x2) + spare > r.left() &&
         std::min(c.y1, c.y2) - spare <= r.bottom() && std::max(c.y1, c.y2) + spare > r.top();
}

// The colour a tile is drawn in by colour, as a pixel of an image: opaque.
QRgb ColourPixel(const tiling::TPlacedTile& p, const DrawOptions& options) {
  if (!options.showColors) return 0xFFFFFFFFu;
  const auto v = static_cast<uint32_t>(p.Color);
  return 0xFF000000u | ((v & 0xFFu) << 16) | (v & 0xFF00u) | ((v >> 16) & 0xFFu);
}

// Up to this many grid cells the picture by colour is made as an image of one pixel
// per cell (16 MB), drawn scaled over the cells' pixels: one drawing call, and a
// small file on paper and in a drawing. A pattern spread over more is drawn tile by
// tile.
constexpr int64_t kMaxCellImage = int64_t{1} << 22;

// By colour, tile by tile: each tile's pixels filled, without an outline.
void FillTiles(std::span<const tiling::TPlacedTile> placements, const std::vector<Corners>& corners, TCanvas& canvas,
               const DrawOptions& options) {
  const QRect exposed = canvas.Exposed();
  for (size_t i = 0; i < corners.size(); ++i) {
    const Corners& c = corners[i];
    const QRect r(QPoint(std::min(c.x1, c.x2), std::min(c.y1, c.y2)),
                  QPoint(std::max(c.x1, c.x2) - 1, std::max(c.y1, c.y2) - 1));
    if (r.isEmpty() || !r.intersects(exposed)) continue;
    canvas.Painter().fillRect(r, QColor::fromRgb(ColourPixel(placements[i], options)));
  }
}

// By colour: the first corners.size() tiles, whose corners have been checked.
void DrawByColour(std::span<const tiling::TPlacedTile> placements, const std::vector<Corners>& corners,
                  const tiling::TDrawFrame& f, TCanvas& canvas, const DrawOptions& options) {
  if (corners.empty()) return;
  int64_t c0 = INT64_MAX, r0 = INT64_MAX, c1 = INT64_MIN, r1 = INT64_MIN;
  for (size_t i = 0; i < corners.size(); ++i) {
    const tiling::TPlacedTile& p = placements[i];
    c0 = std::min(c0, std::min(int64_t{p.Col}, int64_t{p.Col} + p.W));
    c1 = std::max(c1, std::max(int64_t{p.Col}, int64_t{p.Col} + p.W));
    r0 = std::min(r0, std::min(int64_t{p.Row}, int64_t{p.Row} + p.H));
    r1 = std::max(r1, std::max(int64_t{p.Row}, int64_t{p.Row} + p.H));
  }
  const int64_t cols = c1 - c0, rows = r1 - r0;
  if (cols <= 0 || rows <= 0) return;  // no tile covers a cell
  // The image is drawn over the pixels from X(c0) to X(c1): a frame drawn mirrored,
  // or tiles over too many cells, go tile by tile.
  if (f.CellW <= 0 || f.CellH <= 0 || cols > kMaxCellImage / rows) {
    FillTiles(placements, corners, canvas, options);
    return;
  }
  QImage image(static_cast<int>(cols), static_cast<int>(rows), QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) {  // no memory for it
    FillTiles(placements, corners, canvas, options);
    return;
  }
  image.fill(Qt::transparent);
  for (size_t i = 0; i < corners.size(); ++i) {
    const tiling::TPlacedTile& p = placements[i];
    const int64_t x1 = std::min(int64_t{p.Col}, int64_t{p.Col} + p.W) - c0;
    const int64_t x2 = std::max(int64_t{p.Col}, int64_t{p.Col} + p.W) - c0;
    const int64_t y1 = std::min(int64_t{p.Row}, int64_t{p.Row} + p.H) - r0;
    const int64_t y2 = std::max(int64_t{p.Row}, int64_t{p.Row} + p.H) - r0;
    const QRgb pixel = ColourPixel(p, options);
    for (int64_t y = y1; y < y2; ++y) {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
      std::fill(line + x1, line + x2, pixel);
    }
  }
  // Every cell covered: an image without transparency, which a PDF or an SVG file
  // keeps without a mask.
  bool covered = true;
  for (int y = 0; y < image.height() && covered; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    covered = std::all_of(line, line + image.width(), [](QRgb px) { return qAlpha(px) == 255; });
  }
  if (covered) image.reinterpretAsFormat(QImage::Format_RGB32);
  auto clamp = [](int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, -(int64_t{1} << 24), int64_t{1} << 24));
  };
  const QRect target(QPoint(clamp(f.X(c0)), clamp(f.Y(r0))), QPoint(clamp(f.X(c1)) - 1, clamp(f.Y(r1)) - 1));
  if (target.isEmpty()) return;
  // Not smoothed: each pixel takes the colour of one cell under it; and kept exact
  // in a PDF file, which would otherwise hold it as a JPEG picture.
  canvas.Painter().save();
  canvas.Painter().setRenderHint(QPainter::SmoothPixmapTransform, false);
  canvas.Painter().setRenderHint(QPainter::LosslessImageRendering, true);
  canvas.Painter().drawImage(target, image);
  canvas.Painter().restore();
}

}  // namespace

void DrawPlacement(const tiling::TPlacedTile& p, tiling::TDrawFrame f, TCanvas& canvas, const DrawOptions& options) {
  DrawAt(p, CellCorners(p.Col, p.Row, p.W, p.H, f), canvas, options);
}

int OutlinedCellPixels(const TCanvas& canvas) { return 2 * canvas.PenWidth() + 1; }

void DrawPlacements(std::span<const tiling::TPlacedTile> placements, tiling::TDrawFrame f, TCanvas& canvas,
                    const DrawOptions& options, int minOutlinedCell) {
  if (!f.CellBelow(minOutlinedCell)) {
    const QRect exposed = canvas.Exposed();
    const int spare = canvas.PenWidth();
    for (const tiling::TPlacedTile& p : placements) {
      const Corners c = CellCorners(p.Col, p.Row, p.W, p.H, f);
      if (Reaches(c, spare, exposed)) DrawAt(p, c, canvas, options);
    }
    return;
  }
  // Every corner checked first; what lies before a failing tile is drawn, then the
  // failure goes on.
  std::vector<Corners> corners;
  corners.reserve(placements.size());
  std::exception_ptr failure;
  for (const tiling::TPlacedTile& p : placements) {
    try {
      corners.push_back(CellCorners(p.Col, p.Row, p.W, p.H, f));
    } catch (const tiling::Error&) {
      failure = std::current_exception();
      break;
    }
  }
  DrawByColour(placements, corners, f, canvas, options);
  if (failure) std::rethrow_exception(failure);
}

void DrawExclusion(const tiling::CellRect& e, tiling::TDrawFrame f, TCanvas& canvas, int minSpacing) {
  const auto [x1, y1, x2, y2] = CellCorners(e.Col, e.Row, e.W, e.H, f);
  canvas.SetBrushColor(QColor(Qt::white));
  canvas.Rectangle(x1, y1, x2, y2);
  // Inside the outline; the lines a quarter of a cell apart, but never closer than a
  // few pen widths, so that they stay lines on a page drawn with a wide pen.
  const int pen = canvas.PenWidth();
  const int64_t cell =
      std::max<int64_t>(1, std::min(std::abs(int64_t{f.CellW}), std::abs(int64_t{f.CellH})) / std::max(1, f.Cells));
  const int spacing = std::max({6, 3 * pen, static_cast<int>(cell / 4), minSpacing});
  const QRect inside(QPoint(std::min(x1, x2) + pen, std::min(y1, y2) + pen),
                     QPoint(std::max(x1, x2) - 1 - pen, std::max(y1, y2) - 1 - pen));
  canvas.Hatch(inside, spacing, QColor(128, 128, 128));
}

void DrawExclusions(std::span<const tiling::TExclusion> exclusions, int64_t areaHeight, int64_t areaWidth,
                    int32_t unitSize, tiling::TDrawFrame frame, TCanvas& canvas) {
  if (exclusions.empty() || unitSize < 1) return;
  const int64_t cols = areaWidth / unitSize, rows = areaHeight / unitSize;
  const int64_t longer = std::max(std::abs(frame.X(cols) - frame.X(0)), std::abs(frame.Y(rows) - frame.Y(0)));
  const int minSpacing = static_cast<int>(std::min<int64_t>(longer / 150, 1 << 16));
  for (const tiling::CellRect& cells : tiling::ExcludedCellRects(exclusions, unitSize, cols, rows))
    DrawExclusion(cells, frame, canvas, minSpacing);
}

namespace {
int64_t FloorDiv(int64_t n, int64_t d) { return n >= 0 ? n / d : -((-(n + 1)) / d) - 1; }
}  // namespace

void DrawCutEdges(const tiling::TSavedfig& pattern, std::span<const tiling::TExclusion> exclusions,
                  tiling::TDrawFrame f, TCanvas& canvas) {
  const tiling::TCutGrid& g = pattern.Cut;
  if (g.Mode == tiling::TCutMode::None || g.Unit < 1 || f.CellW < 0 || f.CellH < 0) return;
  // A length from the area's left or top edge as a pixel, as the frame places cells.
  const int64_t per = int64_t{g.Unit} * std::max(1, f.Cells);
  const auto lx = [&](int64_t x) { return Coordinate(f.Left + FloorDiv((x - g.OffsetX) * f.CellW, per)); };
  const auto ly = [&](int64_t y) { return Coordinate(f.Top + FloorDiv((y - g.OffsetY) * f.CellH, per)); };
  const int64_t areaW = std::max(0, pattern.AreaW), areaH = std::max(0, pattern.AreaH);
  const int64_t cols = tiling::CutCells(areaW, g.Unit), rows = tiling::CutCells(areaH, g.Unit);
  const int gx1 = Coordinate(f.X(0)), gy1 = Coordinate(f.Y(0));
  const int gx2 = Coordinate(f.X(cols)), gy2 = Coordinate(f.Y(rows));
  const int ax1 = lx(0), ay1 = ly(0), ax2 = lx(areaW), ay2 = ly(areaH);
  const int pen = canvas.PenWidth();
  const auto fill = [&](int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    if (x2 > x1 && y2 > y1)
      canvas.FillRect(
          QRect(static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2 - x1), static_cast<int>(y2 - y1)));
  };

  // The cut tiles a lighter shade inside their outline, over the part that is laid.
  const tiling::CutFigures figures = tiling::ComputeCutFigures(pattern);
  canvas.SetBrushColor(QColor(255, 255, 255, 150));
  for (size_t i = 0; i < pattern.Placements.size(); ++i) {
    if (!figures.cut[i]) continue;
    const tiling::TPlacedTile& p = pattern.Placements[i];
    const auto [x1, y1, x2, y2] = CellCorners(p.Col, p.Row, p.W, p.H, f);
    fill(std::max(x1 + pen, ax1), std::max(y1 + pen, ay1), std::min(x2 - pen, ax2), std::min(y2 - pen, ay2));
  }
  // What lies past the area's edges is cut off: the background, with room for a
  // wide pen's outline of the tiles there.
  canvas.SetBrushColor(canvas.Background());
  const int64_t ox1 = gx1 - pen, oy1 = gy1 - pen, ox2 = int64_t{gx2} + pen, oy2 = int64_t{gy2} + pen;
  fill(ox1, oy1, ox2, ay1);
  fill(ox1, ay2, ox2, oy2);
  // The sides' strips run the whole height, so that no seam between two strips is
  // left where a drawing program smooths their edges.
  fill(ox1, oy1, ax1, oy2);
  fill(ax2, oy1, ox2, oy2);
  // The parts not to be tiled at their real size, cut at the area's edges, hatched
  // as an exclusion's cells are; their outlines and the area's are where the tiles
  // are cut.
  const int64_t longer = std::max(ax2 - ax1, ay2 - ay1);
  const int minSpacing = static_cast<int>(std::min<int64_t>(longer / 150, 1 << 16));
  const int64_t cell = std::max<int64_t>(1, std::min(f.CellW, f.CellH) / std::max(1, f.Cells));
  const int spacing = std::max({6, 3 * pen, static_cast<int>(cell / 4), minSpacing});
  for (const tiling::TExclusion& e : exclusions) {
    if (e.Width <= 0 || e.Height <= 0) continue;
    const int64_t l = std::max<int64_t>(e.Left, 0), t = std::max<int64_t>(e.Top, 0);
    const int64_t r = std::min(int64_t{e.Left} + e.Width, areaW), b = std::min(int64_t{e.Top} + e.Height, areaH);
    if (r <= l || b <= t) continue;
    const int x1 = lx(l), y1 = ly(t), x2 = lx(r), y2 = ly(b);
    canvas.SetBrushColor(QColor(Qt::white));
    canvas.Rectangle(x1, y1, x2, y2);
    if (x2 - x1 > 2 * pen + 1 && y2 - y1 > 2 * pen + 1)
      canvas.Hatch(QRect(QPoint(x1 + pen, y1 + pen), QPoint(x2 - 1 - pen, y2 - 1 - pen)), spacing,
                   QColor(128, 128, 128));
  }
  if (ax2 > ax1 && ay2 > ay1) {
    canvas.MoveTo(ax1, ay1);
    canvas.LineTo(ax2 - 1, ay1);
    canvas.LineTo(ax2 - 1, ay2 - 1);
    canvas.LineTo(ax1, ay2 - 1);
    canvas.LineTo(ax1, ay1);
  }
}

void DrawBareStrips(const tiling::TSavedfig& pattern, int32_t unit, tiling::TDrawFrame f, TCanvas& canvas) {
  if (pattern.Cut.Mode != tiling::TCutMode::None || pattern.Placements.empty() || unit < 1) return;
  const tiling::BareStrip bare = tiling::BareStripOf(pattern.AreaW, pattern.AreaH, unit);
  if (!bare.Any() || f.CellW < 0 || f.CellH < 0) return;
  const int64_t areaW = pattern.AreaW, areaH = pattern.AreaH;  // both 1 or more where a strip is bare
  const int64_t cols = areaW / unit, rows = areaH / unit;
  // Pixels as the frame places cells, a length as a part of one, kept well inside
  // the painter's range: what lies past a canvas is not seen.
  const int64_t per = int64_t{unit} * std::max(1, f.Cells);
  const auto clamp = [](int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, -(int64_t{1} << 24), int64_t{1} << 24));
  };
  const int x0 = clamp(f.X(0)), y0 = clamp(f.Y(0));
  const int gx = clamp(f.X(cols)), gy = clamp(f.Y(rows));
  const int ax = clamp(f.Left + FloorDiv(areaW * f.CellW, per)), ay = clamp(f.Top + FloorDiv(areaH * f.CellH, per));
  // The tiles' outlines at the last whole cells stay: a wider pen reaches half its
  // width past them.
  const int pen = canvas.PenWidth();
  const int past = pen / 2;
  canvas.SetBrushColor(QColor::fromRgba(kBareShade));
  if (ax > gx + past) canvas.FillRect(QRect(QPoint(gx + past, y0), QPoint(ax - 1, ay - 1)));
  if (ay > gy + past && gx > x0) canvas.FillRect(QRect(QPoint(x0, gy + past), QPoint(gx + past - 1, ay - 1)));
  // The real outline where it runs round the strips: elsewhere the tiles' outlines
  // are the area's.
  if (ax <= x0 || ay <= y0) return;
  std::vector<QPoint> outline;
  if (ax > gx)
    outline = {QPoint(gx, y0), QPoint(ax - 1, y0)};
  else
    outline = {QPoint(ax - 1, gy)};
  outline.emplace_back(ax - 1, ay - 1);
  if (ay > gy) {
    outline.emplace_back(x0, ay - 1);
    outline.emplace_back(x0, gy);
  } else {
    outline.emplace_back(gx - 1, ay - 1);
  }
  canvas.MoveTo(outline[0].x(), outline[0].y());
  for (size_t i = 1; i < outline.size(); ++i) canvas.LineTo(outline[i].x(), outline[i].y());
}

}  // namespace tilearea
