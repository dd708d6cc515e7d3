#include "drawing/drawing.h"

#include <algorithm>
#include <cmath>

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
  return {Coordinate(int64_t{col} * f.CellW + f.Left), Coordinate(int64_t{row} * f.CellH + f.Top),
          Coordinate((int64_t{col} + w) * f.CellW + f.Left), Coordinate((int64_t{row} + h) * f.CellH + f.Top)};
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

}  // namespace

void DrawPlacement(const tiling::TPlacedTile& p, tiling::TDrawFrame f, TCanvas& canvas, const DrawOptions& options) {
  const auto [x1, y1, x2, y2] = CellCorners(p.Col, p.Row, p.W, p.H, f);
  if (options.showColors)
    canvas.SetBrushColor(p.Color);
  else
    canvas.SetBrushColor(QColor(Qt::white));
  canvas.Rectangle(x1, y1, x2, y2);
  if (options.showIds) DrawId(p, x1, y1, x2, y2, canvas);
}

void DrawExclusion(const tiling::CellRect& e, tiling::TDrawFrame f, TCanvas& canvas) {
  const auto [x1, y1, x2, y2] = CellCorners(e.Col, e.Row, e.W, e.H, f);
  canvas.SetBrushColor(QColor(Qt::white));
  canvas.Rectangle(x1, y1, x2, y2);
  // Inside the outline; the lines a quarter of a cell apart, but never closer than a
  // few pen widths, so that they stay lines on a page drawn with a wide pen.
  const int pen = canvas.PenWidth();
  const int cell = std::max(1, std::min(std::abs(f.CellW), std::abs(f.CellH)));
  const int spacing = std::max({6, 3 * pen, cell / 4});
  const QRect inside(QPoint(std::min(x1, x2) + pen, std::min(y1, y2) + pen),
                     QPoint(std::max(x1, x2) - 1 - pen, std::max(y1, y2) - 1 - pen));
  canvas.Hatch(inside, spacing, QColor(128, 128, 128));
}

void DrawExclusions(std::span<const tiling::TExclusion> exclusions, int64_t areaHeight, int64_t areaWidth,
                    int32_t unitSize, tiling::TDrawFrame frame, TCanvas& canvas) {
  if (exclusions.empty() || unitSize < 1) return;
  for (const tiling::CellRect& cells :
       tiling::ExcludedCellRects(exclusions, unitSize, areaWidth / unitSize, areaHeight / unitSize))
    DrawExclusion(cells, frame, canvas);
}

}  // namespace tilearea
