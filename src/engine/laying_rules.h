// SPDX-License-Identifier: MIT
// Laying rules: optional restrictions on how the tiles of a pattern meet.
//
// Terms, on the grid of an area of `cols` x `rows` cells. Grid points are (x, y) with
// x in 0..cols and y in 0..rows; cell (row, col), both 0-based, has its top-left corner
// at point (col, row). Points and lines on the area's border never count.
//
// - Four-corner joint: an interior grid point (0 < x < cols, 0 < y < rows) whose four
//   surrounding cells lie in four different tiles. Each of those tiles then has the
//   point as one of its corners.
// - Joint segment: the unit edge between two neighbouring cells of the area that lie in
//   different tiles. Horizontal segments lie on the grid lines y = 1 .. rows-1, vertical
//   ones on x = 1 .. cols-1.
// - Straight joint line: a maximal run of consecutive joint segments along one grid line
//   (crossing joints do not interrupt it). Its length is its number of segments times
//   the grid unit, in length units.
//
// - Neighbours: two tiles that share a piece of an edge of positive length (tiles that
//   meet at a corner only are none).
//
// "Avoid four-corner joints" forbids every four-corner joint; "Longest straight joint"
// forbids every straight joint line longer than the given length. "Keep tiles of one
// size apart" forbids neighbours of the same size, either way round (a 1 x 2 beside a
// 2 x 1 too); "Keep tiles of one type apart" forbids neighbours of the same tile type
// (row of the tile table). Tiles of one type have one size, so keeping sizes apart keeps
// types apart as well.
//
// "Smallest cut piece" rides along with them: with the tiles cut at the area's edges no
// tile cut at an edge keeps a piece narrower than the limit (engine/cut_edges.h,
// CutPieceRule). It depends on the grid the fill is cut on, not on the tiles around,
// and without a cut it limits nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/cut_edges.h"
#include "engine/model.h"

namespace tiling {

struct LayingRules {
  bool avoidFourCorners = false;
  // Longest allowed straight joint line in length units; 0 or less means no limit.
  int64_t maxJointLength = 0;
  bool apartSizes = false;  // "Keep tiles of one size apart"
  bool apartTypes = false;  // "Keep tiles of one type apart"
  // The smallest piece a tile cut at the area's edge keeps, in length units; 0 or less
  // means no limit. Only a fill cut at the edges honours it (CutPieceRule); Active()
  // leaves it out.
  int64_t minCut = 0;

  bool Active() const { return avoidFourCorners || maxJointLength > 0 || apartSizes || apartTypes; }
  // Whether the type of a tile, not only its size and place, decides whether it breaks
  // a rule: keeping types apart while sizes are not.
  bool TypesMatter() const { return apartTypes && !apartSizes; }
  bool operator==(const LayingRules&) const = default;
};

// The longest allowed straight joint line in whole grid cells for a grid unit, or -1 for
// no limit. A limit shorter than one unit allows no interior joint at all (0 cells).
// A unit of 0 or less fails with "Range check error" when there is a limit.
int32_t MaxJointCells(const LayingRules& rules, int32_t unitSize);

// Whether a pattern obeys the rules in an area of cols x rows cells (unit: the grid unit
// in length units). Only what its placements decide is judged: a segment next to an
// uncovered cell is no joint, and a point next to one is no four-corner joint, so an
// incomplete fill is judged by its placed tiles. A placement that leaves the area or
// overlaps another one makes the result false. A placement's tile type is told by its Id
// and Color: two placements with both the same come from the same type. The smallest
// cut piece is judged on the pattern's own grid (its Cut, AreaW and AreaH).
bool ObeysLayingRules(const TSavedfig& pattern, int32_t cols, int32_t rows, int32_t unitSize, const LayingRules& rules);

// The incremental test for a fill that places tiles one at a time, in any order (the
// fills at the first free cell are one case). It keeps which tile covers each cell.
//
// Breaks(col, row, w, h) tells whether placing a block of w columns and h rows with its
// top-left cell at (col, row) on free cells would, together with the tiles placed so far,
//  - complete a four-corner joint: a corner of the block that is an interior point and
//    whose four surrounding cells are then all covered, by four different tiles; or
//  - make a straight joint line too long: a joint segment along the block's border whose
//    cell on the other side is already covered, lying in a run of joint segments (both
//    sides covered, different tiles) longer than allowed; or
//  - put it beside a placed tile of its own size (either way round) or, with `type` (a
//    tile type from 1; 0 for none), of its own type, when those are to be kept apart; or
//  - leave a piece narrower than the smallest cut piece at an edge, where Reset was
//    given a CutPieceRule that is active.
// Both can only be judged once the cells around a point or along a line are covered,
// and the last tile covering them makes the judgement: a four-corner joint is a corner of
// every tile around it, the last one included, and a run only grows as its neighbouring
// segments get covered, so every run is measured in full by the placement that covers its
// last segment. A fill that never places a breaking block therefore ends, once the area
// is covered, in a pattern that obeys the rules; and a block that breaks a rule breaks it
// in every pattern that completes the fill, so leaving it out loses no pattern. Two
// neighbours are judged by the later of the two.
class LayingRuleTracker {
 public:
  // Empty area; fails with "Range check error" for an area beyond kMaxAreaCells cells
  // across or down or a bad unit (see MaxJointCells).
  // `pieces`: the smallest cut piece on the fill's grid (none: no limit).
  void Reset(int32_t cols, int32_t rows, int32_t unitSize, const LayingRules& rules, const CutPieceRule& pieces = {});
  // Whether any rule is set; when none is, Breaks is always false.
  bool Active() const { return fourCorners_ || maxCells_ >= 0 || apartSizes_ || apartTypes_ || pieces_.Active(); }
  // The block must lie inside the area on free cells (not checked here).
  bool Breaks(int32_t col, int32_t row, int32_t w, int32_t h, int type = 0) const;
  // Whether types matter to Breaks (LayingRules::TypesMatter).
  bool TypesMatter() const { return apartTypes_; }
  // Whether only the type rule keeps tile type `type` out of a block that Breaks allows
  // for no type: its neighbours include one of its type.
  bool BreaksType(int32_t col, int32_t row, int32_t w, int32_t h, int type) const;
  // Records a placed block as a tile of its own, of tile type `type` (0: none).
  void Place(int32_t col, int32_t row, int32_t w, int32_t h, int type = 0);
  // Frees the cells of the last block placed and not yet removed (for backtracking).
  void Remove(int32_t col, int32_t row, int32_t w, int32_t h);
  bool CoveredCell(int32_t col, int32_t row) const { return owner_[Index(col, row)] >= 0; }

 private:
  static constexpr int32_t kFree = -1;
  static constexpr int32_t kNewTile = 0x7FFFFFFF;  // the block under test
  size_t Index(int32_t col, int32_t row) const {
    return static_cast<size_t>(row) * static_cast<size_t>(cols_) + static_cast<size_t>(col);
  }
  // Owner of a cell with the block under test placed (kFree outside the area).
  int32_t OwnerWith(int32_t col, int32_t row, int32_t bc, int32_t br, int32_t bw, int32_t bh) const;
  bool BreaksFourCorners(int32_t col, int32_t row, int32_t w, int32_t h) const;
  bool BreaksJoints(int32_t col, int32_t row, int32_t w, int32_t h) const;
  // Whether a placed tile beside the block has the block's size (sizes) or the type
  // (type above 0).
  bool BesideLike(int32_t col, int32_t row, int32_t w, int32_t h, bool sizes, int type) const;
  static int16_t SizeKey(int32_t w, int32_t h) { return static_cast<int16_t>(w < h ? w * 64 + h : h * 64 + w); }

  int32_t cols_ = 0;
  int32_t rows_ = 0;
  bool fourCorners_ = false;
  int32_t maxCells_ = -1;
  bool apartSizes_ = false;
  bool apartTypes_ = false;  // only with apartSizes_ false: sizes apart keep types apart
  CutPieceRule pieces_;
  int32_t nextOwner_ = 0;
  std::vector<int32_t> owner_;  // rows_ x cols_
  // Per placed tile (by owner): its size (SizeKey) and its type.
  std::vector<int64_t> ownerSize_;
  std::vector<int32_t> ownerType_;
};

}  // namespace tiling
