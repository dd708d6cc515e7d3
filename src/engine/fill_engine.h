// SPDX-License-Identifier: MIT
// The fill state and the random fill search behind "Find pattern".
//
// Two implementations share this interface, the fill state and the search around
// their placements (RunSearch: the set-up, the dead ends, the run-time limit, the
// completion check and every call to the host): ReferenceEngine, the plain one that
// follows the rules step by step over a grid of cells, and FastEngine, which makes the
// same random draws and produces the same results much faster. Their grids and their
// placement loops (Pass) are kept apart on purpose: the reference is the yardstick the
// fast engine is tested and measured against, so it stays as plain as the rules it
// follows, and nothing the fast loop does for speed leaks into it. The plain steps
// (engine/plain_steps.h) are the reference's loop; the fast engine runs them too, on
// its own grid, where a failed set-up left a state that no fill makes.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/fill_state.h"
#include "engine/laying_rules.h"
#include "engine/model.h"
#include "engine/search_host.h"
#include "engine/search_threads.h"
#include "engine/tiletable.h"

namespace tiling {

// How a search ended. The random fill ends in one of Covered, GaveUp and Stopped;
// Exhausted is the exhaustive methods' (see engine/search_command.h).
enum class SearchOutcome {
  Covered,    // the area is covered exactly
  GaveUp,     // the run-time limit passed at a dead end (the message was shown)
  Stopped,    // the stop request was seen
  Exhausted,  // every way of filling the area was tried: no tiling exists
};

// The fill state (FillState) and the operations each engine does its own way.
class FillEngine : public FillState {
 public:
  explicit FillEngine(TileTable& table) : FillState(table) {}
  virtual ~FillEngine() = default;

  // The grid unit: GCD of every tile side of the table. Sets the area up-downs to
  // start at and step by it and rewrites the area values in normal form. Does not
  // store the result (callers use SetUnitSize).
  virtual int32_t ComputeUnitSize() = 0;
  // New unit size, area size in cells, empty area, start cell top-left, empty pattern.
  virtual void ResetFill() = 0;
  // Loads the tile table into the tile types and the supply by size.
  virtual void LoadSupply() = 0;

  // Runs the search from its set-up (LoadSupply, ResetFill, clearing the stop
  // request, host.SearchStarted()) to its end; every fill's pattern records the area
  // values it was started in (ResetFill). At every dead end (no tile fits at the start
  // cell, which is not the area's last cell) it lets the host's events run and starts
  // a new fill while the host says the search is within `limit`; past it, it shows
  // kGaveUpMessage and gives up. Errors end it at once with an Error; the state stays
  // as far as it got.
  SearchOutcome RunSearch(SearchHost& host, TimeLimit limit);

  // Occupancy of the area, row 1..Rows(), column 1..Cols(): true when covered.
  virtual bool Covered(int row, int col) const = 0;

  // The random fill on `jobs` threads at once (see engine/parallel_search.cpp): the
  // set-up as RunSearch makes it on this engine, then independent fills of engines of
  // this kind on copies of the tile table, each thread with its own generator seeded
  // from a draw of the host's; the first cover in a fixed order wins and this engine
  // takes over its fill. The limit counts from the search's start on every thread.
  // The host is asked from the calling thread only: its events run every few
  // milliseconds, its stop request stops every thread, the message after the limit
  // is shown once. The threads are those of `threads` (engine/search_threads.h), or
  // with none, threads started for this search. `jobs` below 2 is RunSearch itself.
  SearchOutcome RunSearchOnThreads(SearchHost& host, TimeLimit limit, int32_t jobs, SearchThreads* threads = nullptr);

 private:
  // RunSearch with the limit counted from `start`, a reading of host.Now() (none: the
  // reading RunSearch takes after the set-up).
  SearchOutcome RunSearchFrom(SearchHost& host, TimeLimit limit, std::optional<double> start);

 protected:
  // What RunSearch hands the placement loop: the host and what it gave at the start.
  struct FillRun {
    SearchHost& host;
    RandomSource& rng;              // host.Rng()
    DefaultRandom* plainRandom;     // the same when it is a DefaultRandom, else null
    double start;                   // host.Now() at the start
    int32_t limitSecs;              // the limit as host.WithinLimit takes it
    const std::atomic<bool>* stop;  // host.StopFlag()
    bool quietDeadEnds;             // host.QuietDeadEnds(), with a stop flag
  };
  // How a pass ended: a tile placed (and taken from the stock), or none, or a dead end
  // whose calls to the host the pass made itself (ProcessMessages and WithinLimit),
  // within the limit or past it.
  enum class PassEnd { Placed, NotPlaced, DeadEndWithin, DeadEndPast };
  // The placement loop: tries to place a tile at the start cell (the plain rules draw
  // from the candidates until one fits or there is none, or the stop request is seen
  // after a failed draw). `lastCellReached`: the last pass reached the area's last
  // cell, and this one is followed by the completion check. An engine may make more
  // passes in one call when it makes every call to the host that those passes would
  // make; it then returns how the last one ended.
  virtual PassEnd Pass(const FillRun& run, bool lastCellReached) = 0;
  // The covered cells of the area, for the completion check.
  virtual int32_t CoveredCells() const = 0;

  // The plain steps (engine/plain_steps.h, for the engines' sources), on a grid of
  // the engine's: `grid.Covered(row, col)` and `grid.Cover(row, col)`, both 1-based and
  // failing with "Range check error" outside the kMaxAreaCells x kMaxAreaCells grid.
  //
  // Their fit table: 0 or 1 for each block of [rows][columns] from 1 x 1 up to the
  // longest side the supply holds (a longer block is no candidate), all 0 between
  // attempts. An attempt that an error ends may leave ones behind: it is then Dirty
  // until Clear.
  class FitTable {
   public:
    // Room for blocks of up to n x n; the entries stay 0.
    void Reserve(int32_t n);
    // "Range check error" outside 1..kMaxSide and outside the room reserved.
    int32_t& At(int rows, int cols);
    void Clear();
    bool Dirty() const { return dirty_; }
    void SetDirty(bool dirty) { dirty_ = dirty; }

   private:
    int32_t n_ = 0;
    bool dirty_ = false;
    std::vector<int32_t> cells_;  // n_ x n_
  };
  // Whether a block of c columns and r rows fits at the start cell (as a tile of type
  // `type`, from 1, for the laying rules; 0: of no type).
  template <class Grid>
  bool PlainFits(const Grid& grid, int32_t c, int32_t r, int type = 0) const;
  // Covers it, records the placement and moves the start cell to the first free cell.
  template <class Grid>
  void PlainPlace(Grid& grid, const TTileType& tile, int32_t c, int32_t r, int type = 0);
  // The start cell and the free-cell position: the first free cell in row-major order,
  // or the area's last cell.
  template <class Grid>
  void PlainScanFreeCell(const Grid& grid);
  // The orientation drawn, the other one where that does not fit; false when neither.
  template <class Grid>
  bool PlainTryPlace(Grid& grid, const TTileType& tile, RandomSource& rng, int type = 0);
  // One pass by the plain rules. `fit` is all 0 on entry and is left so unless an
  // error ends the pass; `chosen` gets the tile type placed (Placed), which the
  // caller takes from the stock.
  template <class Grid>
  PassEnd PlainPass(Grid& grid, FitTable& fit, const FillRun& run, int& chosen);

  // An engine of the same kind (and build) over another table.
  virtual std::unique_ptr<FillEngine> NewOfSameKind(TileTable& table) const = 0;
  // Whether `other` is an engine of this kind and build.
  virtual bool SameKindAs(const FillEngine& other) const = 0;
  // Takes over the fill state of `other`, an engine of the same kind, its pattern
  // included; what either converted from its table is dropped here, so the next
  // set-up converts afresh.
  virtual void AdoptFill(FillEngine& other) = 0;
};

std::unique_ptr<FillEngine> MakeReferenceEngine(TileTable& table);
std::unique_ptr<FillEngine> MakeFastEngine(TileTable& table);
// The fast engine with its inner loop's baseline build, whatever the processor.
std::unique_ptr<FillEngine> MakeFastEngineBaseline(TileTable& table);

}  // namespace tiling
