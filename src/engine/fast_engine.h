// SPDX-License-Identifier: MIT
// The fast fill state and search. It makes the same calls to the random generator
// and the host, in the same order, and ends in the same state as ReferenceEngine;
// only the bookkeeping differs:
//
// - The grid is one bit per cell: while the area is at most 31 cells wide, columns
//   1..32 of every row are one 32-bit word (bit c-1 for column c), so that the
//   inner loop's area has a covered bit past its last column; otherwise, and for the
//   columns past the 32nd, the grid is kept in planes of 64 columns: plane p holds
//   columns 64p+1..64p+64 of every row, one 64-bit word a row. So a row of an area up
//   to 64 cells wide is one machine word, and every cell of the whole grid, the cells
//   outside the area included, holds what the plain grid would hold. The planes past
//   the first take memory only once a cell in them is covered.
// - Each tile goes to the first free cell in row-major order, so the covered cells
//   of every column form one run from the top. A block of c columns and r rows then
//   fits at the start cell exactly when c is at most the free run of the start row
//   and r at most the rows left below; no other row needs to be read, and the next
//   free cell lies at or after the old one. Only the fit masks rest on this: an area
//   with excluded cells, covered from the start, has them where that run need not
//   reach, so there the fit mask reads each row the block would cover, as the plain
//   fit table does, down from the start cell (the next free cell still lies at or
//   after the old one: every cell before the start cell is covered).
// - The block sizes of the loaded tile types are listed once per load, in the order
//   the candidates are collected (by columns, then rows), each with its tile types;
//   the candidate list is a bit mask over that list: in stock, not too wide, not too
//   high.
// - Fill, the inner loop, keeps the generator, the start cell, the current grid row,
//   the counts and the stock by size in locals and records placements packed (see
//   FillState), for as many passes as it may run without the host: with a host that
//   hands out its stop flag, a whole fill up to its dead end or its last cell. It
//   takes an area of up to 31 cells across, 32 block sizes and 32 tile types (a
//   32-bit candidate mask), and it is built twice, for the baseline x86-64 and for
//   x86-64-v3 (hardware popcount, bit deposit); each engine runs the best build its
//   processor supports. FillWide takes every other fill, of any width, number of
//   sizes and types, a pass at a time up to its dead end or last cell.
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
  // What the inner loop takes: its candidate mask has a bit for each size, its counts
  // an entry for each type, and its rows a covered bit past the area's last column.
  static constexpr int kNarrowSizes = 32;
  static constexpr int kNarrowTypes = 32;
  static constexpr int kNarrowCols = 31;
  // Rows of the grid's words: the grid's, then rows that are always empty (the inner
  // loop writes an empty mask into up to four rows below the start row).
  static constexpr int kGridRows = kMaxAreaCells + 8;
  static constexpr int kPlanes = (kMaxAreaCells + 63) / 64;
  // Sizes FillWide takes: twice the tile types, in words of its size masks.
  static constexpr int kSizeWords = (2 * kMaxTileTypes + 63) / 64;

  // A block as it is laid, upright or turned: what the inner loop writes once the
  // orientation is drawn, off the path to the next placement.
  struct Laid {
    // Rows 1..4 below the start row: all ones where the block reaches them.
    std::array<uint32_t, 4> below{};
    // The packed record's sides and type (FillState::Pack) from bit 20 on.
    uint32_t record = 0;
  };
  // One block size (c columns, r rows) of the loaded tile types, as the inner loop
  // reads it: one load gives the block both ways round.
  struct alignas(64) SizeEntry {
    uint32_t bits = 0;  // the block's columns in a grid row, from column 1
    // Per orientation draw: what turns bits into the turned block's (r columns) when
    // the draw tries the turned size first, else 0 (for the types tried at `first`).
    std::array<uint32_t, 2> turnFlip{};
    uint16_t c = 0;
    uint16_t r = 0;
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
  // A block size of the loaded tile types as FillWide reads it, and its supply.
  struct SizeKey {
    int32_t c = 0;
    int32_t r = 0;
    int32_t turned = 0;      // the size r x c in the list (this one for a square)
    int32_t shape = 0;       // its stock, shared with the turned size
    int32_t supply = 0;      // position of its entry in Supply_
    int32_t typesBegin = 0;  // its tile types: typeOrder_ from here on
    int32_t typeCount = 0;
  };
  // A tile type of a size, either way round, in table order.
  struct SizeType {
    int32_t type = 0;
    // The orientation draw that tries the type as this size first: 0 upright.
    uint8_t first = 0;
  };
  using SizeMask = std::array<uint64_t, kSizeWords>;

  void LoadSupplyFromTable();
  void ResetFillFromTable();
  void ClearArea(int32_t cols, int32_t rows);
  // After a complete reset: the excluded cells covered, the start cell moved to the
  // first free cell (the area's last cell when none is free).
  void CoverExcluded();
  void BuildSizeList();
  void BuildNarrowSizes();

  // The grid. Columns 1..32 live in narrow_ while narrowRows_, else in the planes.
  // Cell (row, col), both 0-based and inside the grid.
  bool CellCovered(int32_t row, int32_t col) const {
    if (narrowRows_ && col < 32) return ((narrow_[static_cast<size_t>(row)] >> col) & 1u) != 0;
    return ((PlaneWord(col / 64, row) >> (col % 64)) & 1u) != 0;
  }
  void CoverCell(int32_t row, int32_t col);
  // Word `row` of plane p: 0 for a plane that takes no memory yet. Plane 0's columns
  // 1..32 are narrow_'s while narrowRows_.
  uint64_t PlaneWord(int p, int32_t row) const {
    if (p == 0) return plane0_[static_cast<size_t>(row)];
    const size_t at = static_cast<size_t>(p - 1) * kGridRows + static_cast<size_t>(row);
    return at < wide_.size() ? wide_[at] : 0;
  }
  // The planes 0..p-1 as one pointer each, made to take memory.
  void PlanePointers(int planes, std::array<uint64_t*, kPlanes>& into);
  // Moves columns 1..32 into narrow_ (or back into plane 0), every cell kept.
  void UseNarrowRows(bool narrow);
  class GridCells;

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
  // Every other fill: the same passes on the planes, with size masks of several
  // words, up to the fill's dead end (NoCandidate) or last cell, or the stop flag.
  template <class Gen>
  FillExit FillWide(Gen& gen, const Passes& passes);

  // The candidates of `mask` whose block keeps the laying rules at the start cell, with
  // the counts left per type (for the types kept apart: a size whose types that may go
  // there have no tile left is none).
  uint32_t KeepingRules(uint32_t mask, int32_t sc, int32_t sr, const int32_t* count) const;
  // With types kept apart: the tiles left of the types of size k that may go at the
  // start cell (sc, sr) as that size; and the type the draw v (1..that many) picks
  // among them, weighted by their counts, with its orientation draw `first`.
  int64_t TypesLeftThere(int k, int32_t sc, int32_t sr, const int32_t* count) const;
  void PickTypeThere(int k, int32_t sc, int32_t sr, const int32_t* count, int64_t v, int& t, int& first) const;

  // Takes a placed tile from the stock, keeping the size list's stock when the supply is a load's.
  void TakePlaced(int chosen);

  bool v3_ = false;
  // Columns 1..32 of each row while narrowRows_ (bit 31 past an area of 31 columns).
  std::array<uint32_t, kGridRows> narrow_{};
  bool narrowRows_ = true;
  // Plane 0: columns 1..64 of each row (1..32 of it narrow_'s while narrowRows_).
  std::array<uint64_t, kGridRows> plane0_{};
  // Planes 1 to kPlanes-1, kGridRows words each, from the first one on as far as any
  // was written; none while no cell past column 64 was covered.
  std::vector<uint64_t> wide_;
  // The plain steps' fit table.
  FitTable plainFit_;

  // Set by a complete ResetFill (the grid is a fill's) and a complete LoadSupply
  // (the size list matches the tile types and the supply); cleared when one fails.
  bool gridRegular_ = false;
  bool supplyRegular_ = false;
  // The last complete ResetFill covered excluded cells.
  bool excludedOn_ = false;

  // The size list of the loaded tile types, what the supply gives them and the
  // tables FillWide reads.
  std::vector<SizeKey> sizeKeys_;
  std::vector<SizeType> typeOrder_;
  int32_t sizeCount_ = 0;
  int32_t shapeCount_ = 0;
  int32_t maxRows_ = 0;                    // the highest block
  int32_t maxCols_ = 0;                    // the widest block
  bool sharedSizes_ = false;               // some size has two or more types
  std::vector<int32_t> narrowerThan_;      // [w]: the sizes with c <= w, a prefix of the list (w up to maxCols_)
  std::vector<SizeMask> lowEnoughWide_;    // [h]: sizes with r <= h, for h below maxRows_
  std::vector<SizeMask> highExactlyWide_;  // [h]: sizes with r == h, h up to maxRows_
  std::vector<SizeMask> shapeSizes_;       // per shape: its sizes
  std::vector<int64_t> wideStock_;         // FillWide's stock by shape

  // The inner loop's tables, when there are at most kNarrowSizes sizes and
  // kNarrowTypes tile types (narrowSizes_).
  bool narrowSizes_ = false;
  std::array<SizeEntry, kNarrowSizes> sizes_{};
  std::array<uint32_t, kNarrowSizes> shapeBits_{};        // per shape: its sizes
  uint32_t inStock_ = 0;                                  // bit k: Supply[r][c] > 0 for sizes_[k]
  std::array<uint32_t, kNarrowCols + 2> narrowEnough_{};  // [w]: sizes with c <= w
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
  TCutMode cachedCutMode_ = TCutMode::None;  // the cells are rounded as it says
  bool tilesCached_ = false;
  uint64_t tilesRevision_ = 0;
  int32_t cachedTilesUnit_ = 0;
  std::array<int32_t, kMaxTileTypes + 1> cachedCount_{};
  std::vector<int64_t> cachedSupply_;                    // Supply[r][c] of sizeKeys_[k] when loaded
  std::array<int32_t, kNarrowTypes + 1> narrowCount_{};  // the counts again, for the inner loop
  std::array<int64_t, kNarrowSizes> cachedStock_{};      // the same by shape, for the inner loop
  uint32_t cachedInStock_ = 0;
};

}  // namespace tiling
