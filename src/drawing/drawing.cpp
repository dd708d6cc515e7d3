#include "drawing/drawing.h"

#include "engine/errors.h"

namespace tilearea {

namespace {
int Coordinate(int64_t v) {
  if (v < 0 || v > 65535) tiling::ThrowRangeError();
  return static_cast<int>(v);
}
}  // namespace

void DrawPlacement(const tiling::TPlacedTile& p, tiling::TDrawFrame f, TCanvas& canvas, const DrawOptions& options) {
  const int x1 = Coordinate(int64_t{p.Col} * f.CellW + f.Left);
  const int y1 = Coordinate(int64_t{p.Row} * f.CellH + f.Top);
  const int x2 = Coordinate((int64_t{p.Col} + p.W) * f.CellW + f.Left);
  const int y2 = Coordinate((int64_t{p.Row} + p.H) * f.CellH + f.Top);
  if (options.showColors)
    canvas.SetBrushColor(p.Color);
  else
    canvas.SetBrushColor(QColor(Qt::white));
  canvas.Rectangle(x1, y1, x2, y2);
  if (options.showIds) {
    canvas.SetFont(QStringLiteral("Arial"), 8);
    const QString id = QString::fromLatin1(p.Id.data(), static_cast<qsizetype>(p.Id.size()));
    const int tw = Coordinate(canvas.TextWidth(id));
    const int th = Coordinate(canvas.TextHeight(id));
    canvas.TextOut((x1 + x2 - tw) / 2, (y1 + y2 - th) / 2, id);
  }
}

}  // namespace tilearea
