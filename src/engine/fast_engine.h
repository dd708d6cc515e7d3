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
//   free cell lies at or after the old one. Only Fill's fit mask rests on this: an
//   area with excluded cells, covered from the start, has them where that run need
//   not reach, so there the fit mask reads each row the block would cover, as the
//   plain fit table does, down from the start cell (the next free cell still lies at
//   or after the old one: every cell before the start cell is covered).
// - The block sizes of the loaded tile types (at most 32) are listed once per load,
//   in the order the candidates are collected (by columns, then rows), each with its
//   tile types; the candidate list is a bit mask over that list: in stock, not too
//   wide, not too high.
// - Fill, the inner loop, keeps the generator, the start cell, the current grid row,
//   the counts and the stock by size in locals and records placements packed (see
//   FillState), for as many passes as it may run without the host: with a host that
//   hands out its stop flag, a whole fill up to its dead end or its last cell. It is
//   built twice, for the baseline x86-64 and for x86-64-v3 (hardware popcount, bit
//   deposit), and each engine runs the best build its processor supports.
// - What the tile table converts to (unit, area in cells, tile types and supply) is
//   kept and reused while the table's revision stays the same. The conversions'
//   only writes (the up-down steps and the area texts in normal form) leave the
//   table as it was when they are repeated at an unchanged revision, so they are
//   skipped then too. This rests on the table's contract: nothing but the unit
//   computation sets the steps, and every change of a cell, the row count or an area
//   text changes the revision.
//
// Whenever a failed set-up or a command run from inside the search may have left
// the grid or the supply in a state no fill produces, the search places its tiles by
// the plain steps (engine/plain_steps.h), the reference engine's own, on its grid,
// until the next complete set-up.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "engine/fill_engine.h"

namespace tiling {

class FastEngine final : public FillEngine {
 public:
  // Which build of the inner loop runs: the best one this processor supports, or the
  // baseline one whatever the processor (so that it can be tested anywhere).
  enum class Build { Best, Baseline };
  explicit FastEngine(TileTable& table, Build build = Build::Best);

  int32_t ComputeUnitSize() override;
  void ResetFill() override;
  void LoadSupply() override;
  bool Covered(int row, int col) const override;

  // Whether the inner loop is the x86-64-v3 build.
  bool RunsV3() const { return v3_; }

 protected:
  PassEnd Pass(const FillRun& run, bool lastCellReached) override;
  int32_t CoveredCells() const override;
  std::unique_ptr<FillEngine> NewOfSameKind(TileTable& table) const override;
  bool SameKindAs(const FillEngine& other) const override;
  void AdoptFill(FillEngine& other) override;

 private:
  static constexpr int kMaxSizes = 2 * kMaxTileTypes;

  // A block as it is laid, upright or turned: what the inner loop writes once the
  // orientation is drawn, off the path to the next placement.
  struct Laid {
    // Rows 1..4 below the start row: all ones where the block reaches them.
    std::array<uint32_t, 4> below{};
    uint32_t record = 0;  // the packed record without its corner (FillState::Pack)
  };
  // One block size (c columns, r rows) of the loaded tile types, as the inner loop
  // reads it: one load gives the block both ways round.
  struct alignas(64) SizeEntry {
    uint32_t bits = 0;  // the block's columns in a grid row, from column 1
    // Per orientation draw: what turns bits into the turned block's (r columns) when
    // the draw tries the turned size first, else 0 (for the types tried at `first`).
    std::array<uint32_t, 2> turnFlip{};
    uint8_t c = 0;
    uint8_t r = 0;
    uint8_t turned = 0;  // the size r x c in the list (this one for a square)
    uint8_t shape = 0;   // its stock (shared with the turned size: the supply is symmetric)
    // The tile types of this size when there are at most two and they are tried this
    // size first at the same orientation draw `first` (always so for one type, or for
    // a square); the second is the first again for one type. Otherwise `general`.
    uint8_t type0 = 0;
    uint8_t type1 = 0;
    uint8_t first = 0;
    bool general = false;
    uint8_t turnedShift = 0;     // 31 - turned: moves the turned size's candidate bit to the top
    std::array<Laid, 2> laid{};  // upright, turned; the record names type0
  };
  static_assert(sizeof(SizeEntry) == 64);
  // The tile types of a size, either way round, in table order.
  struct SizeTypes {
    int32_t count = 0;
    std::array<int32_t, kMaxTileTypes> types{};
    // The orientation draw that tries the type as this size first: 0 upright.
    std::array<uint8_t, kMaxTileTypes> first{};
  };

  void LoadSupplyFromTable();
  void ResetFillFromTable();
  void ClearArea(int32_t cols, int32_t rows);
  // After a complete reset: the excluded cells covered, the start cell moved to the
  // first free cell (the area's last cell when none is free).
  void CoverExcluded();
  void BuildSizeList();

  // The inner loop: placement passes at the start cell while the grid and the supply
  // are a fill's, as many as `passes` allows (see Passes). It returns:
  //  - NoCandidate at the start of a pass that finds no candidate, nothing drawn or
  //    changed in it (with quiet dead ends only at its first pass);
  //  - PassesDone after a pass that placed a tile (taken from the stock, the
  //    free-cell position updated) or went through a dead end to a restart, when the
  //    next one needs the host: one pass only, or the stop flag set;
  //  - LastCell after a pass whose tile reached the area's last cell;
  //  - TimeUp or TableChanged after a dead end's calls to the host, when the search
  //    is to give up or the table changed so that the caller restarts.
  // kRules: the laying rules are on; kExcluded: the area has excluded cells (for
  // either, no dead end is gone through: the caller's restart makes the new fill).
  // kShared: some size may have two or more types; without it every size has one.
  enum class FillExit { NoCandidate, PassesDone, LastCell, TimeUp, TableChanged };
  struct Passes {
    const std::atomic<bool>* stop = nullptr;  // null: one pass
    SearchHost* quietHost = nullptr;          // not null: through dead ends too
    double start = 0;                         // the search's start and limit, for them
    int32_t maxRunSecs = 0;
  };
  template <class Bits, class Gen, bool kRules, bool kExcluded, bool kShared>
  FillExit Fill(Gen& gen, const Passes& passes);
  template <class Gen, bool kRules, bool kExcluded, bool kShared>
  FillExit FillBaseline(Gen& gen, const Passes& passes);
  template <class Gen, bool kRules, bool kExcluded, bool kShared>
  FillExit FillV3(Gen& gen, const Passes& passes);
  template <class Gen>
  FillExit FillBest(Gen& gen, const Passes& passes);

  // The candidates of `mask` whose block keeps the laying rules at the start cell.
  uint32_t KeepingRules(uint32_t mask, int32_t sc, int32_t sr) const;

  // Takes a placed tile from the stock, keeping the size list's stock when the supply is a load's.
  void TakePlaced(int chosen);

  bool v3_ = false;
  // Row r-1, bit c-1: cell (r, c) covered. The rows after the 30th are always empty:
  // the inner loop may write an empty mask up to a block's height below the area.
  std::array<uint32_t, kMaxAreaCells + kMaxSide> grid_{};

  // Set by a complete ResetFill (the grid is a fill's) and a complete LoadSupply
  // (the size list matches the tile types and the supply); cleared when one fails.
  bool gridRegular_ = false;
  bool supplyRegular_ = false;
  // The last complete ResetFill covered excluded cells.
  bool excludedOn_ = false;

  // The size list of the loaded tile types and what the supply gives them.
  std::array<SizeEntry, kMaxSizes> sizes_{};
  std::array<SizeTypes, kMaxSizes> sizeTypes_{};
  int32_t sizeCount_ = 0;
  int32_t maxRows_ = 0;                                     // the highest block
  bool sharedSizes_ = false;                                // some size has two or more types
  std::array<uint32_t, kMaxTileTypes> shapeBits_{};         // per shape: its sizes
  uint32_t inStock_ = 0;                                    // bit k: Supply[r][c] > 0 for sizes_[k]
  std::array<uint32_t, kMaxAreaCells + 1> narrowEnough_{};  // [w]: sizes with c <= w
  std::array<uint32_t, kMaxAreaCells + 1> lowEnough_{};     // [h]: sizes with r <= h
  std::array<uint32_t, kMaxSide + 1> highExactly_{};        // [h]: sizes with r == h
  std::array<int32_t, kMaxTileTypes + 1> upright_{};        // per type: size (c = Width, r = Height)
  std::array<int32_t, kMaxTileTypes + 1> turned_{};         // per type: size (c = Height, r = Width)
  std::array<TTileType*, kMaxTileTypes + 1> type_{};        // &Tiles_[t]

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
  std::array<int64_t, kMaxSizes> cachedSupply_{};     // Supply[r][c] of sizes_[k] when loaded
  std::array<int64_t, kMaxTileTypes> cachedStock_{};  // the same by shape
  uint32_t cachedInStock_ = 0;
};

}  // namespace tiling
