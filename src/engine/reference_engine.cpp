/*
 * Fills the area at random, one tile at a time, with the first free cell as the top-left corner of
 * the next tile. Each attempt lists the block sizes that fit there and are in stock, draws one,
 * then draws a tile type of that size. A dead end empties the grid and starts over until the area
 * is covered, the time limit passes or a stop is requested. Grid cells count from 1 but the start
 * cell from 0, hence the many offsets by one.
 */
#include "engine/reference_engine.h"

#include <algorithm>

#include "engine/errors.h"

namespace tiling {

ReferenceEngine::ReferenceEngine(TileTable& table) : FillEngine(table) {}

int32_t& ReferenceEngine::GridAt(int row, int col) {
  if (row < 1 || row > kMaxAreaCells || col < 1 || col > kMaxAreaCells) ThrowRangeError();
  return Grid_[static_cast<size_t>(row - 1)][static_cast<size_t>(col - 1)];
}

int32_t ReferenceEngine::GridAt(int row, int col) const {
  if (row < 1 || row > kMaxAreaCells || col < 1 || col > kMaxAreaCells) ThrowRangeError();
  return Grid_[static_cast<size_t>(row - 1)][static_cast<size_t>(col - 1)];
}

int32_t& ReferenceEngine::FitAt(int rows, int cols) {
  if (rows < 1 || rows > kMaxSide || cols < 1 || cols > kMaxSide) ThrowRangeError();
  return FitTable_[static_cast<size_t>(rows - 1)][static_cast<size_t>(cols - 1)];
}

bool ReferenceEngine::Covered(int row, int col) const { return GridAt(row, col) != 0; }

int32_t ReferenceEngine::ComputeUnitSize() { return UnitFromTable(); }

// Clears only the cells inside the area. A limit is met when its column or row is reached, so at
// 31 columns the first 30 are already cleared when the range error comes.
void ReferenceEngine::ResetFill() {
  rulesOn_ = false;
  UnitSize_ = ComputeUnitSize();
  AreaCellsFromTable();
  if (Cols_ < 0) ThrowRangeError();
  for (int c = 1; c <= Cols_; ++c) {
    if (c > kMaxAreaCells || Rows_ < 0) ThrowRangeError();
    for (int r = 1; r <= Rows_; ++r) {
      if (r > kMaxAreaCells) ThrowRangeError();
      GridAt(r, c) = 0;
    }
  }
  StartEmptyFill(static_cast<int32_t>(table_.AreaHeight()), static_cast<int32_t>(table_.AreaWidth()));
  // Excluded cells are covered from the start, and the fill begins at the first free
  // cell. Without an exclusion the start cell stays top-left and the free-cell
  // position as the last scan left it.
  if (AnyExcluded(excluded_)) {
    // Bit c - 1 of a row's mask stands for column c: a mask of 5 covers columns 1 and 3. The cells
    // get the same mark as tiled ones, so the fit tests and CoveredCells need no special case.
    for (int r = 1; r <= Rows_; ++r)
      for (int c = 1; c <= Cols_; ++c)
        if ((excluded_[static_cast<size_t>(r - 1)] >> (c - 1)) & 1u) GridAt(r, c) = 1;
    ScanFreeCell();
  }
}

void ReferenceEngine::LoadSupply() {
  ClearSupply();
  // BuildFitTable only sets entries to 1 and counts on finding the others at 0.
  for (auto& row : FitTable_) row.fill(0);
  UnitSize_ = ComputeUnitSize();
  LoadTileRows();
}

bool ReferenceEngine::TileFits(int32_t c, int32_t r) const {
  for (int row = StartRow_ + 1; row <= StartRow_ + r; ++row) {
    for (int col = StartCol_ + 1; col <= StartCol_ + c; ++col) {
      // Tested before GridAt, so that a block reaching past column or row 30 is a plain misfit and
      // not a range error.
      if (col > Cols_ || row > Rows_) return false;
      if (GridAt(row, col) != 0) return false;
    }
  }
  // A block that would break a laying rule does not fit.
  return !(rulesOn_ && tracker_.Breaks(StartCol_, StartRow_, c, r));
}

// Does not test the fit itself: the caller must have had true from TileFits for the same c and r.
void ReferenceEngine::PlaceTile(const TTileType& tile, int32_t c, int32_t r) {
  for (int row = StartRow_ + 1; row <= StartRow_ + r; ++row)
    for (int col = StartCol_ + 1; col <= StartCol_ + c; ++col) GridAt(row, col) = 1;
  if (rulesOn_) tracker_.Place(StartCol_, StartRow_, c, r);
  TPlacedTile p;
  p.Col = StartCol_;
  p.Row = StartRow_;
  p.W = c;
  p.H = r;
  p.Id = tile.Id.substr(0, kIdLength);
  p.Color = tile.Color;
  Pattern_.Placements.push_back(std::move(p));
  CountPlacement(c, r);
  // Comes last because it moves the start cell, which the grid marks, the tracker and the recorded
  // placement all use.
  ScanFreeCell();
}

void ReferenceEngine::ScanFreeCell() {
  // From the top-left corner, stopping at the first free cell or at the area's last
  // cell.
  int row = 1;
  int col = 1;
  // The last cell ends the scan even when it is covered, so that position alone does not tell a
  // full area from one with a single cell left; RunSearch counts the cells to find out.
  while (GridAt(row, col) != 0 && !(row == Rows_ && col == Cols_)) {
    if (++col > Cols_) {
      col = 1;
      ++row;
    }
  }
  SetStartCell(col - 1, row - 1);
}

bool ReferenceEngine::TryPlaceTile(const TTileType& tile, RandomSource& rng) {
  int32_t c = tile.Width;
  int32_t r = tile.Height;
  if (rng.Random(2) != 0) std::swap(c, r);
  if (TileFits(c, r)) {
    PlaceTile(tile, c, r);
    return true;
  }
  // The other way round, skipped for a square tile, which would only repeat the same test.
  if (tile.Height != tile.Width && TileFits(r, c)) {
    PlaceTile(tile, r, c);
    return true;
  }
  return false;
}

void ReferenceEngine::BuildFitTable() {
  int widthLimit = kMaxSide;
  for (int i = 1; i <= kMaxSide; ++i) {
    const int row = StartRow_ + i;
    if (row > Rows_) break;
    if (GridAt(row, StartCol_ + 1) != 0) break;
    int run = 0;
    for (int col = StartCol_ + 1; col <= Cols_ && GridAt(row, col) == 0; ++col) ++run;
    // A block i rows high can be no wider than the shortest free run so far: runs of 5, 3 and 4
    // allow widths up to 5, 3 and 3.
    widthLimit = std::min(widthLimit, run);
    for (int k = 1; k <= widthLimit; ++k)
      if (!(rulesOn_ && tracker_.Breaks(StartCol_, StartRow_, k, i))) FitAt(i, k) = 1;
  }
}

int ReferenceEngine::CollectCandidates(std::array<Candidate, kMaxCandidates>& list) {
  int n = 0;
  for (int c = 1; c <= kMaxSide; ++c) {
    for (int r = 1; r <= kMaxSide; ++r) {
      if (FitAt(r, c) > 0 && SupplyAt(r, c) > 0) list[static_cast<size_t>(n++)] = Candidate{c, r};
      // Cleared as it is read, ready for the next BuildFitTable. The order of the two loops
      // decides which size a random index picks, so changing it changes the pattern a seed gives.
      FitAt(r, c) = 0;
    }
  }
  return n;
}

int32_t ReferenceEngine::CoveredCells() const {
  int32_t count = 0;
  for (int r = 1; r <= Rows_; ++r)
    for (int c = 1; c <= Cols_; ++c) count += GridAt(r, c) != 0 ? 1 : 0;
  return count;
}

SearchOutcome ReferenceEngine::RunSearch(SearchHost& host, int32_t maxRunSecs) {
  RandomSource& rng = host.Rng();
  stats_ = SearchStats{};
  LoadSupply();
  ResetFill();
  bool done = false;
  const double start = host.Now();
  host.ClearStopRequest();
  bool endFlag = false;
  SearchOutcome outcome = SearchOutcome::Stopped;
  stats_.fills = 1;
  host.SearchStarted();

  auto deadEnd = [&] {
    // Events run before the reset, so the new fill reads the table as they leave it.
    host.ProcessMessages();
    if (host.WithinLimit(start, maxRunSecs)) {
      ResetFill();
      endFlag = false;
      LoadSupply();
      ++stats_.fills;
    } else {
      host.ShowMessage(kGaveUpMessage);
      done = true;
      outcome = SearchOutcome::GaveUp;
    }
  };

  std::array<Candidate, kMaxCandidates> candidates{};
  struct Match {
    int type;
    int64_t total;
  };
  std::array<Match, kMaxTileTypes> matches{};
  int chosen = 0;
  do {
    bool placed = false;
    for (;;) {
      BuildFitTable();
      const int n = CollectCandidates(candidates);
      if (n == 0) break;
      const Candidate drawn = candidates[rng.Random(static_cast<uint64_t>(n))];
      int m = 0;
      int64_t total = 0;
      for (int t = 1; t <= TileCount_; ++t) {
        const TTileType& tile = Tiles_[t];
        if ((tile.Height == drawn.c && tile.Width == drawn.r) || (tile.Height == drawn.r && tile.Width == drawn.c)) {
          total += tile.Count;
          // Running totals weight the draw by stock: counts of 3 and 5 give totals 3 and 8, so a v
          // of 1 to 3 takes the first type and 4 to 8 the second.
          matches[static_cast<size_t>(m++)] = Match{t, total};
        }
      }
      if (m > 0 && total >= 1) {
        const int64_t v = static_cast<int64_t>(rng.Random(static_cast<uint64_t>(total))) + 1;
        for (int i = 0; i < m; ++i) {
          if (matches[static_cast<size_t>(i)].total >= v) {
            chosen = matches[static_cast<size_t>(i)].type;
            break;
          }
        }
        const TTileType tile = Tiles_[chosen];
        placed = TryPlaceTile(tile, rng);
        if (!placed) host.ShowMessage(kTileDidNotFitMessage);
      }
      if (placed || host.StopRequested()) break;
    }

    // Nothing could be placed and the free cell lies before the last one. At the last cell the
    // decision is left to the count below.
    if (!placed && (FreeCol_ < Cols_ || FreeRow_ < Rows_)) deadEnd();

    if (placed) TakeFromStock(chosen);

    // The flag was set in an earlier pass, so a last cell still free has had its own attempt at a
    // tile before the cells are counted.
    if (endFlag) {
      // In 64 bits: a failed set-up run from inside the search can leave any area size.
      if (static_cast<int64_t>(CoveredCells()) == static_cast<int64_t>(Cols_) * Rows_) {
        done = true;
        outcome = SearchOutcome::Covered;
      } else {
        host.Repaint();
        deadEnd();
      }
    }

    if (FreeCol_ >= Cols_ && FreeRow_ >= Rows_) endFlag = true;
  } while (!done && !host.StopRequested());

  // The pattern carries the area its fill was made in (ResetFill). That is the area
  // of this moment, unless it was typed while the last dead end let events through
  // and the search then gave up: the fill kept was made in the area before.
  return outcome;
}

std::unique_ptr<FillEngine> ReferenceEngine::NewOfSameKind(TileTable& table) const {
  return std::make_unique<ReferenceEngine>(table);
}

void ReferenceEngine::AdoptFill(FillEngine& other) {
  // The cast throws std::bad_cast for another kind of engine; RunSearchOnThreads passes engines
  // made by NewOfSameKind.
  auto& from = dynamic_cast<ReferenceEngine&>(other);
  AdoptState(from);
  Grid_ = from.Grid_;
}

std::unique_ptr<FillEngine> MakeReferenceEngine(TileTable& table) { return std::make_unique<ReferenceEngine>(table); }

}  // namespace tiling
