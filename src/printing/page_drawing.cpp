#include "printing/page_drawing.h"

#include <algorithm>
#include <limits>

#include "engine/errors.h"

namespace tilearea {

namespace {

int32_t Narrow(int64_t v) {
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) tiling::ThrowRangeError();
  return static_cast<int32_t>(v);
}

}  // namespace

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
  if (scale == 0 && cells > 0) scale = std::min((columnWidth * 8) / (cells * 10), (rowHeight * 8) / (cells * 10));
  tiling::TDrawFrame frame;
  frame.CellW = Narrow(scale);
  frame.CellH = frame.CellW;

  if (firstIndex < 0) tiling::ThrowRangeError();
  const DrawOptions options = pages.Options();
  for (int64_t r = 1; r <= rows; ++r) {
    frame.Top = Narrow((r - 1) * rowHeight + marginY);
    for (int64_t c = 1; c <= columns; ++c) {
      frame.Left = Narrow((c - 1) * columnWidth + marginX);
      // r <= rows and c <= columns keep this below firstIndex + rows x columns,
      // and the loop ends as soon as it passes the held patterns.
      const int64_t index = firstIndex + (r - 1) * columns + (c - 1);
      if (index >= pages.HeldCount()) return;
      const tiling::TSavedfig& pattern = pages.Held(static_cast<int>(index));
      for (const tiling::TPlacedTile& placement : pattern.Placements) DrawPlacement(placement, frame, canvas, options);
      // The parts its search left free, cut at the area it was found for.
      DrawExclusions(pattern.Exclusions, pattern.AreaH, pattern.AreaW, static_cast<int32_t>(unit), frame, canvas);
    }
  }
}

}  // namespace tilearea
