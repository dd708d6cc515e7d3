// SPDX-License-Identifier: MIT
// The fill state that every fill engine keeps, and the set-up steps they share.
//
// FillState holds what a random fill works on besides the occupancy grid: the tile
// types loaded from the table, the stock by size, the start cell and the free-cell
// position, the area in cells, the unit, the current pattern, the figures and the
// laying rules. It has no virtual functions: the accessors are plain reads, and the
// set-up steps below read the table the same way for every engine. Each engine keeps
// its own grid and its own placement loop (see fill_engine.h).
#pragma once

#include <array>
#include <cstdint>

#include <vector>

#include "engine/exclusions.h"
#include "engine/laying_rules.h"
#include "engine/model.h"
#include "engine/supply_table.h"
#include "engine/tiletable.h"

namespace tiling {

// Figures of the current or last search, for progress displays and benchmarks.
struct SearchStats {
  uint64_t placements = 0;  // tiles placed, all fills together
  uint64_t fills = 0;       // fills started (1 + restarts)
  int32_t bestCovered = 0;  // most cells covered by one fill so far
  int32_t areaCells = 0;    // cells to tile at the last set-up: Cols x Rows less the excluded ones
};

class FillState {
 public:
  explicit FillState(TileTable& table) : table_(table) {}
  FillState(const FillState&) = delete;
  FillState& operator=(const FillState&) = delete;

  TileTable& Table() { return table_; }

  // The current pattern. Reading it writes out the placements still held packed
  // (see below), so it is not to be read from two threads at once.
  const TSavedfig& Pattern() const {
    if (packedCount_ != 0) WriteOutPacked();
    return Pattern_;
  }
  // The current pattern copied into `dest` (as CopyPattern(dest, Pattern()) would),
  // the placements still held packed written out into `dest` alone.
  void CopyPatternInto(TSavedfig& dest) const;
  // Where a packed placement (below) holds its tile type.
  static constexpr int kPackedTypeShift = 40;
  // CopyPattern into the current pattern.
  void SetPattern(const TSavedfig& pattern) {
    packedCount_ = 0;
    CopyPattern(Pattern_, pattern);
  }
  int32_t UnitSize() const { return UnitSize_; }
  void SetUnitSize(int32_t unit) { UnitSize_ = unit; }
  int32_t Cols() const { return Cols_; }
  int32_t Rows() const { return Rows_; }
  // Tiles still available with sides a and b (1..kMaxSide), either orientation.
  int64_t Supply(int a, int b) const { return Supply_.Get(a, b); }
  // Every size that may hold tiles, with the tiles it holds: every other size holds none.
  const std::vector<SupplyTable::Entry>& SupplySizes() const { return Supply_.Entries(); }
  const TTileArray& Tiles() const { return Tiles_; }
  int32_t TileCount() const { return TileCount_; }
  int32_t StartCol() const { return StartCol_; }
  int32_t StartRow() const { return StartRow_; }
  int32_t FreeCol() const { return FreeCol_; }
  int32_t FreeRow() const { return FreeRow_; }
  const SearchStats& Stats() const { return stats_; }

  // Laying rules the random fill honours from its next ResetFill on: a placement
  // that would break one counts as not fitting. None is set at first, and with none
  // set the fill is exactly the plain random fill.
  void SetLayingRules(const LayingRules& rules) { rules_ = rules; }
  const LayingRules& Rules() const { return rules_; }

  // The parts of the area that every fill from the next ResetFill on leaves free, in
  // length units; their cells are worked out with that ResetFill's unit and area and
  // count as covered from the fill's start. None at first. Each fill's pattern
  // records them.
  void SetExclusions(std::vector<TExclusion> exclusions) { exclusions_ = std::move(exclusions); }
  const std::vector<TExclusion>& Exclusions() const { return exclusions_; }
  // The excluded cells of the area at the last complete ResetFill.
  const CellMask& Excluded() const { return excluded_; }

  // Whether the fills from the next ResetFill on cut their tiles at the area's real
  // edges (engine/cut_edges.h): the area's cells are then its sides divided by the
  // unit and rounded up, the grid placed as the mode says, and the cells without
  // floor (outside the area or inside the exclusions) are the excluded cells, left
  // free as an exclusion's cells are. Each fill's pattern records the grid. None at
  // first, and with None every fill is exactly as without this setting. A unit below
  // 1 (all tile sides negative) cuts nothing.
  void SetCutEdges(TCutMode mode) { cutMode_ = mode; }
  TCutMode CutEdges() const { return cutMode_; }

 protected:
  ~FillState() = default;

  // The grid unit from the table: GCD of every tile side. Sets the up-downs to start
  // at and step by it and rewrites the area values in normal form.
  int32_t UnitFromTable();
  // Cols and Rows from the area values and UnitSize (truncating division; rounded
  // up when the tiles are cut at the edges).
  void AreaCellsFromTable();
  // The rest of ResetFill once the grid is cleared: start cell top-left, the excluded
  // cells worked out (Excluded()), empty pattern recording the area it is made in
  // (length units), the exclusions and the grid of the cut, and the laying rules
  // reset for the new area
  // when one is set. The engine then marks the excluded cells covered in its grid
  // and, when there are any, moves the start cell to the first free cell.
  void StartEmptyFill(int32_t areaH, int32_t areaW);
  // LoadSupply is ClearSupply, the unit, then LoadTileRows: tile rows
  // 1..RowCount()-1 into Tiles and Supply with the current UnitSize, then TileCount.
  void ClearSupply();
  void LoadTileRows();
  // Takes a placed tile of type `chosen` from its count and its one or two Supply
  // entries, range-checked.
  void TakeFromStock(int chosen);
  // Figures of one placement of c x r cells.
  void CountPlacement(int32_t c, int32_t r) {
    ++stats_.placements;
    coveredNow_ += c * r;
    if (coveredNow_ > stats_.bestCovered) stats_.bestCovered = coveredNow_;
  }
  // The start cell and the free-cell position at a 0-based cell.
  void SetStartCell(int32_t col, int32_t row) {
    StartCol_ = col;
    StartRow_ = row;
    FreeCol_ = col + 1;
    FreeRow_ = row + 1;
  }
  int64_t& SupplyAt(int a, int b) { return Supply_.At(a, b); }
  // Takes over the state of `other` (not the table, not the rules and exclusions
  // set), its pattern with every packed placement written; `other` is left with this
  // one's pattern before, for its next fill to clear.
  void AdoptState(FillState& other);

  // Placements of the current fill may be held packed, one word each, after those in
  // Pattern_: a fast loop records them so and they are written out, in order, when
  // the pattern is read. Whoever writes Pattern_ (or the Id or Color of a tile type,
  // which the packed words refer to) writes them out first or drops them. A word holds
  // the corner (10 bits each), the sides (10 bits each, 1..kMaxSide below 1024) and the
  // tile type (1..kMaxTileTypes, from bit kPackedTypeShift).
  static uint64_t Pack(int32_t col, int32_t row, int32_t w, int32_t h, int type) {
    return static_cast<uint64_t>(col) | static_cast<uint64_t>(row) << 10 | static_cast<uint64_t>(w) << 20 |
           static_cast<uint64_t>(h) << 30 | static_cast<uint64_t>(type) << kPackedTypeShift;
  }
  static int32_t PackedW(uint64_t word) { return static_cast<int32_t>((word >> 20) & 1023u); }
  static int32_t PackedH(uint64_t word) { return static_cast<int32_t>((word >> 30) & 1023u); }
  // Room for `records` more packed placements after packedCount_.
  void MakePackedRoom(int64_t records) const;
  void WriteOutPacked() const;
  void AppendPacked(TSavedfig& dest) const;  // the packed placements, after dest's

  TileTable& table_;
  LayingRules rules_;
  std::vector<TExclusion> exclusions_;
  CellMask excluded_;
  TCutMode cutMode_ = TCutMode::None;
  // The cells the cut leaves free, kept for the restarts while nothing they depend
  // on changes.
  struct KeptCutCells {
    TCutGrid grid;
    int32_t areaW = 0;
    int32_t areaH = 0;
    int32_t cols = 0;
    int32_t rows = 0;
    std::vector<TExclusion> exclusions;
    CellMask free;
  };
  KeptCutCells cutCells_;
  bool cutCellsKept_ = false;
  void MarkCutCells(int32_t areaH, int32_t areaW, int32_t rows);

  // Mutable: reading the pattern writes the packed placements out into it.
  mutable TSavedfig Pattern_;
  // Sums of 32-bit counts, kept wide so that no sum can overflow.
  SupplyTable Supply_;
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
  mutable std::vector<uint64_t> packed_;
  mutable int32_t packedCount_ = 0;
  // Per tile type 1..kMaxTileTypes: the Id and Color its placements record, from its
  // last load.
  std::array<TPlacedTile, kMaxTileTypes + 1> stamps_{};

  // The laying rules of the current fill: on after a complete ResetFill while a rule is
  // set; a ResetFill that fails turns them off until the next complete one.
  bool rulesOn_ = false;
  LayingRuleTracker tracker_;
};

}  // namespace tiling
