// SPDX-License-Identifier: MIT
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

// One bit per cell of an area of cols x rows cells (each 0..kMaxAreaCells): the
// cells of a row in 64-bit words, column c (0-based) in bit c % 64 of word c / 64.
// A mask that no bit was ever set in since its last Reset holds no words at all, so
// that resetting it costs nothing.
class CellMask {
 public:
  CellMask() = default;
  // An all-clear mask; "Range check error" for a size outside 0..kMaxAreaCells.
  CellMask(int32_t cols, int32_t rows) { Reset(cols, rows); }
  void Reset(int32_t cols, int32_t rows);

  int32_t Cols() const { return cols_; }
  int32_t Rows() const { return rows_; }
  int32_t WordsPerRow() const { return words_; }
  // Word w of row r (both 0-based, inside the mask).
  uint64_t Word(int32_t r, int32_t w) const {
    return bits_.empty() ? 0 : bits_[static_cast<size_t>(r) * static_cast<size_t>(words_) + static_cast<size_t>(w)];
  }
  // The cell in row r and column c, both 0-based and inside the mask.
  bool Test(int32_t c, int32_t r) const { return ((Word(r, c / 64) >> (c % 64)) & 1u) != 0; }
  // Sets the cells of a rectangle that lies inside the mask.
  void SetRect(const CellRect& cells);
  // Whether any bit is set, and how many are.
  bool Any() const;
  int64_t Count() const;
  bool operator==(const CellMask& other) const;

 private:
  int32_t cols_ = 0;
  int32_t rows_ = 0;
  int32_t words_ = 0;
  std::vector<uint64_t> bits_;  // rows_ x words_, or empty while all clear
};

// The excluded cells of an area of cols x rows cells: "Range check error" for more
// than kMaxAreaCells cells across or down; an area of no cells (or a negative count)
// has none excluded.
CellMask ExcludedCellMask(std::span<const TExclusion> exclusions, int32_t unit, int64_t cols, int64_t rows);
// The same into `mask`, already Reset to the area's size.
void MarkExcludedCells(CellMask& mask, std::span<const TExclusion> exclusions, int32_t unit);

// The excluded cells of an area of at most 30 x 30 cells, one bit per cell: bit c of
// entry r is set when the cell in row r and column c (both 0-based) is excluded.
inline constexpr int kExcludedRowsCells = 30;
using ExcludedRows = std::array<uint32_t, kExcludedRowsCells>;
// An area of more than 30 cells across or down fails with "Range check error"; one of
// no cells (or a negative count) has none excluded.
ExcludedRows ExcludedCellRows(std::span<const TExclusion> exclusions, int32_t unit, int64_t cols, int64_t rows);
// The cells of a mask of at most 30 x 30 cells; "Range check error" for a larger one.
ExcludedRows ExcludedRowsOf(const CellMask& mask);
// Whether any cell is excluded.
bool AnyExcluded(const ExcludedRows& rows);
// The number of excluded cells.
int32_t ExcludedCount(const ExcludedRows& rows);

// Whether `pattern` covers an area of cols x rows cells exactly, leaving its own
// exclusions (pattern.Exclusions, with the grid unit `unit`) free: every placement
// lies inside the area on cells that no other placement and no exclusion takes, and
// every cell that is not excluded is covered. An area of more than kMaxAreaCells cells
// across or down fails with "Range check error".
bool CoversArea(const TSavedfig& pattern, int32_t unit, int32_t cols, int32_t rows);

// The same for an area of any size (a pattern a file holds may be far larger than a
// search makes one), in time n log n for n placements and without a grid of cells. An
// area of no cells is covered by no placements; a negative side is never covered.
// Parts left free of more than kMostCoverExclusions rectangles count as not covered.
inline constexpr size_t kMostCoverExclusions = 1000;
bool CoversAreaOfAnySize(const TSavedfig& pattern, int32_t unit, int64_t cols, int64_t rows);

}  // namespace tiling
