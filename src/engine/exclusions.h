// The parts of an area that are not to be tiled, as grid cells.
//
// An exclusion (TExclusion, engine/model.h) is a rectangle in length units. With a
// grid unit it takes every cell of which any part lies inside it: its edges are
// rounded outward to the grid, so that no tile ever lies over a spot that is to stay
// free. A rectangle partly outside the area is cut at the area's edge; one wholly
// outside, or of no width or height (or a negative one), takes no cell and stays in
// its list as written. Every search, count, drawing and check of a pattern works
// from these cells.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/model.h"

namespace tiling {

// A rectangle of grid cells: top-left cell (0-based) and size in cells.
struct CellRect {
  int32_t Col = 0;
  int32_t Row = 0;
  int32_t W = 0;
  int32_t H = 0;
  bool operator==(const CellRect&) const = default;
};

// The cells of an area of cols x rows cells that `exclusion` takes with the grid unit
// `unit` (length units per cell). None when it takes no cell: a rectangle of no width
// or height, one wholly outside the area, a unit below 1 or an area of no cells.
std::optional<CellRect> ExcludedCells(const TExclusion& exclusion, int32_t unit, int64_t cols, int64_t rows);

// ExcludedCells of every exclusion, in their order; those that take no cell are left
// out. Rectangles may overlap.
std::vector<CellRect> ExcludedCellRects(std::span<const TExclusion> exclusions, int32_t unit, int64_t cols,
                                        int64_t rows);

// The excluded cells of an area of at most 30 x 30 cells, one bit per cell: bit c of
// entry r is set when the cell in row r and column c (both 0-based) is excluded.
using ExcludedRows = std::array<uint32_t, kMaxAreaCells>;
// An area of more than 30 cells across or down fails with "Range check error"; one of
// no cells (or a negative count) has none excluded.
ExcludedRows ExcludedCellRows(std::span<const TExclusion> exclusions, int32_t unit, int64_t cols, int64_t rows);
// Whether any cell is excluded.
bool AnyExcluded(const ExcludedRows& rows);
// The number of excluded cells.
int32_t ExcludedCount(const ExcludedRows& rows);

// Whether `pattern` covers an area of cols x rows cells exactly, leaving its own
// exclusions (pattern.Exclusions, with the grid unit `unit`) free: every placement
// lies inside the area on cells that no other placement and no exclusion takes, and
// every cell that is not excluded is covered. An area of more than 30 cells across or
// down fails with "Range check error".
bool CoversArea(const TSavedfig& pattern, int32_t unit, int32_t cols, int32_t rows);

}  // namespace tiling
