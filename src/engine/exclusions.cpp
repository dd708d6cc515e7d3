#include "engine/exclusions.h"

#include <algorithm>
#include <bit>

#include "engine/errors.h"

namespace tiling {

namespace {

// Division rounding toward minus infinity, and toward plus infinity; d > 0.
int64_t FloorDiv(int64_t n, int64_t d) { return n >= 0 ? n / d : -((-n + d - 1) / d); }
int64_t CeilDiv(int64_t n, int64_t d) { return -FloorDiv(-n, d); }

void CheckArea(int64_t cols, int64_t rows) {
  if (cols > kMaxAreaCells || rows > kMaxAreaCells) ThrowRangeError();
}

}  // namespace

std::optional<CellRect> ExcludedCells(const TExclusion& e, int32_t unit, int64_t cols, int64_t rows) {
  if (e.Width <= 0 || e.Height <= 0 || unit < 1 || cols < 1 || rows < 1) return std::nullopt;
  // Cell k spans k x unit .. (k + 1) x unit; it is excluded when that span and the
  // rectangle's overlap by more than a point. In 64 bits: Left + Width may pass 2^31.
  const int64_t col0 = std::max<int64_t>(FloorDiv(e.Left, unit), 0);
  const int64_t col1 = std::min<int64_t>(CeilDiv(int64_t{e.Left} + e.Width, unit), cols);
  const int64_t row0 = std::max<int64_t>(FloorDiv(e.Top, unit), 0);
  const int64_t row1 = std::min<int64_t>(CeilDiv(int64_t{e.Top} + e.Height, unit), rows);
  if (col1 <= col0 || row1 <= row0) return std::nullopt;
  // Every bound lies within 0..cols (0..rows) and within the rectangle's own cells,
  // which a 32-bit rectangle and a unit of at least 1 keep within 32 bits.
  return CellRect{static_cast<int32_t>(col0), static_cast<int32_t>(row0), static_cast<int32_t>(col1 - col0),
                  static_cast<int32_t>(row1 - row0)};
}

std::vector<CellRect> ExcludedCellRects(std::span<const TExclusion> exclusions, int32_t unit, int64_t cols,
                                        int64_t rows) {
  std::vector<CellRect> rects;
  for (const TExclusion& e : exclusions)
    if (const std::optional<CellRect> cells = ExcludedCells(e, unit, cols, rows)) rects.push_back(*cells);
  return rects;
}

ExcludedRows ExcludedCellRows(std::span<const TExclusion> exclusions, int32_t unit, int64_t cols, int64_t rows) {
  CheckArea(cols, rows);
  ExcludedRows mask{};
  for (const TExclusion& e : exclusions) {
    const std::optional<CellRect> cells = ExcludedCells(e, unit, cols, rows);
    if (!cells) continue;
    // Col + W is at most 30 here: the bits stay inside 32.
    const uint32_t bits = ((1u << cells->W) - 1u) << cells->Col;
    for (int32_t r = cells->Row; r < cells->Row + cells->H; ++r) mask[static_cast<size_t>(r)] |= bits;
  }
  return mask;
}

bool AnyExcluded(const ExcludedRows& rows) {
  return std::any_of(rows.begin(), rows.end(), [](uint32_t bits) { return bits != 0; });
}

int32_t ExcludedCount(const ExcludedRows& rows) {
  int32_t n = 0;
  for (uint32_t bits : rows) n += std::popcount(bits);
  return n;
}

bool CoversArea(const TSavedfig& pattern, int32_t unit, int32_t cols, int32_t rows) {
  CheckArea(cols, rows);
  if (cols < 0 || rows < 0) return false;
  // Excluded cells start out taken, so a placement over one overlaps.
  ExcludedRows taken = ExcludedCellRows(pattern.Exclusions, unit, cols, rows);
  for (const TPlacedTile& p : pattern.Placements) {
    if (p.W < 1 || p.H < 1 || p.Col < 0 || p.Row < 0 || int64_t{p.Col} + p.W > cols || int64_t{p.Row} + p.H > rows)
      return false;
    const uint32_t bits = ((1u << p.W) - 1u) << p.Col;
    for (int32_t r = p.Row; r < p.Row + p.H; ++r) {
      uint32_t& row = taken[static_cast<size_t>(r)];
      if ((row & bits) != 0) return false;
      row |= bits;
    }
  }
  const uint32_t full = (1u << cols) - 1u;
  for (int32_t r = 0; r < rows; ++r)
    if (taken[static_cast<size_t>(r)] != full) return false;
  return true;
}

}  // namespace tiling
