// SPDX-License-Identifier: MIT
#include "engine/laying_rules.h"

#include <vector>

#include "engine/errors.h"

namespace tiling {

// Judges tilings against the laying rules in two ways. ObeysLayingRules paints a finished or
// partial pattern onto a grid of owner numbers and scans all of it, while LayingRuleTracker keeps
// such a grid between calls and looks only at the border of the block being tried. Both turn the
// joint length limit into cells through MaxJointCells, where -1 switches the joint test off. A
// fill calls Reset first, asks Breaks about a block on free cells, then records it with Place;
// backtracking calls Remove in the reverse order of placing.
int32_t MaxJointCells(const LayingRules& rules, int32_t unitSize) {
  if (rules.maxJointLength <= 0) return -1;
  if (unitSize <= 0) ThrowRangeError();
  // The division rounds down, so a limit of 100 at a unit of 30 allows 3 cells (90), since 4 would
  // already measure 120.
  const int64_t cells = rules.maxJointLength / unitSize;
  // No line inside an area is longer than its longest side.
  return cells > kMaxAreaCells ? kMaxAreaCells : static_cast<int32_t>(cells);
}

bool ObeysLayingRules(const TSavedfig& pattern, int32_t cols, int32_t rows, int32_t unitSize,
                      const LayingRules& rules) {
  // The bounds come before the grid is allocated, so it never holds more than kMaxAreaCells
  // squared entries and a negative size is not cast to a huge one.
  if (cols < 0 || rows < 0 || cols > kMaxAreaCells || rows > kMaxAreaCells) ThrowRangeError();
  const int32_t maxCells = MaxJointCells(rules, unitSize);
  // Which placement covers each cell, -1 where none does.
  std::vector<int32_t> owner(static_cast<size_t>(cols) * static_cast<size_t>(rows), -1);
  auto at = [&](int32_t col, int32_t row) -> int32_t& {
    return owner[static_cast<size_t>(row) * static_cast<size_t>(cols) + static_cast<size_t>(col)];
  };
  for (size_t i = 0; i < pattern.Placements.size(); ++i) {
    const TPlacedTile& p = pattern.Placements[i];
    // Comparing W with cols - Col rather than Col + W with cols cannot overflow, because Col is
    // known to be 0 or more by then. Passing this also keeps each index used below inside the
    // grid.
    if (p.Col < 0 || p.Row < 0 || p.W < 1 || p.H < 1 || p.W > cols - p.Col || p.H > rows - p.Row) return false;
    for (int32_t r = p.Row; r < p.Row + p.H; ++r)
      for (int32_t c = p.Col; c < p.Col + p.W; ++c) {
        if (at(c, r) >= 0) return false;
        at(c, r) = static_cast<int32_t>(i);
      }
  }
  // An uncovered cell on either side makes this false, so gaps in an incomplete fill end a run
  // instead of lengthening it.
  auto joint = [&](int32_t c1, int32_t r1, int32_t c2, int32_t r2) {
    const int32_t a = at(c1, r1);
    const int32_t b = at(c2, r2);
    return a >= 0 && b >= 0 && a != b;
  };
  if (rules.avoidFourCorners) {
    for (int32_t y = 1; y < rows; ++y)
      for (int32_t x = 1; x < cols; ++x) {
        const int32_t nw = at(x - 1, y - 1), ne = at(x, y - 1), sw = at(x - 1, y), se = at(x, y);
        if (nw < 0 || ne < 0 || sw < 0 || se < 0) continue;
        // All six pairs must differ. Owners 0, 0, 1, 2 are a T-joint, where one tile runs past the
        // point, and they pass; 0, 1, 2, 3 fail.
        if (nw != ne && nw != sw && nw != se && ne != sw && ne != se && sw != se) return false;
      }
  }
  if (maxCells >= 0) {
    // Horizontal lines y = 1 .. rows-1: the segment above cell (x, y) joins rows y-1 and y.
    for (int32_t y = 1; y < rows; ++y) {
      int32_t run = 0;
      for (int32_t x = 0; x < cols; ++x) {
        // The run restarts at 0 wherever one tile spans the line. With maxCells 2, three joint
        // segments in a row reach 3 and fail; with maxCells 0 the first joint segment fails.
        run = joint(x, y - 1, x, y) ? run + 1 : 0;
        if (run > maxCells) return false;
      }
    }
    for (int32_t x = 1; x < cols; ++x) {
      int32_t run = 0;
      for (int32_t y = 0; y < rows; ++y) {
        run = joint(x - 1, y, x, y) ? run + 1 : 0;
        if (run > maxCells) return false;
      }
    }
  }
  if (rules.minCut > 0) {
    // Uses the grid stored in the pattern, not the cols, rows and unitSize passed in.
    const CutPieceRule pieces(pattern.Cut, pattern.AreaW, pattern.AreaH, rules.minCut);
    for (const TPlacedTile& p : pattern.Placements)
      if (pieces.Breaks(p.Col, p.Row, p.W, p.H)) return false;
  }
  if (rules.apartSizes || rules.apartTypes) {
    // Every pair of cells side by side in different tiles: the tiles are neighbours.
    auto like = [&](int32_t a, int32_t b) {
      if (a < 0 || b < 0 || a == b) return false;
      const TPlacedTile& p = pattern.Placements[static_cast<size_t>(a)];
      const TPlacedTile& q = pattern.Placements[static_cast<size_t>(b)];
      const bool sameSize = (p.W == q.W && p.H == q.H) || (p.W == q.H && p.H == q.W);
      if (rules.apartSizes && sameSize) return true;
      return rules.apartTypes && sameSize && p.Id == q.Id && p.Color == q.Color;
    };
    // Looking only right and down from each cell still meets each adjacent pair once, as its other
    // cell would look left or up.
    for (int32_t y = 0; y < rows; ++y)
      for (int32_t x = 0; x < cols; ++x) {
        if (x + 1 < cols && like(at(x, y), at(x + 1, y))) return false;
        if (y + 1 < rows && like(at(x, y), at(x, y + 1))) return false;
      }
  }
  return true;
}

// Starts a new fill with all cells free. The smallest cut piece comes from `pieces` alone;
// rules.minCut is not read here.
void LayingRuleTracker::Reset(int32_t cols, int32_t rows, int32_t unitSize, const LayingRules& rules,
                              const CutPieceRule& pieces) {
  if (cols < 0 || rows < 0 || cols > kMaxAreaCells || rows > kMaxAreaCells) ThrowRangeError();
  pieces_ = pieces;
  maxCells_ = MaxJointCells(rules, unitSize);
  fourCorners_ = rules.avoidFourCorners;
  apartSizes_ = rules.apartSizes;
  apartTypes_ = rules.TypesMatter();
  cols_ = cols;
  rows_ = rows;
  // Numbering restarts at 0 while ownerSize_ and ownerType_ keep old entries. That does no harm,
  // because Place writes the entry of a number before the number appears in owner_.
  nextOwner_ = 0;
  owner_.assign(static_cast<size_t>(cols) * static_cast<size_t>(rows), kFree);
}

// Lets the tests see the grid as if the block were already placed, without writing to owner_,
// which is why they can be const. The bounds test comes first, so Index never gets a cell outside
// the area.
int32_t LayingRuleTracker::OwnerWith(int32_t col, int32_t row, int32_t bc, int32_t br, int32_t bw, int32_t bh) const {
  if (col < 0 || row < 0 || col >= cols_ || row >= rows_) return kFree;
  if (col >= bc && col < bc + bw && row >= br && row < br + bh) return kNewTile;
  return owner_[Index(col, row)];
}

// Only the block's own four corners need a look: at any other point on its border the block holds
// two of the four cells, which leaves at most three different tiles.
bool LayingRuleTracker::BreaksFourCorners(int32_t col, int32_t row, int32_t w, int32_t h) const {
  const int32_t xs[2] = {col, col + w};
  const int32_t ys[2] = {row, row + h};
  for (int32_t y : ys) {
    if (y <= 0 || y >= rows_) continue;
    for (int32_t x : xs) {
      if (x <= 0 || x >= cols_) continue;
      const int32_t nw = OwnerWith(x - 1, y - 1, col, row, w, h);
      const int32_t ne = OwnerWith(x, y - 1, col, row, w, h);
      const int32_t sw = OwnerWith(x - 1, y, col, row, w, h);
      const int32_t se = OwnerWith(x, y, col, row, w, h);
      // A point with a free cell is left for the later placement that covers that cell, which has
      // the point as a corner if four tiles meet there.
      if (nw == kFree || ne == kFree || sw == kFree || se == kFree) continue;
      if (nw != ne && nw != sw && nw != se && ne != sw && ne != se && sw != se) return true;
    }
  }
  return false;
}

// Measures the lines through the block's four sides with the block counted as placed. Placing it
// can create new joint segments only there.
bool LayingRuleTracker::BreaksJoints(int32_t col, int32_t row, int32_t w, int32_t h) const {
  // A segment of a line is identified by the two cells it separates; `a` is the cell
  // before the line (above or left), `b` the one after it.
  auto own = [&](int32_t c, int32_t r) { return OwnerWith(c, r, col, row, w, h); };
  auto isJoint = [&](int32_t ac, int32_t ar, int32_t bc, int32_t br) {
    const int32_t a = own(ac, ar);
    const int32_t b = own(bc, br);
    return a != kFree && b != kFree && a != b;
  };
  // Horizontal line y (cells of row y-1 above, row y below), segments x0..x1-1 along the
  // block's border: measure each stretch of joint segments there with its extensions.
  auto horizontal = [&](int32_t y, int32_t x0, int32_t x1) {
    if (y <= 0 || y >= rows_) return false;
    int32_t x = x0;
    while (x < x1) {
      if (!isJoint(x, y - 1, x, y)) {
        ++x;
        continue;
      }
      // The run is followed past both ends of the block, since tiles placed earlier may continue
      // the line. For a block on columns 4 and 5 with joints already on columns 2 and 3, left
      // becomes 2 and right 6, a run of 4 cells.
      int32_t left = x;
      while (left > 0 && isJoint(left - 1, y - 1, left - 1, y)) --left;
      int32_t right = x + 1;
      while (right < cols_ && isJoint(right, y - 1, right, y)) ++right;
      if (right - left > maxCells_) return true;
      // The run just measured ends at `right`, so the search resumes there and no run is measured
      // twice.
      x = right;
    }
    return false;
  };
  auto vertical = [&](int32_t x, int32_t y0, int32_t y1) {
    if (x <= 0 || x >= cols_) return false;
    int32_t y = y0;
    while (y < y1) {
      if (!isJoint(x - 1, y, x, y)) {
        ++y;
        continue;
      }
      int32_t top = y;
      while (top > 0 && isJoint(x - 1, top - 1, x, top - 1)) --top;
      int32_t bottom = y + 1;
      while (bottom < rows_ && isJoint(x - 1, bottom, x, bottom)) ++bottom;
      if (bottom - top > maxCells_) return true;
      y = bottom;
    }
    return false;
  };
  return horizontal(row, col, col + w) || horizontal(row + h, col, col + w) || vertical(col, row, row + h) ||
         vertical(col + w, row, row + h);
}

// Visits the cells touching the block's four sides and leaves out the four diagonal ones, so tiles
// that meet only at a corner do not count as neighbours.
bool LayingRuleTracker::BesideLike(int32_t col, int32_t row, int32_t w, int32_t h, bool sizes, int type) const {
  const int64_t size = SizeKey(w, h);
  auto like = [&](int32_t c, int32_t r) {
    if (c < 0 || r < 0 || c >= cols_ || r >= rows_) return false;
    const int32_t id = owner_[Index(c, r)];
    if (id == kFree) return false;
    if (sizes && ownerSize_[static_cast<size_t>(id)] == size) return true;
    return type > 0 && ownerType_[static_cast<size_t>(id)] == type;
  };
  for (int32_t c = col; c < col + w; ++c)
    if (like(c, row - 1) || like(c, row + h)) return true;
  for (int32_t r = row; r < row + h; ++r)
    if (like(col - 1, r) || like(col + w, r)) return true;
  return false;
}

// Runs the type test alone, so a caller that has had Breaks answer false for type 0 can try
// several types on the same block without repeating the other tests.
bool LayingRuleTracker::BreaksType(int32_t col, int32_t row, int32_t w, int32_t h, int type) const {
  return apartTypes_ && type > 0 && BesideLike(col, row, w, h, false, type);
}

bool LayingRuleTracker::Breaks(int32_t col, int32_t row, int32_t w, int32_t h, int type) const {
  if (pieces_.Breaks(col, row, w, h)) return true;
  if (fourCorners_ && BreaksFourCorners(col, row, w, h)) return true;
  if (maxCells_ >= 0 && BreaksJoints(col, row, w, h)) return true;
  // When types do not matter, 0 is passed on, which turns off the type comparison in BesideLike
  // whatever type the caller gave.
  if ((apartSizes_ || (apartTypes_ && type > 0)) && BesideLike(col, row, w, h, apartSizes_, apartTypes_ ? type : 0))
    return true;
  return false;
}

void LayingRuleTracker::Place(int32_t col, int32_t row, int32_t w, int32_t h, int type) {
  if (col < 0 || row < 0 || w < 1 || h < 1 || w > cols_ - col || h > rows_ - row) ThrowRangeError();
  // Keeps tile numbers below kNewTile, so a placed tile can never be mistaken for the block under
  // test.
  if (nextOwner_ >= kNewTile) ThrowRangeError();
  if (type < 0) ThrowRangeError();
  const int32_t id = nextOwner_++;
  // The per-tile lists only grow. After a Remove the number is handed out again and its old entry
  // is overwritten below.
  if (ownerSize_.size() <= static_cast<size_t>(id)) {
    ownerSize_.resize(static_cast<size_t>(id) + 1);
    ownerType_.resize(static_cast<size_t>(id) + 1);
  }
  ownerSize_[static_cast<size_t>(id)] = SizeKey(w, h);
  ownerType_[static_cast<size_t>(id)] = type;
  for (int32_t r = row; r < row + h; ++r)
    for (int32_t c = col; c < col + w; ++c) owner_[Index(c, r)] = id;
}

void LayingRuleTracker::Remove(int32_t col, int32_t row, int32_t w, int32_t h) {
  if (col < 0 || row < 0 || w < 1 || h < 1 || w > cols_ - col || h > rows_ - row) ThrowRangeError();
  for (int32_t r = row; r < row + h; ++r)
    for (int32_t c = col; c < col + w; ++c) owner_[Index(c, r)] = kFree;
  // Gives the last number back, which is right only if the block removed is the last one placed.
  // Otherwise the next Place could reuse the number of a tile still lying there, and the joint
  // between the two would no longer be seen.
  if (nextOwner_ > 0) --nextOwner_;
}

}  // namespace tiling
