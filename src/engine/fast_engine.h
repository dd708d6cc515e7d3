// The fast fill state and search. It makes the same calls to the random generator
// and the host, in the same order, and ends in the same state as ReferenceEngine;
// only the bookkeeping differs:
//
// - The grid is kept in planes of 64 columns: plane p holds columns 64p+1..64p+64 of
//   every row, one 64-bit word a row (bit c-1-64p for column c). So an area up to 64
//   cells wide is one word per row (up to 63 for the inner loop below), and every cell of the whole grid, the cells
//   outside the area included, holds what the plain grid would hold. The planes past
//   the first take memory only once a cell in them is covered.
// - Each tile goes to the first free cell in row-major order, so the covered cells
//   of every column form one run from the top. A block of c columns and r rows then
//   fits at the start cell exactly when c is at most the free run of the start row
//   and r at most the rows left below; no other row needs to be read, and the next
//   free cell lies at or after the old one. Only Fill's fit mask rests on this: an
//   area with excluded cells, covered from the start, has them where that run need
//   not reach, so there the fit mask reads each row the block would cover, as the
//   plain fit table does, down from the start cell (the next free cell still lies at
//   or after the old one: every cell before the start cell is covered).
// - The block sizes of the loaded tile types are listed once per load, in the order
//   the candidates are collected (by columns, then rows), each with its tile types;
//   with at most 32 of them, the candidate list is a 32-bit mask over that list: in
//   stock, not too wide, not too high.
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
// until the next complete set-up. So it does on an area wider than 63 cells and for
// tile sets of more than 32 block sizes.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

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
  // The sizes and the width of area that the inner loop takes: the last column of a
  // word always lies outside the area, so that every free run ends in a covered bit.
  static constexpr int kNarrowSizes = 32;
  static constexpr int kNarrowCols = 63;
  // Rows of a plane: the grid's, then rows that are always empty (the inner loop
  // writes an empty mask into up to four rows below the start row).
  static constexpr int kPlaneRows = kMaxAreaCells + 8;
  static constexpr int kPlanes = (kMaxAreaCells + 63) / 64;

  // One block size (c columns, r rows) of the loaded tile types, as the inner loop
  // reads it: one load gives the block both ways round.
  struct alignas(64) SizeEntry {
    uint64_t bits = 0;  // the block's columns in a grid row, from column 1
    // Per orientation draw: what turns bits into the turned block's (r columns) when
    // the draw tries the turned size first, else 0 (for the types tried at `first`).
    std::array<uint64_t, 2> turnFlip{};
    // The packed record without its corner (FillState::Pack), upright and turned; it
    // names type0.
    std::array<uint64_t, 2> record{};
    uint16_t c = 0;
    uint16_t r = 0;
    // The tile types of this size when there are at most two and they are tried this
    // size first at the same orientation draw `first` (always so for one type, or for
    // a square); the second is the first again for one type. Otherwise `general`.
    uint16_t type0 = 0;
    uint16_t type1 = 0;
    uint8_t turned = 0;  // the size r x c in the list (this one for a square)
    uint8_t shape = 0;   // its stock (shared with the turned size: the supply is symmetric)
    uint8_t first = 0;
    bool general = false;
    uint8_t turnedShift = 0;  // 31 - turned: moves the turned size's candidate bit to the top
  };
  static_assert(sizeof(SizeEntry) == 64);
  // A block size of the loaded tile types and its entry in the supply.
  struct SizeKey {
    int32_t c = 0;
    int32_t r = 0;
    int32_t supply = 0;  // position in Supply_
  };
  // The tile types of a size, either way round, in table order: typeOrder_ from
  // `begin` on.
  struct SizeTypes {
    int32_t begin = 0;
    int32_t count = 0;
  };
  struct SizeType {
    int32_t type = 0;
    // The orientation draw that tries the type as this size first: 0 upright.
    uint8_t first = 0;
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

  class GridCells;
  // Word `row` (0-based) of plane p: 0 for a plane that takes no memory yet.
  uint64_t PlaneWord(int p, int32_t row) const {
    if (p == 0) return grid_[static_cast<size_t>(row)];
    const size_t at = static_cast<size_t>(p - 1) * kPlaneRows + static_cast<size_t>(row);
    return at < wide_.size() ? wide_[at] : 0;
  }
  uint64_t& PlaneWordToWrite(int p, int32_t row);

  bool v3_ = false;
  // Plane 0: row r-1, bit c-1: cell (r, c) covered, for columns 1..64. The rows after
  // the grid's are always empty.
  std::array<uint64_t, kPlaneRows> grid_{};
  // Planes 1 to kPlanes-1, kPlaneRows words each, from the first one on as far as
  // any was written; none while no cell past column 64 was covered.
  std::vector<uint64_t> wide_;
  // The plain steps' fit table.
  FitTable plainFit_;

  // Set by a complete ResetFill (the grid is a fill's) and a complete LoadSupply
  // (the size list matches the tile types and the supply); cleared when one fails.
  bool gridRegular_ = false;
  bool supplyRegular_ = false;
  // The last complete ResetFill covered excluded cells.
  bool excludedOn_ = false;

  // The size list of the loaded tile types and what the supply gives them; the
  // inner loop's tables when there are at most kNarrowSizes sizes (narrowSizes_).
  std::vector<SizeKey> sizeKeys_;
  std::vector<SizeTypes> sizeTypes_;
  std::vector<SizeType> typeOrder_;
  int32_t sizeCount_ = 0;
  bool narrowSizes_ = false;
  std::array<SizeEntry, kNarrowSizes> sizes_{};
  int32_t maxRows_ = 0;                                   // the highest block
  bool sharedSizes_ = false;                              // some size has two or more types
  std::array<uint32_t, kNarrowSizes> shapeBits_{};        // per shape: its sizes
  uint32_t inStock_ = 0;                                  // bit k: Supply[r][c] > 0 for sizes_[k]
  std::array<uint32_t, kNarrowCols + 1> narrowEnough_{};  // [w]: sizes with c <= w
  std::array<uint32_t, kMaxAreaCells + 1> lowEnough_{};   // [h]: sizes with r <= h
  std::array<uint32_t, kMaxSide + 1> highExactly_{};      // [h]: sizes with r == h
  std::array<int32_t, kMaxTileTypes + 1> upright_{};      // per type: size (c = Width, r = Height)
  std::array<int32_t, kMaxTileTypes + 1> turned_{};       // per type: size (c = Height, r = Width)
  std::array<TTileType*, kMaxTileTypes + 1> type_{};      // &Tiles_[t]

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
  std::vector<int64_t> cachedSupply_;                // Supply[r][c] of sizeKeys_[k] when loaded
  std::array<int64_t, kNarrowSizes> cachedStock_{};  // the same by shape, for the inner loop
  uint32_t cachedInStock_ = 0;
};

}  // namespace tiling
