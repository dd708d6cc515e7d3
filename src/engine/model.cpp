#include "engine/model.h"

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
  // Whole pixels per length unit where the panel has at least one per unit. Where it
  // has fewer (lengths typed in centimetres or millimetres, say) that rule gives 0 and
  // every tile would collapse onto the area's edge: whole pixels per grid cell then.
  auto cells = [&](int64_t panel) {
    const int64_t perUnit = (panel / s) * unitSize;
    if (perUnit == 0 && unitSize > 0 && n > 0) return panel / n;
    return perUnit;
  };
  const int64_t cellW = cells(panelWidth);
  const int64_t cellH = cells(panelHeight);
  if (!FitsInt32(cellW) || !FitsInt32(cellH)) ThrowRangeError();
  frame.CellW = static_cast<int32_t>(cellW);
  frame.CellH = static_cast<int32_t>(cellH);
}

}  // namespace tiling
