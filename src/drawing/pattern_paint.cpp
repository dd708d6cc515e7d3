// SPDX-License-Identifier: MIT
#include "drawing/pattern_paint.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QSvgGenerator>
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <new>

#include "drawing/savefile.h"
#include "engine/cut_edges.h"
#include "engine/errors.h"

namespace tilearea {

namespace {
int32_t Fit32(int64_t v) {
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) tiling::ThrowRangeError();
  return static_cast<int32_t>(v);
}

// Length units from one tick to the next: one, where that leaves at least
// kMinTickGap pixels between ticks; otherwise the smallest multiple of the grid unit
// that does, so that lengths in centimetres give ticks, not a solid band.
int64_t TickStep(int32_t cell, int32_t unit) {
  const int64_t c = cell < 0 ? -int64_t{cell} : cell;
  const int64_t u = unit < 0 ? -int64_t{unit} : unit;
  if (c >= kMinTickGap * u) return 1;  // c / u pixels per length unit
  if (c == 0) return u;                // every tick on one spot anyway
  return ((kMinTickGap + c - 1) / c) * u;
}

// The same for a frame that draws `cells` grid cells in `cell` pixels (more than one
// cell to a pixel): 1, 2 or 5 times a power of ten grid cells, the least that puts
// the ticks kReadableTickGap pixels apart.
int64_t FineTickStep(int32_t cell, int32_t unit, int32_t cells) {
  const int64_t c = cell < 0 ? -int64_t{cell} : cell;
  const int64_t u = unit < 0 ? -int64_t{unit} : unit;
  if (c == 0) return u;
  for (int64_t decade = 1;; decade *= 10)
    for (const int64_t m : {1, 2, 5}) {
      const int64_t step = m * decade;  // grid cells; c x step / cells pixels apart
      if (step >= cells || c * step >= kReadableTickGap * int64_t{cells}) return step * u;
    }
}

// Ticks at length k = 0, step, 2 x step, ... up to count, at origin + (k * cell)
// div (unit * cells). The positions move in one direction (or all coincide when cell
// is 0), so the loop stops once it leaves [lo, hi]: a huge area value must not mean
// billions of lines.
template <typename DrawTick>
void Ticks(int64_t count, int32_t cell, int32_t unit, int32_t cells, int32_t origin, int lo, int hi, DrawTick draw) {
  if (count < 0) return;
  if (cell == 0) {
    draw(Fit32(origin));
    return;
  }
  const bool forward = (cell > 0) == (unit > 0);
  const int64_t step = cells > 1 ? FineTickStep(cell, unit, cells) : TickStep(cell, unit);
  const int64_t divisor = int64_t{unit} * (cells > 1 ? cells : 1);
  for (int64_t k = 0; k <= count; k += step) {
    const int64_t pos = (k * cell) / divisor + origin;
    if (forward ? pos > hi : pos < lo) return;
    if (pos >= lo && pos <= hi) draw(Fit32(pos));
  }
}

// Whether the view draws a pattern cut at the edges: its grid's unit is the view's,
// so its cells lie where the view puts cells.
bool Cut(const PatternView& v) {
  return v.pattern != nullptr && v.pattern->Cut.Mode != tiling::TCutMode::None && v.pattern->Cut.Unit == v.unitSize;
}

// The cells the view's area has along a side: the whole cells that fit, or cut at
// the edges every cell that holds some of it.
int64_t CellsAlong(const PatternView& v, int64_t length, int64_t unit) {
  return Cut(v) ? tiling::CutCells(length, static_cast<int32_t>(unit)) : length / unit;
}

// The pixel of the far edge along one axis, given that of the area's cells (`edge`):
// where the whole cells leave a bare strip of the pattern's area (DrawBareStrips),
// the strip's real edge if that lies further.
int64_t FarEdge(const PatternView& v, bool across, int64_t unit, int64_t edge) {
  const tiling::TDrawFrame& f = v.frame;
  if (!v.pattern || Cut(v) || v.pattern->Placements.empty() || unit < 1 || (across ? f.CellW : f.CellH) < 0)
    return edge;
  // 32-bit lengths and pixels per cell: the product stays inside 64 bits.
  const int64_t real = std::max<int64_t>(across ? v.pattern->AreaW : v.pattern->AreaH, 0);
  const int64_t per = unit * std::max(1, f.Cells);
  return std::max(edge, across ? f.Left + real * f.CellW / per : f.Top + real * f.CellH / per);
}
}  // namespace

void PaintPattern(TCanvas& canvas, const PatternView& v) {
  if (v.pattern) DrawPlacements(v.pattern->Placements, v.frame, canvas, v.options, OutlinedCellPixels(canvas));
  const bool cut = Cut(v);
  if (cut)
    DrawCutEdges(*v.pattern, v.exclusions, v.frame, canvas);
  else
    DrawExclusions(v.exclusions, v.areaHeight, v.areaWidth, v.unitSize, v.frame, canvas);
  if (v.pattern && !cut) DrawBareStrips(*v.pattern, v.unitSize, v.frame, canvas);
  // Without a unit there is no tile set yet (the window before its first search):
  // nothing to measure, and no tick marks.
  if (!v.ticks || v.unitSize == 0) return;
  const int32_t ah = Fit32(v.areaHeight);
  const int32_t aw = Fit32(v.areaWidth);
  const tiling::TDrawFrame& f = v.frame;
  const int64_t per = int64_t{v.unitSize} * (f.Cells > 1 ? f.Cells : 1);
  // Cut at the edges, the area's corner lies inside the grid's by the grid's offset.
  const int64_t left = cut ? f.Left + (-int64_t{v.pattern->Cut.OffsetX} * f.CellW) / per : f.Left;
  const int64_t top = cut ? f.Top + (-int64_t{v.pattern->Cut.OffsetY} * f.CellH) / per : f.Top;
  const int32_t yb = Fit32((int64_t{ah} * f.CellH) / per + top);
  Fit32(int64_t{yb} + 5 + 10);
  const QRect clip = canvas.ClipRect();
  Ticks(aw, f.CellW, v.unitSize, f.Cells, Fit32(left), clip.left(), clip.right(), [&](int32_t x) {
    canvas.MoveTo(x, yb + 5);
    canvas.LineTo(x, yb + 15);
  });
  const int32_t xr = Fit32((int64_t{aw} * f.CellW) / per + left);
  Fit32(int64_t{xr} + 5 + 10);
  Ticks(ah, f.CellH, v.unitSize, f.Cells, Fit32(top), clip.top(), clip.bottom(), [&](int32_t y) {
    canvas.MoveTo(xr + 5, y);
    canvas.LineTo(xr + 15, y);
  });
}

QRect PaintedExtent(const PatternView& v) {
  const tiling::TDrawFrame& f = v.frame;
  const int64_t unit = v.unitSize == 0 ? 1 : std::abs(int64_t{v.unitSize});
  // The cells of the area and of the placements first, then their pixels, in 64
  // bits: nothing here can overflow, whatever the view holds. A frame's pixels move
  // one way with the cells, so the outermost cells give the outermost pixels.
  int64_t c1 = 0, r1 = 0;
  int64_t c2 = std::clamp<int64_t>(CellsAlong(v, v.areaWidth, unit), 0, 1 << 20);
  int64_t r2 = std::clamp<int64_t>(CellsAlong(v, v.areaHeight, unit), 0, 1 << 20);
  if (v.pattern)
    for (const tiling::TPlacedTile& p : v.pattern->Placements) {
      c1 = std::min({c1, int64_t{p.Col}, int64_t{p.Col} + p.W});
      c2 = std::max({c2, int64_t{p.Col}, int64_t{p.Col} + p.W});
      r1 = std::min({r1, int64_t{p.Row}, int64_t{p.Row} + p.H});
      r2 = std::max({r2, int64_t{p.Row}, int64_t{p.Row} + p.H});
    }
  int64_t x1 = std::min(f.X(c1), f.X(c2)), x2 = std::max({f.X(c1), f.X(c2), FarEdge(v, true, unit, f.X(c2))});
  int64_t y1 = std::min(f.Y(r1), f.Y(r2)), y2 = std::max({f.Y(r1), f.Y(r2), FarEdge(v, false, unit, f.Y(r2))});
  if (v.ticks) {
    x2 += 16;
    y2 += 16;
  }
  constexpr int64_t kSpare = 2;
  static constexpr int64_t kMost = 1 << 24;
  auto fit = [](int64_t x) { return static_cast<int>(std::clamp<int64_t>(x, -kMost, kMost)); };
  return QRect(QPoint(fit(x1 - kSpare), fit(y1 - kSpare)), QPoint(fit(x2 + kSpare), fit(y2 + kSpare)));
}

tiling::TDrawFrame ExportFrame(int64_t areaHeight, int64_t areaWidth, int32_t unitSize, int32_t longSide) {
  tiling::TDrawFrame frame{10, 10, 0, 0};
  tiling::ApplyViewScale(frame, areaHeight, areaWidth, unitSize, longSide, longSide);
  return frame;
}

PatternView MakePatternView(const tiling::TSavedfig& pattern, int64_t areaHeight, int64_t areaWidth, int32_t unitSize,
                            DrawOptions options, bool ticks, const tiling::TDrawFrame& frame) {
  PatternView view;
  view.pattern = &pattern;
  view.exclusions = pattern.Exclusions;
  view.frame = frame;
  view.options = options;
  view.ticks = ticks;
  view.areaHeight = areaHeight;
  view.areaWidth = areaWidth;
  view.unitSize = unitSize;
  return view;
}

PatternView ForExport(PatternView view, int32_t longSide) {
  const tiling::ScaledArea drawn = tiling::AreaAsDrawn(Cut(view) ? view.pattern->Cut.Mode : tiling::TCutMode::None,
                                                       view.areaHeight, view.areaWidth, view.unitSize);
  view.frame = ExportFrame(drawn.height, drawn.width, view.unitSize, longSide);
  return view;
}

QSize ExportSize(const PatternView& v) {
  const int32_t unit = v.unitSize == 0 ? 1 : v.unitSize;
  const int64_t w = FarEdge(v, true, unit, v.frame.X(CellsAlong(v, v.areaWidth, unit))) + 10 + (v.ticks ? 16 : 0);
  const int64_t h = FarEdge(v, false, unit, v.frame.Y(CellsAlong(v, v.areaHeight, unit))) + 10 + (v.ticks ? 16 : 0);
  return QSize(static_cast<int>(std::clamp<int64_t>(w, 1, 20000)), static_cast<int>(std::clamp<int64_t>(h, 1, 20000)));
}

ExportFormat ExportFormatForPath(const QString& path) {
  return QFileInfo(path).suffix().compare(QStringLiteral("svg"), Qt::CaseInsensitive) == 0 ? ExportFormat::Svg
                                                                                           : ExportFormat::Png;
}

QString ExportPattern(const PatternView& view, const QString& path, ExportFormat format) {
  const QSize size = ExportSize(view);
  try {
    // Made in memory first: the file is then written in one go and checked to its
    // last byte, and a file it replaces survives any failure.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (format == ExportFormat::Png) {
      QImage image(size, QImage::Format_RGB32);
      if (image.isNull()) throw std::bad_alloc();
      image.fill(Qt::white);
      {
        QPainter painter(&image);
        TCanvas canvas(painter, image.rect());
        PaintPattern(canvas, view);
      }
      if (!image.save(&buffer, "PNG")) return QStringLiteral("The picture could not be made.");
    } else {
      QSvgGenerator svg;
      svg.setOutputDevice(&buffer);
      svg.setSize(size);
      svg.setViewBox(QRect(QPoint(0, 0), size));
      svg.setTitle(QStringLiteral("Tile an area pattern"));
      QPainter painter;
      if (!painter.begin(&svg)) return QStringLiteral("The drawing could not be made.");
      TCanvas canvas(painter, QRect(QPoint(0, 0), size));
      try {
        PaintPattern(canvas, view);
      } catch (...) {
        painter.end();
        throw;
      }
      painter.end();
    }
    buffer.close();
    WriteFileReplacing(path, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
  } catch (const tiling::Error& e) {
    return QString::fromLatin1(e.what());
  } catch (const std::bad_alloc&) {
    return QStringLiteral("Out of memory");
  }
  return QString();
}

}  // namespace tilearea
