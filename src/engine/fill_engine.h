// The fill state and the random fill search behind "Find pattern".
//
// Two implementations share this interface: ReferenceEngine, the plain one that
// follows the rules step by step over a 30 x 30 grid, and FastEngine, which makes
// the same random draws and produces the same results much faster.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/laying_rules.h"
#include "engine/model.h"
#include "engine/search_host.h"
#include "engine/tiletable.h"

namespace tiling {

enum class SearchOutcome {
  Covered,  // the area is covered exactly
  GaveUp,   // the run-time limit passed at a dead end (the message was shown)
  Stopped,  // the stop request was seen
};

// Figures of the current or last search, for progress displays and benchmarks.
struct SearchStats {
  uint64_t placements = 0;  // tiles placed, all fills together
  uint64_t fills = 0;       // fills started (1 + restarts)
  int32_t bestCovered = 0;  // most cells covered by one fill so far
  int32_t areaCells = 0;    // cells of the area (Cols x Rows) at the last set-up
};

class FillEngine {
 public:
  explicit FillEngine(TileTable& table) : table_(table) {}
  virtual ~FillEngine() = default;
  FillEngine(const FillEngine&) = delete;
  FillEngine& operator=(const FillEngine&) = delete;

  TileTable& Table() { return table_; }

  // The grid unit: GCD of every tile side of the table. Sets the area up-downs to
  // start at and step by it and rewrites the area values in normal form. Does not
  // store the result (callers use SetUnitSize).
  virtual int32_t ComputeUnitSize() = 0;
  // New unit size, area size in cells, empty area, start cell top-left, empty pattern.
  virtual void ResetFill() = 0;
  // Loads the tile table into the tile types and the supply by size.
  virtual void LoadSupply() = 0;

  // Runs the search from its set-up (LoadSupply, ResetFill, clearing the stop
  // request, host.SearchStarted()) to its end, then records the area values in the
  // pattern. Errors end it at once with an Error; the state stays as far as it got.
  virtual SearchOutcome RunSearch(SearchHost& host, int32_t maxRunSecs) = 0;

  // State.
  virtual const TSavedfig& Pattern() const = 0;
  virtual void SetPattern(const TSavedfig& pattern) = 0;  // CopyPattern into it
  virtual int32_t UnitSize() const = 0;
  virtual void SetUnitSize(int32_t unit) = 0;
  virtual int32_t Cols() const = 0;
  virtual int32_t Rows() const = 0;
  // Occupancy of the area, row 1..Rows(), column 1..Cols(): true when covered.
  virtual bool Covered(int row, int col) const = 0;
  // Tiles still available with sides a and b (1..20), either orientation.
  virtual int64_t Supply(int a, int b) const = 0;
  virtual const TTileArray& Tiles() const = 0;
  virtual int32_t TileCount() const = 0;
  virtual int32_t StartCol() const = 0;
  virtual int32_t StartRow() const = 0;
  virtual int32_t FreeCol() const = 0;
  virtual int32_t FreeRow() const = 0;
  virtual const SearchStats& Stats() const = 0;

  // Laying rules the random fill honours from its next ResetFill on: a placement
  // that would break one counts as not fitting. None is set at first, and with none
  // set the fill is exactly the plain random fill.
  void SetLayingRules(const LayingRules& rules) { rules_ = rules; }
  const LayingRules& Rules() const { return rules_; }

 protected:
  TileTable& table_;
  LayingRules rules_;
};

std::unique_ptr<FillEngine> MakeReferenceEngine(TileTable& table);
std::unique_ptr<FillEngine> MakeFastEngine(TileTable& table);

// The engine's part of "Find pattern" from the unit computation on: stores the unit,
// applies the view scale rule to `view` for a panel of panelWidth x panelHeight
// pixels, then runs the search.
SearchOutcome FindPattern(FillEngine& engine, SearchHost& host, int32_t maxRunSecs, TDrawFrame& view,
                          int32_t panelWidth, int32_t panelHeight);

}  // namespace tiling
