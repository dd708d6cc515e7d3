// The fill state and the random fill search behind "Find pattern".
//
// Two implementations share this interface and the fill state: ReferenceEngine, the
// plain one that follows the rules step by step over a 30 x 30 grid, and FastEngine,
// which makes the same random draws and produces the same results much faster. Their
// grids and their search loops are kept apart on purpose: the reference is the
// yardstick the fast engine is tested and measured against, so it stays as plain as
// the rules it follows, and nothing the fast loop does for speed leaks into it.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/fill_state.h"
#include "engine/laying_rules.h"
#include "engine/model.h"
#include "engine/search_host.h"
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
  // values it was started in (ResetFill). Errors end it at once with an Error; the
  // state stays as far as it got.
  virtual SearchOutcome RunSearch(SearchHost& host, int32_t maxRunSecs) = 0;

  // Occupancy of the area, row 1..Rows(), column 1..Cols(): true when covered.
  virtual bool Covered(int row, int col) const = 0;

  // The random fill on `jobs` threads at once (see engine/parallel_search.cpp): the
  // set-up as RunSearch makes it on this engine, then independent fills of engines of
  // this kind on copies of the tile table, each thread with its own generator seeded
  // from a draw of the host's; the first cover in a fixed order wins and this engine
  // takes over its fill. The host is asked from the calling thread only: its events
  // run every few milliseconds, its stop request stops every thread, the message
  // after the limit is shown once. `jobs` below 2 is RunSearch itself.
  SearchOutcome RunSearchOnThreads(SearchHost& host, int32_t maxRunSecs, int32_t jobs);

 protected:
  // An engine of the same kind (and build) over another table.
  virtual std::unique_ptr<FillEngine> NewOfSameKind(TileTable& table) const = 0;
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
