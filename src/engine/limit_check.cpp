// SPDX-License-Identifier: MIT
#include "engine/limit_check.h"

#include <vector>

#include "engine/convert.h"
#include "engine/cut_edges.h"
#include "engine/model.h"

namespace tiling {

namespace {

// Turns the first broken size limit of a tile table and its area into a sentence for the user.
// DescribeBrokenLimit reads the sides, derives the grid unit as their common divisor, then checks
// tile types and area in grid units. The small helpers build the number texts and add the length
// in brackets where cells and length units differ.
std::string Number(int64_t v) { return std::to_string(v); }

// " (930 length units at a grid unit of 30)", or nothing at a unit of 1; `how` ends
// the bracket (", cut at the edges").
std::string InLengthUnits(int64_t length, int32_t unit, const char* how = "") {
  return unit == 1 ? std::string()
                   : " (" + Number(length) + " length units at a grid unit of " + Number(unit) + how + ")";
}

}  // namespace

std::string DescribeBrokenLimit(const TileTable& table, TCutMode cut) {
  const int rows = table.RowCount();
  // Row 0 holds no tile type, so a count of 1 still means an empty table.
  if (rows <= 1) return "The tile table is empty: add a tile type first.";
  std::vector<int32_t> heights, widths;
  for (int r = 1; r < rows; ++r) {
    int32_t h = 0, w = 0;
    if (!TryStrToInt(table.Cell(kColHeight, r), h) || !TryStrToInt(table.Cell(kColWidth, r), w)) return "";
    heights.push_back(h);
    widths.push_back(w);
  }
  // Heights and widths share one unit: tiles of 30 x 60 and 45 x 90 give 15.
  std::vector<int32_t> sides(heights);
  sides.insert(sides.end(), widths.begin(), widths.end());
  const int32_t unit = ArrayGCD(sides);
  if (unit == 0 || unit < -32768 || unit > 32767) return "";

  for (int r = 1; r < rows; ++r) {
    // Tested inside the loop so that a bad side in an earlier row is reported before the excess of
    // rows.
    if (r > kMaxTileTypes)
      return "The table holds " + Number(rows - 1) + " tile types; a search takes at most " + Number(kMaxTileTypes) +
             ".";
    for (const int32_t side : {heights[static_cast<size_t>(r - 1)], widths[static_cast<size_t>(r - 1)]}) {
      // A side of 930 at a unit of 30 is 31 cells; a side of 0 gives 0 cells and is reported.
      const int64_t cells = side / unit;
      if (cells < 1 || cells > kMaxSide)
        return "Tile type \"" + table.Cell(kColId, r) + "\" has a side of " + Number(cells) + " grid units" +
               InLengthUnits(side, unit) + "; a side may be 1 to " + Number(kMaxSide) + " grid units.";
    }
  }

  const int64_t height = table.AreaHeight(), width = table.AreaWidth();
  // Cut at the edges, a side that is no whole number of cells takes one cell more.
  const bool cutting = cut != TCutMode::None && unit > 0;
  // A width of 100 at a unit of 30 gives 3 columns uncut and 4 when cut.
  const int64_t cols = cutting ? CutCells(width, unit) : width / unit;
  const int64_t areaRows = cutting ? CutCells(height, unit) : height / unit;
  auto areaSide = [&](int64_t cells, int64_t length, const char* side) {
    // The note about cutting appears only if rounding added a cell, so 90 at a unit of 30 goes
    // without it.
    const bool roundedUp = cutting && length % unit != 0;
    return "The area is " + Number(cells) + " grid cells " + side +
           InLengthUnits(length, unit, roundedUp ? ", cut at the edges" : "") + "; it may be 0 to " +
           Number(kMaxAreaCells) + ".";
  };
  if (cols < 0 || cols > kMaxAreaCells) return areaSide(cols, width, "wide");
  // With 0 columns the height is not judged, so such an area gives an empty result however high it
  // is.
  if (cols > 0 && (areaRows < 0 || areaRows > kMaxAreaCells)) return areaSide(areaRows, height, "high");
  return "";
}

}  // namespace tiling
