// SPDX-License-Identifier: MIT
#include "engine/reference_engine.h"

#include "engine/errors.h"
#include "engine/plain_steps.h"

namespace tiling {

namespace {
// Keeps an area's occupancy in a grid and leaves the search steps themselves to the Plain*
// functions, which reach that grid through a small adapter. A restart frees the area's cells first
// and covers the excluded ones after that. A pass takes a tile from the stock only once it has
// been placed. Grid rows and columns count from 1, and both are range-checked at every access.
void CheckCell(int row, int col) {
  if (row < 1 || row > kMaxAreaCells || col < 1 || col > kMaxAreaCells) ThrowRangeError();
}
}  // namespace

int32_t ReferenceEngine::Grid::Cell(int row, int col) const {
  CheckCell(row, col);
  const size_t at = static_cast<size_t>(row - 1) * kMaxAreaCells + static_cast<size_t>(col - 1);
  // A row past the stored ones was never written, so it reads as free without growing the grid.
  return at < cells_.size() ? cells_[at] : 0;
}

void ReferenceEngine::Grid::Set(int row, int col, int32_t value) {
  CheckCell(row, col);
  const size_t at = static_cast<size_t>(row - 1) * kMaxAreaCells + static_cast<size_t>(col - 1);
  // Storage grows by whole rows: Set(3, 2, 1) on an empty grid needs index 2 * kMaxAreaCells + 1
  // and makes room for 3 * kMaxAreaCells cells.
  if (at >= cells_.size()) cells_.resize(static_cast<size_t>(row) * kMaxAreaCells, 0);
  // A freed cell may lie before the remembered scan position, where a scan resumed from there
  // would miss it. Covering a cell cannot do that, so the position then stays.
  if (value == 0 && cells_[at] != 0) scan_ = Scan{};
  cells_[at] = value;
}

namespace {

// The grid as the plain steps read it (Grid const) and write it: covered when not 0.
template <class G>
class Cells {
 public:
  explicit Cells(G& grid) : grid_(grid) {}
  bool Covered(int row, int col) const { return grid_.Cell(row, col) != 0; }
  void Cover(int row, int col) { grid_.Set(row, col, 1); }
  void CoveredBefore(int32_t rows, int32_t cols, int& row, int& col) const {
    grid_.CoveredBefore(rows, cols, row, col);
  }
  void NoteCoveredBefore(int32_t rows, int32_t cols, int row, int col) const {
    grid_.NoteCoveredBefore(rows, cols, row, col);
  }

 private:
  G& grid_;
};

// G is deduced as const Grid inside a const method, so Cover can be used only from a non-const
// one.
template <class G>
Cells<G> CellsOf(G& grid) {
  return Cells<G>(grid);
}

}  // namespace

ReferenceEngine::ReferenceEngine(TileTable& table) : FillEngine(table) {}

bool ReferenceEngine::Covered(int row, int col) const { return Grid_.Cell(row, col) != 0; }

int32_t ReferenceEngine::ComputeUnitSize() { return UnitFromTable(); }

void ReferenceEngine::ResetFill() {
  rulesOn_ = false;
  UnitSize_ = ComputeUnitSize();
  AreaCellsFromTable();
  if (Cols_ < 0) ThrowRangeError();
  for (int c = 1; c <= Cols_; ++c) {
    // The limits are tested as the loops run, so an oversized area throws after cells within the
    // limit were freed.
    if (c > kMaxAreaCells || Rows_ < 0) ThrowRangeError();
    for (int r = 1; r <= Rows_; ++r) {
      if (r > kMaxAreaCells) ThrowRangeError();
      Grid_.Set(r, c, 0);
    }
  }
  StartEmptyFill(static_cast<int32_t>(table_.AreaHeight()), static_cast<int32_t>(table_.AreaWidth()));
  // Excluded cells are covered from the start, and the fill begins at the first free
  // cell. Without an exclusion the start cell stays top-left and the free-cell
  // position as the last scan left it.
  if (excluded_.Any()) {
    for (int r = 1; r <= Rows_; ++r)
      for (int c = 1; c <= Cols_; ++c)
        if (excluded_.Test(c - 1, r - 1)) Grid_.Set(r, c, 1);
    PlainScanFreeCell(CellsOf(Grid_));
  }
}

void ReferenceEngine::LoadSupply() {
  ClearSupply();
  if (FitTable_.Dirty()) FitTable_.Clear();
  UnitSize_ = ComputeUnitSize();
  LoadTileRows();
}

bool ReferenceEngine::TileFits(int32_t c, int32_t r) const { return PlainFits(CellsOf(Grid_), c, r); }

void ReferenceEngine::PlaceTile(const TTileType& tile, int32_t c, int32_t r) {
  auto cells = CellsOf(Grid_);
  PlainPlace(cells, tile, c, r);
}

bool ReferenceEngine::TryPlaceTile(const TTileType& tile, RandomSource& rng) {
  auto cells = CellsOf(Grid_);
  return PlainTryPlace(cells, tile, rng);
}

int32_t ReferenceEngine::CoveredCells() const {
  int32_t count = 0;
  for (int r = 1; r <= Rows_; ++r)
    for (int c = 1; c <= Cols_; ++c) count += Covered(r, c) ? 1 : 0;
  return count;
}

FillEngine::PassEnd ReferenceEngine::Pass(const FillRun& run, bool /*lastCellReached*/) {
  auto cells = CellsOf(Grid_);
  int chosen = 0;
  const PassEnd end = PlainPass(cells, FitTable_, run, chosen);
  if (end == PassEnd::Placed) TakeFromStock(chosen);
  return end;
}

std::unique_ptr<FillEngine> ReferenceEngine::NewOfSameKind(TileTable& table) const {
  return std::make_unique<ReferenceEngine>(table);
}

bool ReferenceEngine::SameKindAs(const FillEngine& other) const {
  return dynamic_cast<const ReferenceEngine*>(&other) != nullptr;
}

void ReferenceEngine::AdoptFill(FillEngine& other) {
  // Another kind of engine throws std::bad_cast here, before any state is taken over.
  auto& from = dynamic_cast<ReferenceEngine&>(other);
  AdoptState(from);
  // The copy includes the remembered scan position, which stays true for the copied cells.
  Grid_ = from.Grid_;
}

std::unique_ptr<FillEngine> MakeReferenceEngine(TileTable& table) { return std::make_unique<ReferenceEngine>(table); }

}  // namespace tiling
