// SPDX-License-Identifier: MIT
// Tiles cut at the area's real edges.
//
// A floor is seldom a whole number of grid cells, and its pillars and hearths seldom
// lie on the grid. Cut at the edges, an area of W x H length units gets W / unit and
// H / unit cells rounded up; the grid starts at the area's top-left corner (End: the
// overhang is cut off at the right and the bottom) or is shifted left and up by half
// the overhang, (cells x unit - length) div 2 (Centre: both sides cut alike). The
// floor is what lies inside the area and outside every exclusion. A cell is tiled
// when some of it, of positive area, is floor; every other cell is left free, and the
// search leaves those as it leaves the cells of an exclusion (FillState). A tile that
// reaches over the area's edge or into an exclusion is cut there: what it leaves
// outside the floor is its waste.
//
// Lengths here are in length units relative to the area's top-left corner, in 64
// bits; the grid of a pattern is its TCutGrid (engine/model.h).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/exclusions.h"
#include "engine/model.h"

namespace tiling {

// A rectangle from (X0, Y0) to (X1, Y1) in length units; empty unless X0 < X1 and
// Y0 < Y1.
struct LengthRect {
  int64_t X0 = 0;
  int64_t Y0 = 0;
  int64_t X1 = 0;
  int64_t Y1 = 0;
  bool Empty() const { return X1 <= X0 || Y1 <= Y0; }
  int64_t Area() const;  // 0 when empty; saturates at INT64_MAX
  bool operator==(const LengthRect&) const = default;
};

// The cells along a side of `length` length units cut at the edges: length / unit
// rounded up. A length or unit below 1 gives length / unit as the plain grid has it
// (0 for a unit of 0).
int64_t CutCells(int64_t length, int32_t unit);

// The grid of an area of areaW x areaH length units cut at its edges with the grid
// unit `unit`: the mode and unit, and the offset of the grid's top-left corner (0 for
// End, minus half the overhang for Centre, per axis). Mode None, or a unit below 1,
// give the grid of no cut (all zero).
TCutGrid CutGridOf(TCutMode mode, int64_t areaW, int64_t areaH, int32_t unit);

// The lengths the view scale rule (ApplyViewScale) fits into a panel: the cells that
// hold the whole area, in length units, cut at the edges or not (without cutting the
// whole cells and the bare strips past them are drawn); without cutting, a side
// shorter than one cell stays as it is.
struct ScaledArea {
  int64_t height = 0;
  int64_t width = 0;
};
ScaledArea AreaAsDrawn(TCutMode mode, int64_t areaHeight, int64_t areaWidth, int32_t unit);

// The box of w x h grid cells with their top-left cell at (col, row) on `grid`, in
// length units from the area's top-left corner.
LengthRect CellBox(const TCutGrid& grid, int64_t col, int64_t row, int64_t w = 1, int64_t h = 1);

// The floor of an area on a grid: the area's rectangle less its exclusions, with the
// grid's cells for finding them quickly.
class FloorMap {
 public:
  FloorMap(const TCutGrid& grid, int64_t areaW, int64_t areaH, std::span<const TExclusion> exclusions);

  // The grid's cells: the area's sides cut at the edges (CutCells), 0 for none.
  int64_t Cols() const { return cols_; }
  int64_t Rows() const { return rows_; }
  const TCutGrid& Grid() const { return grid_; }
  // The area's rectangle, (0, 0) to (areaW, areaH).
  const LengthRect& Area() const { return area_; }
  // The exclusions as the floor has them: each cut at the area's edge, those that
  // leave nothing of positive area inside it left out, in their order.
  const std::vector<LengthRect>& Holes() const { return holes_; }

  // The floor's area inside `r`, in length units squared (overlapping exclusions
  // counted once).
  int64_t FloorArea(const LengthRect& r) const;
  // Whether every point of `r` is floor: it lies in the area and no exclusion reaches
  // into it with positive area.
  bool WhollyFloor(const LengthRect& r) const;
  // The cells with no floor of positive area, as rectangles of cells: runs along a
  // row, a run continued down over the rows where the same run is free, ordered by
  // their top row and then their left column. A grid of more than kMaxAreaCells
  // cells across or down fails with "Range check error".
  std::vector<CellRect> FreeCells() const;

 private:
  // The exclusions that reach into `r` (cut at the area), each once.
  void HolesIn(const LengthRect& r, std::vector<LengthRect>& out) const;

  TCutGrid grid_;
  int64_t cols_ = 0;
  int64_t rows_ = 0;
  LengthRect area_;
  std::vector<LengthRect> holes_;
  // Per grid row, the holes that reach into it, and each hole's first such row: a
  // query over several rows takes a hole from its first row the query meets. Empty
  // for a grid too tall to index, which scans every hole.
  std::vector<std::vector<uint32_t>> byRow_;
  std::vector<int64_t> firstRow_;
};

// The smallest cut piece: with the tiles cut at the edges, no tile cut at the area's
// edge keeps a piece narrower than `minCut` length units across the cut. A tile cut at
// the right edge keeps what lies between its left side (or the area's left edge, where
// it reaches past that too) and the area's right edge, and so on for the other edges;
// the cuts round the exclusions are not limited. Which blocks break it depends only
// on where they lie and how large they are: a block of w cells across whose first
// cell is the grid's first one, or whose last is the grid's last one, on a side that
// is cut.
class CutPieceRule {
 public:
  CutPieceRule() = default;  // no limit
  // No limit for a grid of no cut (Mode None, a unit below 1), a minCut of 0 or less,
  // or a side of more than kMaxAreaCells cells (which no search takes).
  CutPieceRule(const TCutGrid& grid, int64_t areaW, int64_t areaH, int64_t minCut);

  // Whether some block breaks the rule: false where no side is cut, or every piece
  // any block keeps is wide enough.
  bool Active() const { return active_; }
  // Whether a block of w columns and h rows with its top-left cell at (col, row)
  // keeps a piece narrower than the limit at an edge.
  bool Breaks(int64_t col, int64_t row, int64_t w, int64_t h) const {
    return active_ && (x_.Breaks(col, w) || y_.Breaks(row, h));
  }
  // The same grid seen in its diagonal mirror: columns become rows.
  void Transpose() { std::swap(x_, y_); }

 private:
  struct Axis {
    int64_t cells = 0;
    // [span]: a block of that many cells from the first cell / to the last cell keeps
    // too little (1 for too little), for spans 1..cells.
    std::vector<uint8_t> first;
    std::vector<uint8_t> last;
    bool Breaks(int64_t at, int64_t span) const {
      if (span < 1 || span > cells) return false;
      const auto s = static_cast<size_t>(span);
      return (at == 0 && first[s] != 0) || (at + span == cells && last[s] != 0);
    }
  };
  // The axis of a side of `length` length units whose grid starts at `offset`.
  static Axis AxisOf(int64_t length, int64_t offset, int64_t unit, int64_t minCut, bool& any);
  Axis x_;
  Axis y_;
  bool active_ = false;
};

// The edges of an area, as the messages name them.
enum class AreaEdge { Left, Right, Top, Bottom };
const char* AreaEdgeName(AreaEdge edge);  // "the left edge", ...

// Where the smallest cut piece cannot be kept whatever tiles lie there: an edge with
// a cell to be tiled in its first (or last) row or column of cells, where the strip
// of floor those cells hold plus whole cells of any of `sides` (tile sides in cells;
// a tile lies either way round) stays narrower than minCut. `strip` is that strip's
// width and `best` the widest piece a side in stock leaves there (0 for none that fits
// across the grid), both in length units. None where every edge can keep it.
struct PieceShortfall {
  AreaEdge edge = AreaEdge::Left;
  int64_t strip = 0;
  int64_t best = 0;
};
std::optional<PieceShortfall> PieceCannotBeKept(const TCutGrid& grid, int64_t areaW, int64_t areaH,
                                                std::span<const TExclusion> exclusions, std::span<const int64_t> sides,
                                                int64_t minCut);

// What cutting did to a pattern: per placement whether it is cut, the cut tiles, the
// waste (the parts of the cut tiles outside the area or inside an exclusion) and the
// area of all its tiles, both in length units squared. For a pattern of no cut (Mode
// None) nothing is cut and every figure is 0.
struct CutFigures {
  std::vector<bool> cut;  // one per placement, in the pattern's order
  int64_t cutTiles = 0;
  int64_t waste = 0;
  int64_t tileArea = 0;
  bool operator==(const CutFigures&) const = default;
};
CutFigures ComputeCutFigures(const TSavedfig& pattern);

// The share `part` is of `whole` as a person reads it: a percentage with one
// decimal, rounded ("7.2%"); "0.0%" for a whole below 1.
std::string ShareText(int64_t part, int64_t whole);

// Without cutting, the lengths of the area's width and height that the whole cells
// leave bare (the area's side modulo the unit; 0 for a side or unit below 1).
struct BareStrip {
  int64_t width = 0;
  int64_t height = 0;
  bool Any() const { return width > 0 || height > 0; }
};
BareStrip BareStripOf(int64_t areaW, int64_t areaH, int32_t unit);

// What the status line says of a bare strip, in UTF-8: "10 length units of the
// height are not tiled; Options › Cut tiles at the edges covers them", with the width
// named first when both are bare ("5 length units of the width and 10 of the
// height"). Empty when nothing is bare.
std::string BareStripNote(const BareStrip& strip);

}  // namespace tiling
