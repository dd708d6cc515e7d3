// SPDX-License-Identifier: MIT
// The random fill's plain steps, as the rules say them: the fit table built from the
// start cell down row by row, the fit and supply tables scanned in full for the
// candidates (up to the longest side the supply holds), the tile types scanned for
// the drawn size, the orientation drawn and tried, and the free-cell scan from the
// top-left corner after every placement.
// They are ReferenceEngine's placement loop; FastEngine runs them on its own grid
// while the grid or the supply is not one its own loop can work from (see
// fast_engine.h). Included by the engines' sources only.
#pragma once

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "engine/fill_engine.h"

namespace tiling {

template <class Grid>
bool FillEngine::PlainFits(const Grid& grid, int32_t c, int32_t r, int type) const {
  for (int row = StartRow_ + 1; row <= StartRow_ + r; ++row) {
    for (int col = StartCol_ + 1; col <= StartCol_ + c; ++col) {
      if (col > Cols_ || row > Rows_) return false;
      if (grid.Covered(row, col)) return false;
    }
  }
  // A block that would break a laying rule does not fit.
  return !(rulesOn_ && tracker_.Breaks(StartCol_, StartRow_, c, r, type));
}

template <class Grid>
void FillEngine::PlainPlace(Grid& grid, const TTileType& tile, int32_t c, int32_t r, int type) {
  for (int row = StartRow_ + 1; row <= StartRow_ + r; ++row)
    for (int col = StartCol_ + 1; col <= StartCol_ + c; ++col) grid.Cover(row, col);
  if (rulesOn_) tracker_.Place(StartCol_, StartRow_, c, r, type);
  // After the packed placements of the same fill, if any.
  if (packedCount_ != 0) WriteOutPacked();
  TPlacedTile p;
  p.Col = StartCol_;
  p.Row = StartRow_;
  p.W = c;
  p.H = r;
  p.Id = tile.Id.substr(0, kIdLength);
  p.Color = tile.Color;
  Pattern_.Placements.push_back(std::move(p));
  CountPlacement(c, r);
  PlainScanFreeCell(grid);
}

template <class Grid>
void FillEngine::PlainScanFreeCell(const Grid& grid) {
  // From the top-left corner, stopping at the first free cell or at the area's last
  // cell.
  int row = 1;
  int col = 1;
  // A grid that knows every cell of this area before some cell to be covered (none
  // was freed since a scan found them so) lets the scan begin there: it stops at the
  // same cell, having read only covered cells.
  const bool memo = Rows_ > 0 && Cols_ > 0;
  if constexpr (requires { grid.CoveredBefore(Rows_, Cols_, row, col); })
    if (memo) grid.CoveredBefore(Rows_, Cols_, row, col);
  while (grid.Covered(row, col) && !(row == Rows_ && col == Cols_)) {
    if (++col > Cols_) {
      col = 1;
      ++row;
    }
  }
  if constexpr (requires { grid.NoteCoveredBefore(Rows_, Cols_, row, col); })
    if (memo) grid.NoteCoveredBefore(Rows_, Cols_, row, col);
  SetStartCell(col - 1, row - 1);
}

template <class Grid>
bool FillEngine::PlainTryPlace(Grid& grid, const TTileType& tile, RandomSource& rng, int type) {
  int32_t c = tile.Width;
  int32_t r = tile.Height;
  if (rng.Random(2) != 0) std::swap(c, r);
  if (PlainFits(grid, c, r, type)) {
    PlainPlace(grid, tile, c, r, type);
    return true;
  }
  if (tile.Height != tile.Width && PlainFits(grid, r, c, type)) {
    PlainPlace(grid, tile, r, c, type);
    return true;
  }
  return false;
}

template <class Grid>
FillEngine::PassEnd FillEngine::PlainPass(Grid& grid, FitTable& fit, const FillRun& run, int& chosen) {
  struct Candidate {
    int32_t c;
    int32_t r;
  };
  // Only the first n entries are read: no need to clear them at every pass. A
  // candidate is a size the supply holds tiles of; few sets have more than fit here.
  std::array<Candidate, 64> few;
  std::vector<Candidate> many;
  struct Match {
    int type;
    int64_t total;
  };
  std::array<Match, kMaxTileTypes> matches;
  // Whether a type of the drawn size may go there: with types kept apart, not beside a
  // tile of its own type.
  const bool typesApart = rulesOn_ && tracker_.TypesMatter();
  auto typeKeeps = [&](int t, int32_t c, int32_t r) {
    return !typesApart || !tracker_.BreaksType(StartCol_, StartRow_, c, r, t);
  };
  // With types kept apart a size is a candidate where the tiles left of its types that
  // may go there are 1 or more.
  auto typesLeft = [&](int32_t c, int32_t r) {
    int64_t left = 0;
    for (int t = 1; t <= TileCount_; ++t) {
      const TTileType& tile = Tiles_[t];
      if (((tile.Height == c && tile.Width == r) || (tile.Height == r && tile.Width == c)) && typeKeeps(t, c, r))
        left += tile.Count;
    }
    return left;
  };
  for (;;) {
    // No block longer than the longest side the supply holds is a candidate: the fit
    // table goes as far as that.
    const int32_t longest = Supply_.LongestSide();
    fit.Reserve(longest);
    Candidate* candidates = few.data();
    if (Supply_.Entries().size() > few.size()) {
      many.resize(Supply_.Entries().size());
      candidates = many.data();
    }
    // Ones an earlier attempt left behind may lie beyond the longest side now.
    const bool dirtyBefore = fit.Dirty();
    fit.SetDirty(true);
    // The fit table: the blocks from the start cell down, each row no wider than the
    // free run of every row above it.
    int widthLimit = longest;
    int builtRows = 0;
    int builtCols = 0;
    for (int i = 1; i <= longest; ++i) {
      const int row = StartRow_ + i;
      if (row > Rows_) break;
      if (grid.Covered(row, StartCol_ + 1)) break;
      // Cells past the width limit change nothing, but within the grid only: a column
      // past it must still raise its error.
      const int runCap = Cols_ <= kMaxAreaCells ? widthLimit : Cols_;
      int freeRun = 0;
      for (int col = StartCol_ + 1; col <= Cols_ && freeRun < runCap && !grid.Covered(row, col); ++col) ++freeRun;
      widthLimit = std::min(widthLimit, freeRun);
      for (int k = 1; k <= widthLimit; ++k)
        if (!(rulesOn_ && tracker_.Breaks(StartCol_, StartRow_, k, i))) fit.At(i, k) = 1;
      builtRows = i;
      builtCols = std::max(builtCols, widthLimit);
    }
    // The candidates: the sizes that fit with tiles left, by columns, then rows; the
    // fit table is left all 0 again. Past the blocks just built every entry is 0,
    // unless an earlier attempt left ones behind.
    const int scanCols = dirtyBefore ? longest : builtCols;
    const int scanRows = dirtyBefore ? longest : builtRows;
    int n = 0;
    for (int c = 1; c <= scanCols; ++c) {
      for (int r = 1; r <= scanRows; ++r) {
        int32_t& fits = fit.At(r, c);
        if (fits > 0 && Supply_.Get(r, c) > 0 && (!typesApart || typesLeft(c, r) >= 1))
          candidates[static_cast<size_t>(n++)] = Candidate{c, r};
        fits = 0;
      }
    }
    fit.SetDirty(dirtyBefore);
    if (n == 0) return PassEnd::NotPlaced;
    const Candidate drawn = candidates[run.rng.Random(static_cast<uint64_t>(n))];
    // The tile type, weighted by the counts of the types of the drawn size.
    int m = 0;
    int64_t total = 0;
    for (int t = 1; t <= TileCount_; ++t) {
      const TTileType& tile = Tiles_[t];
      if (((tile.Height == drawn.c && tile.Width == drawn.r) || (tile.Height == drawn.r && tile.Width == drawn.c)) &&
          typeKeeps(t, drawn.c, drawn.r)) {
        total += tile.Count;
        matches[static_cast<size_t>(m++)] = Match{t, total};
      }
    }
    if (m > 0 && total >= 1) {
      const int64_t v = static_cast<int64_t>(run.rng.Random(static_cast<uint64_t>(total))) + 1;
      for (int i = 0; i < m; ++i) {
        if (matches[static_cast<size_t>(i)].total >= v) {
          chosen = matches[static_cast<size_t>(i)].type;
          break;
        }
      }
      const TTileType tile = Tiles_[chosen];
      if (PlainTryPlace(grid, tile, run.rng, chosen)) return PassEnd::Placed;
      run.host.ShowMessage(kTileDidNotFitMessage);
    }
    if (run.host.StopRequested()) return PassEnd::NotPlaced;
  }
}

}  // namespace tiling
