// The random fill's plain steps, as the rules say them: the fit table built from the
// start cell down row by row, the 20 x 20 fit and supply tables scanned in full for
// the candidates, the tile types scanned for the drawn size, the orientation drawn
// and tried, and the free-cell scan from the top-left corner after every placement.
// They are ReferenceEngine's placement loop; FastEngine runs them on its own grid
// while the grid or the supply is not one its own loop can work from (see
// fast_engine.h). Included by the engines' sources only.
#pragma once

#include <algorithm>
#include <array>
#include <utility>

#include "engine/fill_engine.h"

namespace tiling {

template <class Grid>
bool FillEngine::PlainFits(const Grid& grid, int32_t c, int32_t r) const {
  for (int row = StartRow_ + 1; row <= StartRow_ + r; ++row) {
    for (int col = StartCol_ + 1; col <= StartCol_ + c; ++col) {
      if (col > Cols_ || row > Rows_) return false;
      if (grid.Covered(row, col)) return false;
    }
  }
  // A block that would break a laying rule does not fit.
  return !(rulesOn_ && tracker_.Breaks(StartCol_, StartRow_, c, r));
}

template <class Grid>
void FillEngine::PlainPlace(Grid& grid, const TTileType& tile, int32_t c, int32_t r) {
  for (int row = StartRow_ + 1; row <= StartRow_ + r; ++row)
    for (int col = StartCol_ + 1; col <= StartCol_ + c; ++col) grid.Cover(row, col);
  if (rulesOn_) tracker_.Place(StartCol_, StartRow_, c, r);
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
  while (grid.Covered(row, col) && !(row == Rows_ && col == Cols_)) {
    if (++col > Cols_) {
      col = 1;
      ++row;
    }
  }
  SetStartCell(col - 1, row - 1);
}

template <class Grid>
bool FillEngine::PlainTryPlace(Grid& grid, const TTileType& tile, RandomSource& rng) {
  int32_t c = tile.Width;
  int32_t r = tile.Height;
  if (rng.Random(2) != 0) std::swap(c, r);
  if (PlainFits(grid, c, r)) {
    PlainPlace(grid, tile, c, r);
    return true;
  }
  if (tile.Height != tile.Width && PlainFits(grid, r, c)) {
    PlainPlace(grid, tile, r, c);
    return true;
  }
  return false;
}

template <class Grid>
FillEngine::PassEnd FillEngine::PlainPass(Grid& grid, FitTable& fit, const FillRun& run, int& chosen) {
  auto fitAt = [&fit](int rows, int cols) -> int32_t& {
    if (rows < 1 || rows > kMaxSide || cols < 1 || cols > kMaxSide) ThrowRangeError();
    return fit[static_cast<size_t>(rows - 1)][static_cast<size_t>(cols - 1)];
  };
  struct Candidate {
    int32_t c;
    int32_t r;
  };
  // Only the first n entries are read: no need to clear them at every pass.
  std::array<Candidate, kMaxSide * kMaxSide> candidates;
  struct Match {
    int type;
    int64_t total;
  };
  std::array<Match, kMaxTileTypes> matches;
  for (;;) {
    // The fit table: the blocks from the start cell down, each row no wider than the
    // free run of every row above it.
    int widthLimit = kMaxSide;
    for (int i = 1; i <= kMaxSide; ++i) {
      const int row = StartRow_ + i;
      if (row > Rows_) break;
      if (grid.Covered(row, StartCol_ + 1)) break;
      int freeRun = 0;
      for (int col = StartCol_ + 1; col <= Cols_ && !grid.Covered(row, col); ++col) ++freeRun;
      widthLimit = std::min(widthLimit, freeRun);
      for (int k = 1; k <= widthLimit; ++k)
        if (!(rulesOn_ && tracker_.Breaks(StartCol_, StartRow_, k, i))) fitAt(i, k) = 1;
    }
    // The candidates: the sizes that fit with tiles left, by columns, then rows; the
    // fit table is left all 0 again.
    int n = 0;
    for (int c = 1; c <= kMaxSide; ++c) {
      for (int r = 1; r <= kMaxSide; ++r) {
        if (fitAt(r, c) > 0 && SupplyAt(r, c) > 0) candidates[static_cast<size_t>(n++)] = Candidate{c, r};
        fitAt(r, c) = 0;
      }
    }
    if (n == 0) return PassEnd::NotPlaced;
    const Candidate drawn = candidates[run.rng.Random(static_cast<uint64_t>(n))];
    // The tile type, weighted by the counts of the types of the drawn size.
    int m = 0;
    int64_t total = 0;
    for (int t = 1; t <= TileCount_; ++t) {
      const TTileType& tile = Tiles_[t];
      if ((tile.Height == drawn.c && tile.Width == drawn.r) || (tile.Height == drawn.r && tile.Width == drawn.c)) {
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
      if (PlainTryPlace(grid, tile, run.rng)) return PassEnd::Placed;
      run.host.ShowMessage(kTileDidNotFitMessage);
    }
    if (run.host.StopRequested()) return PassEnd::NotPlaced;
  }
}

}  // namespace tiling
