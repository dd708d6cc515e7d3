// The plain fill state and search: a 30 x 30 occupancy grid scanned cell by cell,
// the 20 x 20 fit and supply tables scanned in full at every attempt, the free-cell
// scan from the top-left corner after every placement, and the tile table read
// afresh at every restart. It is the yardstick that FastEngine is tested against.
#pragma once

#include <array>

#include "engine/fill_engine.h"

namespace tiling {

class ReferenceEngine final : public FillEngine {
 public:
  explicit ReferenceEngine(TileTable& table);

  int32_t ComputeUnitSize() override;
  void ResetFill() override;
  void LoadSupply() override;
  SearchOutcome RunSearch(SearchHost& host, int32_t maxRunSecs) override;

  bool Covered(int row, int col) const override;

 protected:
  std::unique_ptr<FillEngine> NewOfSameKind(TileTable& table) const override;
  void AdoptFill(FillEngine& other) override;

 public:
  // The individual steps, public for tests.
  bool TileFits(int32_t c, int32_t r) const;
  void PlaceTile(const TTileType& tile, int32_t c, int32_t r);
  bool TryPlaceTile(const TTileType& tile, RandomSource& rng);

 private:
  struct Candidate {
    int32_t c;
    int32_t r;
  };
  static constexpr int kMaxCandidates = kMaxSide * kMaxSide;

  int32_t& GridAt(int row, int col);
  int32_t GridAt(int row, int col) const;
  int32_t& FitAt(int rows, int cols);
  // The free-cell scan: the start cell and the free-cell position become the first
  // free cell in row-major order, or the area's last cell.
  void ScanFreeCell();
  void BuildFitTable();
  int CollectCandidates(std::array<Candidate, kMaxCandidates>& list);
  int32_t CoveredCells() const;

  std::array<std::array<int32_t, kMaxAreaCells>, kMaxAreaCells> Grid_{};
  std::array<std::array<int32_t, kMaxSide>, kMaxSide> FitTable_{};
};

}  // namespace tiling
