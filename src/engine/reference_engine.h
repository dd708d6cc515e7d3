// SPDX-License-Identifier: MIT
// The plain fill state and search: an occupancy grid of kMaxAreaCells x kMaxAreaCells
// cells scanned cell by cell, the fit and supply tables scanned in full at every
// attempt, the free-cell scan from the top-left corner after every placement
// (engine/plain_steps.h), and the tile table read afresh at every restart. It is the
// yardstick that FastEngine is tested against.
#pragma once

#include <vector>

#include "engine/fill_engine.h"

namespace tiling {

class ReferenceEngine final : public FillEngine {
 public:
  explicit ReferenceEngine(TileTable& table);

  int32_t ComputeUnitSize() override;
  void ResetFill() override;
  void LoadSupply() override;

  bool Covered(int row, int col) const override;

  // The individual steps, public for tests.
  bool TileFits(int32_t c, int32_t r) const;
  void PlaceTile(const TTileType& tile, int32_t c, int32_t r);
  bool TryPlaceTile(const TTileType& tile, RandomSource& rng);

  // The occupancy grid, [row 1..kMaxAreaCells][column 1..kMaxAreaCells]: 0 free, 1
  // covered. Every cell starts at 0; the rows are kept from the first to the last
  // one ever written, so that the rows no search reached take no memory.
  class Grid {
   public:
    // "Range check error" outside the grid.
    int32_t Cell(int row, int col) const;
    void Set(int row, int col, int32_t value);
    // Where a free-cell scan of a rows x cols area may begin: the cell a scan last
    // stopped at, while no cell was freed since (row and col unchanged otherwise).
    void CoveredBefore(int32_t rows, int32_t cols, int& row, int& col) const {
      if (scan_.rows == rows && scan_.cols == cols) {
        row = scan_.row;
        col = scan_.col;
      }
    }
    void NoteCoveredBefore(int32_t rows, int32_t cols, int row, int col) const { scan_ = {rows, cols, row, col}; }

   private:
    std::vector<int32_t> cells_;  // rows of kMaxAreaCells cells
    struct Scan {
      int32_t rows = 0;  // 0: none
      int32_t cols = 0;
      int row = 1;
      int col = 1;
    };
    mutable Scan scan_;
  };

 protected:
  PassEnd Pass(const FillRun& run, bool lastCellReached) override;
  int32_t CoveredCells() const override;
  std::unique_ptr<FillEngine> NewOfSameKind(TileTable& table) const override;
  bool SameKindAs(const FillEngine& other) const override;
  void AdoptFill(FillEngine& other) override;

 private:
  Grid Grid_;
  FitTable FitTable_;
};

}  // namespace tiling
