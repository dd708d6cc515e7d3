// SPDX-License-Identifier: MIT
// The laying rules at the frontier of a fill that places every tile at its first free
// cell in row-major order (the frontier count and the exhaustive search with rules).
//
// Of the tiles placed, the rules will only still read a few joint lengths. Along each
// vertical grid line x (between columns x - 1 and x): the joint that ends where the
// shorter of the two columns' filled cells end, since the cells below will join it.
// Along the top of the first free cell's row: the joint that ends left of that cell,
// if the cell left of it starts a tile of this row (else it is 0). Horizontal joints
// lower down do not exist yet: a joint along the top of row y is the top side of a tile
// whose top row is y, and those are placed from left to right while y is the first free
// cell's row.
//
// A tile placed at the first free cell (col, row) lengthens the row's joint by its
// width (unless row is 0, the area's top side), and the joints on the lines along its
// left and right sides by the cells beside it that are filled; the lines inside it get
// joints of 0. A four-corner joint can only close at its top-left corner: there the
// cell left of the tile starts a tile of this row and the two cells above the corner
// lie in different tiles. Lengths are kept up to `cap`, the longest allowed (1 for
// four-corner joints alone): no longer one can be part of the fill, and no rule tells
// the shorter ones apart. A line whose two columns are full is done: its length is 0.
//
// Excluded cells (left free on purpose, never a tile's) are filled cells to the fill
// but no tile to the rules: a segment beside one is no joint and ends the run it would
// be part of, as the area's border does. A column's height is then its first free
// cell, the excluded cells under its tiles counted in.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine/exclusions.h"

namespace tiling {

struct FrontierRules {
  bool avoidFourCorners = false;
  int32_t maxCells = -1;  // longest allowed joint in cells; -1: no limit
  // The lengths kept: the longest allowed, at least 1 for four-corner joints.
  uint32_t Cap() const {
    return maxCells >= 0 ? static_cast<uint32_t>(std::max(maxCells, avoidFourCorners ? 1 : 0)) : 1u;
  }
};

// Whether the cell in row y, column x is excluded, for each way the callers keep the
// excluded cells: rows of bits, one byte a cell in row-major order, or a mask of 64-bit words per row.
inline bool ExcludedAt(const ExcludedRows& rows, int32_t y, int32_t x) {
  return (rows[static_cast<size_t>(y)] >> x & 1u) != 0;
}
struct ExcludedCellBytes {
  int32_t cols = 0;
  const uint8_t* cells = nullptr;  // [y * cols + x] != 0: excluded
};
inline bool ExcludedAt(const ExcludedCellBytes& mask, int32_t y, int32_t x) {
  return mask.cells[static_cast<size_t>(y) * static_cast<size_t>(mask.cols) + static_cast<size_t>(x)] != 0;
}
inline bool ExcludedAt(const CellMask& mask, int32_t y, int32_t x) { return mask.Test(x, y); }

// The joints at a tile's sides before it is placed, with the heights (filled cells)
// of the columns beside it.
template <class Excluded>
struct TileSidesOf {
  uint32_t rowJoint = 0;               // along the top of the row, ending left of the tile
  uint32_t left = 0;                   // on the line along the tile's left side (col > 0)
  int32_t leftHeight = 0;              // of column col - 1
  uint32_t right = 0;                  // on the line along its right side (col + w < cols)
  int32_t rightHeight = 0;             // of column col + w
  const Excluded* excluded = nullptr;  // the area's excluded cells, if it has any
};
using TileSides = TileSidesOf<ExcludedRows>;

// The same after the tile; `right` changes only when rightChanged.
struct TileJoints {
  uint32_t rowJoint = 0;
  uint32_t left = 0;
  uint32_t right = 0;
  bool rightChanged = false;
};

// False when a tile of w columns and h rows at the first free cell (col, row) of a
// cols x rows area breaks a rule; otherwise `out` gets the joints after it.
template <class Excluded>
bool JointsAfterTile(const FrontierRules& rules, int32_t cols, int32_t rows, int32_t col, int32_t row, int32_t w,
                     int32_t h, const TileSidesOf<Excluded>& in, TileJoints& out) {
  if (rules.avoidFourCorners && row > 0 && col > 0 && in.rowJoint > 0 && in.left > 0) return false;
  const uint32_t cap = rules.Cap();
  const auto tooLong = [&](uint32_t length) {
    return rules.maxCells >= 0 && length > static_cast<uint32_t>(rules.maxCells);
  };
  const int32_t bottom = row + h;
  const Excluded* excluded = in.excluded;
  const auto excludedAt = [&](int32_t y, int32_t x) { return ExcludedAt(*excluded, y, x); };
  // One more segment of a run: a joint, or beside an excluded cell, which ends it.
  const auto extend = [&](uint32_t& length, bool joint) {
    length = joint ? length + 1 : 0;
    return !tooLong(length);
  };
  out.rowJoint = 0;
  if (row > 0) {
    uint32_t length = in.rowJoint;
    if (excluded == nullptr) {
      length += static_cast<uint32_t>(w);
      if (tooLong(length)) return false;
    } else {
      for (int32_t x = col; x < col + w; ++x)
        if (!extend(length, !excludedAt(row - 1, x))) return false;
    }
    out.rowJoint = std::min(length, cap);
  }
  // The joint on a side's line grows by the cells beside the tile that are filled.
  // With excluded cells: by the filled cells beside the tile that are not excluded,
  // and the excluded cells under the tile in its own column `own` end it where the
  // column `beside` is filled alongside them.
  const auto side = [&](uint32_t before, int32_t height, int32_t beside, int32_t own, uint32_t& after) {
    if (excluded == nullptr) {
      const uint32_t length = before + static_cast<uint32_t>(std::min(bottom, height) - row);
      if (tooLong(length)) return false;
      after = height == rows && bottom == rows ? 0 : std::min(length, cap);
      return true;
    }
    uint32_t length = before;
    for (int32_t y = row; y < std::min(bottom, height); ++y)
      if (!extend(length, !excludedAt(y, beside))) return false;
    int32_t top = bottom;
    while (top < rows && excludedAt(top, own)) ++top;
    if (std::min(height, top) > bottom) length = 0;
    after = height == rows && top == rows ? 0 : std::min(length, cap);
    return true;
  };
  out.left = in.left;
  if (col > 0 && !side(in.left, in.leftHeight, col - 1, col, out.left)) return false;
  out.right = in.right;
  out.rightChanged = col + w < cols && in.rightHeight > row;
  if (out.rightChanged && !side(in.right, in.rightHeight, col + w, col + w - 1, out.right)) return false;
  return true;
}

}  // namespace tiling
