// The fast fill state and search. It makes the same calls to the random generator
// and the host, in the same order, and ends in the same state as ReferenceEngine;
// only the bookkeeping differs:
//
// - The grid is one 32-bit mask per row (bit c-1 for column c), so every cell of
//   the 30 x 30 grid, the cells outside the area included, holds what the plain
//   grid would hold.
// - Each tile goes to the first free cell in row-major order, so the covered cells
//   of every column form one run from the top. A block of c columns and r rows then
//   fits at the start cell exactly when c is at most the free run of the start row
//   and r at most the rows left below; no other row needs to be read, and the next
//   free cell lies at or after the old one.
// - The block sizes of the loaded tile types (at most 32) are listed once per load,
//   in the order the candidates are collected (by columns, then rows); the candidate
//   list is a bit mask over that list: in stock, not too wide, not too high.
// - What the tile table converts to (unit, area in cells, tile types and supply) is
//   kept and reused while the table's revision stays the same. The conversions'
//   only writes (the up-down steps and the area texts in normal form) leave the
//   table as it was when they are repeated at an unchanged revision, so they are
//   skipped then too. This rests on the table's contract: nothing but the unit
//   computation sets the steps, and every change of a cell, the row count or an area
//   text changes the revision.
//
// Whenever a failed set-up or a command run from inside the search may have left
// the grid or the supply in a state no fill produces, the search falls back to a
// cell-by-cell attempt that follows the plain rules literally, until the next
// complete set-up.
#pragma once

#include <array>
#include <cstdint>

#include "engine/fill_engine.h"

namespace tiling {

class FastEngine final : public FillEngine {
 public:
  explicit FastEngine(TileTable& table);

  int32_t ComputeUnitSize() override;
  void ResetFill() override;
  void LoadSupply() override;
  SearchOutcome RunSearch(SearchHost& host, int32_t maxRunSecs) override;

  bool Covered(int row, int col) const override;

 private:
  static constexpr int kMaxSizes = 2 * kMaxTileTypes;

  // One block size (c columns, r rows) of the loaded tile types.
  struct SizeEntry {
    int32_t c = 0;
    int32_t r = 0;
    int32_t matchCount = 0;                        // tile types of this size, either way round
    std::array<int32_t, kMaxTileTypes> matches{};  // their numbers, in table order
  };

  void LoadSupplyFromTable();
  void ResetFillFromTable();
  void ClearArea(int32_t cols, int32_t rows);
  void BuildSizeList();

  // One placement attempt at the start cell; the chosen type is returned through
  // `chosen`, as the plain search keeps it across attempts.
  enum class Attempt { NoCandidate, Placed, Failed };
  // kRules: the laying rules are on, and a block that breaks one does not fit.
  template <bool kRules>
  Attempt AttemptFast(SearchHost& host, RandomSource& rng, int& chosen);
  // The candidates of `mask` whose block keeps the laying rules at the start cell.
  uint32_t KeepingRules(uint32_t mask) const;
  bool BreaksRules(int32_t c, int32_t r) const;
  Attempt AttemptPlain(SearchHost& host, RandomSource& rng, int& chosen);
  bool TileFitsPlain(int32_t c, int32_t r) const;
  void PlaceTile(int chosen, int32_t c, int32_t r, bool regular);
  void TakePlaced(int chosen);
  int32_t CoveredCells() const;

  std::array<uint32_t, kMaxAreaCells> grid_{};  // row r-1, bit c-1: cell (r, c) covered

  // Set by a complete ResetFill (the grid is a fill's) and a complete LoadSupply
  // (the size list matches the tile types and the supply); cleared when one fails.
  bool gridRegular_ = false;
  bool supplyRegular_ = false;

  // The size list of the loaded tile types and what the supply gives them.
  std::array<SizeEntry, kMaxSizes> sizes_{};
  int32_t sizeCount_ = 0;
  uint32_t inStock_ = 0;                                // bit k: Supply[r][c] > 0 for sizes_[k]
  std::array<uint32_t, kMaxSide + 1> narrowEnough_{};   // [w]: sizes with c <= w
  std::array<uint32_t, kMaxSide + 1> lowEnough_{};      // [h]: sizes with r <= h
  std::array<int32_t, kMaxTileTypes + 1> upright_{};    // per type: size (c = Width, r = Height)
  std::array<int32_t, kMaxTileTypes + 1> turned_{};     // per type: size (c = Height, r = Width)
  std::array<TPlacedTile, kMaxTileTypes + 1> stamp_{};  // per type: Id and Color of its placements
  std::array<TTileType*, kMaxTileTypes + 1> type_{};    // &Tiles_[t]

  // What the table converted to, and at which revision.
  bool unitCached_ = false;
  uint64_t unitRevision_ = 0;
  int32_t cachedUnit_ = 0;
  bool areaCached_ = false;
  uint64_t areaRevision_ = 0;
  int32_t cachedAreaUnit_ = 0;
  int32_t cachedCols_ = 0;
  int32_t cachedRows_ = 0;
  int32_t cachedAreaH_ = 0;  // the area values the cached size was read from
  int32_t cachedAreaW_ = 0;
  bool tilesCached_ = false;
  uint64_t tilesRevision_ = 0;
  int32_t cachedTilesUnit_ = 0;
  std::array<int32_t, kMaxTileTypes + 1> cachedCount_{};
  std::array<int64_t, kMaxSizes> cachedSupply_{};  // Supply[r][c] of sizes_[k] when loaded
  uint32_t cachedInStock_ = 0;
};

}  // namespace tiling
