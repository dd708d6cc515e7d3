// SPDX-License-Identifier: MIT
#include "engine/model.h"

#include <algorithm>
#include <limits>

#include "engine/errors.h"

namespace tiling {

TTileType& TTileArray::operator[](int k) {
  if (k < 1 || k > kMaxTileTypes) ThrowRangeError();
  return items_[static_cast<size_t>(k - 1)];
}

const TTileType& TTileArray::operator[](int k) const {
  if (k < 1 || k > kMaxTileTypes) ThrowRangeError();
  return items_[static_cast<size_t>(k - 1)];
}

void CopyPattern(TSavedfig& Dest, const TSavedfig& Source) {
  if (&Dest == &Source) return;
  Dest.Placements.assign(Source.Placements.begin(), Source.Placements.end());
  Dest.AreaW = Source.AreaW;
  Dest.AreaH = Source.AreaH;
  Dest.Exclusions.assign(Source.Exclusions.begin(), Source.Exclusions.end());
  Dest.Cut = Source.Cut;
}

namespace {
bool FitsInt32(int64_t v) {
  return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}
}  // namespace

void ApplyViewScale(TDrawFrame& frame, int64_t areaHeight, int64_t areaWidth, int32_t unitSize, int32_t panelWidth,
                    int32_t panelHeight) {
  const int64_t longer = areaHeight >= areaWidth ? areaHeight : areaWidth;
  if (unitSize == 0) ThrowDivisionByZero();
  // INT64_MIN / -1 cannot arise: the area values come from 32-bit texts.
  const int64_t n = longer / unitSize;
  if (!FitsInt32(n)) ThrowRangeError();
  const int64_t s = n * unitSize;
  if (s == 0) ThrowDivisionByZero();
  if (!FitsInt32(s)) ThrowRangeError();
  // One scale for both directions, so that square tiles are drawn square: the
  // smaller of the two axes' whole pixels per length unit. Where the panel has fewer
  // pixels than the longer side has length units (lengths typed in centimetres or
  // millimetres, say) that is 0 and every tile would collapse onto the area's edge:
  // whole pixels per grid cell then, again the smaller of the two.
  int64_t cell = std::min(int64_t{panelWidth} / s, int64_t{panelHeight} / s) * unitSize;
  int64_t cells = 1;
  if (cell == 0 && unitSize > 0 && n > 0) {
    cell = std::min(int64_t{panelWidth} / n, int64_t{panelHeight} / n);
    // Fewer pixels than cells: the n cells in the panel's smaller extent, so that the
    // tiles are drawn smaller than a pixel rather than not at all.
    if (cell == 0 && std::min(panelWidth, panelHeight) > 0) {
      cell = std::min(panelWidth, panelHeight);
      cells = n;
    }
  }
  if (!FitsInt32(cell)) ThrowRangeError();
  frame.CellW = static_cast<int32_t>(cell);
  frame.CellH = static_cast<int32_t>(cell);
  frame.Cells = static_cast<int32_t>(cells);
}

int64_t TDrawFrame::Scaled(int64_t cells, int32_t size) const {
  int64_t product = 0;
  // Only a cell count beyond 32 bits can overflow; the pixel is then far outside any
  // canvas, and a value at the end of the range says so.
  if (__builtin_mul_overflow(cells, int64_t{size}, &product))
    return (cells < 0) == (size < 0) ? std::numeric_limits<int64_t>::max() / 2
                                     : std::numeric_limits<int64_t>::min() / 2;
  if (Cells <= 1) return product;
  // Rounded down, so that a corner shared by two tiles lands on one pixel for both.
  const int64_t q = product / Cells;
  return q * Cells > product ? q - 1 : q;
}

bool TDrawFrame::CellBelow(int64_t pixels) const {
  const int64_t per = Cells < 1 ? 1 : Cells;
  const int64_t w = CellW < 0 ? -int64_t{CellW} : CellW;
  const int64_t h = CellH < 0 ? -int64_t{CellH} : CellH;
  return std::min(w, h) < pixels * per;
}

}  // namespace tiling
