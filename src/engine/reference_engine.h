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

  const TSavedfig& Pattern() const override { return Pattern_; }
  void SetPattern(const TSavedfig& pattern) override { CopyPattern(Pattern_, pattern); }
  int32_t UnitSize() const override { return UnitSize_; }
  void SetUnitSize(int32_t unit) override { UnitSize_ = unit; }
  int32_t Cols() const override { return Cols_; }
  int32_t Rows() const override { return Rows_; }
  bool Covered(int row, int col) const override;
  int64_t Supply(int a, int b) const override;
  const TTileArray& Tiles() const override { return Tiles_; }
  int32_t TileCount() const override { return TileCount_; }
  int32_t StartCol() const override { return StartCol_; }
  int32_t StartRow() const override { return StartRow_; }
  int32_t FreeCol() const override { return FreeCol_; }
  int32_t FreeRow() const override { return FreeRow_; }
  const SearchStats& Stats() const override { return stats_; }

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
  int64_t& SupplyAt(int a, int b);
  void BuildFitTable();
  int CollectCandidates(std::array<Candidate, kMaxCandidates>& list);
  int32_t CoveredCells() const;
  // Resets the rule tracker for the area just set up, when a rule is set.
  void ResetRules();

  TSavedfig Pattern_;
  std::array<std::array<int32_t, kMaxAreaCells>, kMaxAreaCells> Grid_{};
  // Sums of 32-bit counts, kept wide so that no sum can overflow.
  std::array<std::array<int64_t, kMaxSide>, kMaxSide> Supply_{};
  std::array<std::array<int32_t, kMaxSide>, kMaxSide> FitTable_{};
  TTileArray Tiles_;
  int32_t TileCount_ = 0;
  int32_t StartCol_ = 0;
  int32_t StartRow_ = 0;
  int32_t FreeCol_ = 0;
  int32_t FreeRow_ = 0;
  int32_t Cols_ = 0;
  int32_t Rows_ = 0;
  int32_t UnitSize_ = 0;
  int32_t coveredNow_ = 0;  // cells covered by the current fill
  SearchStats stats_;
  // The laying rules of the current fill: on after a complete ResetFill while a rule is
  // set; a ResetFill that fails turns them off until the next complete one.
  bool rulesOn_ = false;
  LayingRuleTracker tracker_;
};

}  // namespace tiling
