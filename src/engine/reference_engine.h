// The plain fill state and search: a 30 x 30 occupancy grid scanned cell by cell,
// the 20 x 20 fit and supply tables scanned in full at every attempt, the free-cell
// scan from the top-left corner after every placement (engine/plain_steps.h), and
// the tile table read afresh at every restart. It is the yardstick that FastEngine is
// tested against.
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

  bool Covered(int row, int col) const override;

  // The individual steps, public for tests.
  bool TileFits(int32_t c, int32_t r) const;
  void PlaceTile(const TTileType& tile, int32_t c, int32_t r);
  bool TryPlaceTile(const TTileType& tile, RandomSource& rng);

 protected:
  PassEnd Pass(const FillRun& run, bool lastCellReached) override;
  int32_t CoveredCells() const override;
  std::unique_ptr<FillEngine> NewOfSameKind(TileTable& table) const override;
  bool SameKindAs(const FillEngine& other) const override;
  void AdoptFill(FillEngine& other) override;

 private:
  std::array<std::array<int32_t, kMaxAreaCells>, kMaxAreaCells> Grid_{};
  FitTable FitTable_{};
};

}  // namespace tiling
