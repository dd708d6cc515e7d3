// SPDX-License-Identifier: MIT
#include "printing/page_drawing.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPaintDevice>
#include <algorithm>
#include <limits>
#include <map>
#include <string>

#include "controls/cut_text.h"
#include "engine/cut_edges.h"
#include "engine/errors.h"

namespace tilearea {

namespace {

int32_t Narrow(int64_t v) {
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) tiling::ThrowRangeError();
  return static_cast<int32_t>(v);
}

// The caption's line in the band [top, top + height) of a cell, from x, at most
// `width` pixels wide.
void DrawCaption(const QString& text, int64_t x, int64_t top, int64_t width, int64_t height, TCanvas& canvas) {
  const QPaintDevice* device = canvas.Painter().device();
  const int dpi = device && device->logicalDpiY() > 0 ? device->logicalDpiY() : 96;
  // As large as the band allows, and never above 10 points.
  const int64_t pixels = std::min<int64_t>(height * 7 / 10, int64_t{dpi} * 10 / 72);
  if (pixels < 4 || width < 1) return;
  canvas.SetFont(QStringLiteral("Arial"), static_cast<double>(pixels) * 72.0 / dpi);
  const QFontMetrics metrics(canvas.Font(), canvas.Painter().device());
  const QString shown = metrics.elidedText(text, Qt::ElideRight, Narrow(width));
  canvas.SetBrushColor(QColor(Qt::white));
  const QRect band(Narrow(x), Narrow(top), Narrow(width), Narrow(height));
  canvas.TextOut(band.left(), Narrow(top + (height - metrics.height()) / 2), shown, band);
}

// The least pixels per grid cell at which the page's patterns are drawn with
// outlines; smaller, by colour. On paper (a printer, a PDF file), down to where the
// outlines would leave no tile an inside. On screen (the preview), areas of up to
// kOutlinedToAPixelCells cells a side keep their outlines down to a pixel a cell, as
// they have always been previewed; larger areas have them only where the outline
// takes at most a quarter of a cell's side, since the outlines of tiles of a few
// pixels would otherwise hide their colours under the pen's.
constexpr int64_t kOutlinedToAPixelCells = 30;

int MinOutlinedCell(TCanvas& canvas, int64_t cells) {
  if (dynamic_cast<const QPagedPaintDevice*>(canvas.Painter().device()) != nullptr) return OutlinedCellPixels(canvas);
  if (cells <= kOutlinedToAPixelCells) return 1;
  return std::max(OutlinedCellPixels(canvas), 4 * canvas.PenWidth());
}

}  // namespace

QString CaptionText(const QString& label, const tiling::TSavedfig& pattern) {
  const bool cutEdges = pattern.Cut.Mode != tiling::TCutMode::None;
  const tiling::CutFigures figures = tiling::ComputeCutFigures(pattern);
  std::map<std::string, std::pair<int64_t, int64_t>> uses;  // Id -> tiles, cut tiles
  for (size_t i = 0; i < pattern.Placements.size(); ++i) {
    auto& [count, cut] = uses[pattern.Placements[i].Id];
    ++count;
    if (figures.cut[i]) ++cut;
  }
  QString tiles;
  for (const auto& [id, counts] : uses) {
    if (!tiles.isEmpty()) tiles += QStringLiteral(", ");
    tiles += QString::fromLatin1(id.data(), static_cast<qsizetype>(id.size())) + QStringLiteral(": ") +
             QString::number(counts.first);
    if (cutEdges) tiles += QCoreApplication::translate("tilearea::PageDrawing", " (%1 cut)").arg(counts.second);
  }
  QString text = label + QStringLiteral("   %1 \u00D7 %2").arg(pattern.AreaW).arg(pattern.AreaH);
  if (!tiles.isEmpty()) text += QStringLiteral("   ") + tiles;
  if (cutEdges)
    text += QCoreApplication::translate("tilearea::PageDrawing", "   cut off %1 (%2 of the tiles)")
                .arg(QString::number(figures.waste), CutShareText(figures.waste, figures.tileArea));
  return text;
}

void DrawPatternPage(PatternPages& pages, int64_t firstIndex, int64_t columns, int64_t rows, TCanvas& canvas) {
  // Only the size of the clip rectangle counts: the cells start at the origin.
  const QRect clip = canvas.ClipRect();
  const int64_t pageWidth = clip.width();
  const int64_t pageHeight = clip.height();

  if (columns == 0 || rows == 0) tiling::ThrowDivisionByZero();
  const int64_t columnWidth = pageWidth / columns;
  const int64_t rowHeight = pageHeight / rows;
  const int64_t marginX = columnWidth / 10;
  const int64_t marginY = rowHeight / 10;

  // The current area decides the scale, not the area each held pattern was found
  // for; the height wins a tie. It is read before the unit computation, which
  // rewrites the area edits.
  const int64_t height = pages.AreaHeight();
  const int64_t width = pages.AreaWidth();
  const int64_t largerSide = width > height ? width : height;

  const int64_t unit = pages.ComputeAndStoreUnitSize();

  // Pixels per grid cell along each axis; dividing before multiplying by the unit
  // keeps a whole number of pixels per length unit. The area values are 32-bit, so
  // none of these products leaves 64 bits.
  if (largerSide == 0) tiling::ThrowDivisionByZero();
  int64_t scale =
      std::min(((columnWidth * 8) / (largerSide * 10)) * unit, ((rowHeight * 8) / (largerSide * 10)) * unit);
  // With fewer pixels than length units (an area typed in centimetres, say) that
  // scale is 0 and the page would stay blank: whole pixels per grid cell then.
  const int64_t cells = unit > 0 ? largerSide / unit : 0;
  int64_t perCells = 1;
  if (scale == 0 && cells > 0) {
    scale = std::min((columnWidth * 8) / (cells * 10), (rowHeight * 8) / (cells * 10));
    // Fewer pixels than cells (a preview of a large area): the cells in 80 % of the
    // smaller extent, a cell less than a pixel.
    if (scale == 0 && std::min(columnWidth, rowHeight) * 8 / 10 > 0) {
      scale = std::min(columnWidth, rowHeight) * 8 / 10;
      perCells = cells;
    }
  }
  tiling::TDrawFrame frame;
  frame.CellW = Narrow(scale);
  frame.CellH = frame.CellW;
  frame.Cells = Narrow(perCells);
  const int minOutlined = MinOutlinedCell(canvas, cells);

  if (firstIndex < 0) tiling::ThrowRangeError();
  const DrawOptions options = pages.Options();
  const bool captions = pages.Captions();
  for (int64_t r = 1; r <= rows; ++r) {
    frame.Top = Narrow((r - 1) * rowHeight + marginY);
    for (int64_t c = 1; c <= columns; ++c) {
      frame.Left = Narrow((c - 1) * columnWidth + marginX);
      // r <= rows and c <= columns keep this below firstIndex + rows x columns,
      // and the loop ends as soon as it passes the held patterns.
      const int64_t index = firstIndex + (r - 1) * columns + (c - 1);
      if (index >= pages.HeldCount()) return;
      const tiling::TSavedfig& pattern = pages.Held(static_cast<int>(index));
      DrawPlacements(pattern.Placements, frame, canvas, options, minOutlined);
      // The parts its search left free, cut at the area it was found for; for a
      // pattern cut at the edges on this grid, at their real size with its outline.
      if (pattern.Cut.Mode != tiling::TCutMode::None && pattern.Cut.Unit == unit)
        DrawCutEdges(pattern, pattern.Exclusions, frame, canvas);
      else
        DrawExclusions(pattern.Exclusions, pattern.AreaH, pattern.AreaW, static_cast<int32_t>(unit), frame, canvas);
      DrawBareStrips(pattern, static_cast<int32_t>(unit), frame, canvas);
      if (captions) {
        // Just under the pattern as drawn (the area it was found for), and at the
        // lowest in the last tenth of the cell.
        const int64_t drawnRows = unit > 0 ? std::max<int64_t>(pattern.AreaH, 0) / unit : 0;
        const int64_t bandTop = std::min(frame.Y(drawnRows), r * rowHeight - marginY);
        DrawCaption(CaptionText(pages.HeldLabel(static_cast<int>(index)), pattern), (c - 1) * columnWidth + marginX,
                    bandTop, columnWidth - 2 * marginX, marginY, canvas);
      }
    }
  }
}

}  // namespace tilearea
