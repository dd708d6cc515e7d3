// SPDX-License-Identifier: MIT
// The exhaustive search: a depth-first fill that backtracks instead of starting
// again, so that it either finds a tiling or proves that none exists; and the count of
// every tiling of the area.
//
// Both read the tile table and the area through a FillEngine's LoadSupply and
// ResetFill, so a table the random fill refuses fails here with the same error, and both
// respect every tile type's count (a count below 0 counts as 0). Both leave the engine's
// excluded cells (FillState::Excluded()) free: they count as covered from the start, no
// tile covers one, and a joint beside one is none to the laying rules.
#pragma once

#include <boost/multiprecision/cpp_int.hpp>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/fill_engine.h"
#include "engine/laying_rules.h"
#include "engine/model.h"
#include "engine/search_host.h"

namespace tiling {

inline constexpr const char* kNoTilingMessage = "No tiling of this area exists with these tiles.";
// An exhaustive search that the time limit ended: it proved nothing.
inline constexpr const char* kCutShortMessage =
    "The exhaustive search was cut short by the time limit: it found no tiling, and it has not shown that none "
    "exists.\rRaise the run time and search again.";

enum class ExhaustiveOutcome {
  Covered,    // a tiling was found
  Exhausted,  // every way of filling the area was tried: no tiling exists
  TimedOut,   // the run-time limit passed first
  Stopped,    // the stop request was seen first
};

struct ExhaustiveStats {
  uint64_t nodes = 0;     // fill states visited
  uint64_t memoHits = 0;  // states recognised as ones already found dead
  uint64_t pruned = 0;    // placements left out because the rest could not be filled
  uint64_t deadEnds = 0;  // states found dead by trying every tile
  uint64_t restarts = 0;  // runs started again from the empty area
  // The exhaustive search's: the dead states it holds in memory (memoHits finds
  // them), the cells it has to cover (the area's less the parts left free) and the
  // most of them that one fill covered so far, cells when the area was covered.
  uint64_t remembered = 0;
  int64_t cells = 0;
  int64_t deepest = 0;
};

// A running exhaustive search as its host sees it (SearchHost::WatchExhaustive).
class ExhaustiveWatch {
 public:
  // The figures so far.
  virtual ExhaustiveStats Figures() const = 0;
  // The fill that covered the most cells so far (the first to get that far), as the
  // pattern of the search's end records it: the placements in row-major order of their
  // top-left cells, the area, the parts left free and the grid. Only for a host that
  // asked for it (SearchHost::WatchExhaustive returned true); else no placements.
  virtual TSavedfig DeepestFill() const = 0;

 protected:
  ~ExhaustiveWatch() = default;
};

// Searches for a tiling of the area with the tile table of `engine`.
//
// Set-up as in RunSearch: engine.LoadSupply(), engine.ResetFill() (errors end the call
// with their Error before anything else happens), then host.ClearStopRequest(), the
// start time, host.SearchStarted().
//
// Every fill state is its column heights (the filled cells of each column form a run
// from the top) and the tiles left. The cell that gets a tile is the left end of a run
// of free cells with higher columns or the area's sides on both ends: every tiling
// covers it with a tile whose top-left corner is there. Without laying rules it is the
// run where the fewest tiles fit (then the lowest, then the leftmost), with rules the
// first free cell in row-major order. There the candidates are drawn one after the
// other without replacement the way the random fill draws its one choice: a block size
// uniformly among the candidate list's entries (sizes that fit there with tiles left,
// ordered by columns and then rows, a non-square size that fits both ways listed
// twice), then a tile type of that size weighted by the tiles left of it, then the
// orientation with random(2), falling back to the other one. At the empty area the
// first candidate is drawn with exactly the random fill's calls of host.Rng().
//
// A placement is left out when it breaks a laying rule or when the fill it leaves
// cannot be completed for a reason that is cheap to see: a column whose free depth no
// sum of tile sides makes, a run of free cells closed on both sides whose width no row
// of tiles fits into, a run where no tile fits, or a free area that the tiles left
// cannot make up. Fill states found dead are remembered (by their column heights, the
// tiles left of the types that can run out and, with laying rules, the joints that end
// at the frontier and, with tiles kept apart, the size or type of each column's lowest
// tile) so that they are not searched again.
//
// The search runs on a budget of dead ends (256 times the Luby sequence 1, 1, 2, 1, 1,
// 2, 4, ...); when one runs out it starts again from the empty area with fresh draws,
// keeping the dead states it found, which hold for every run. The budgets grow without
// end, so one run searches to its end: a tiling is found or none exists.
//
// Once set up it hands the host its watch (SearchHost::WatchExhaustive): the states
// tried, the dead states remembered, the deepest fill so far. Keeping that fill costs
// about one copied placement for each placement made or taken back.
//
// The laying rules are the engine's (FillState::Rules()). Every 1024 states it calls
// host.ProcessMessages(), then ends on host.StopRequested() (Stopped) or when the
// seconds since the start are past `limit` (TimedOut, with
// host.ShowMessage(kCutShortMessage)). An exhausted search shows kNoTilingMessage. No
// message for Covered or Stopped.
//
// `out` gets the pattern: the tiling for Covered, the fill at the moment it ended for
// TimedOut and Stopped, no placements for Exhausted; placements ordered by their
// top-left cells in row-major order (the order a fill at the first free cell places
// them), Id cut to 6 characters, with the tile type's colour, and AreaW and AreaH the area
// values at the end, as the random fill records them. The same pattern is copied into
// the engine (SetPattern). An area with no cells is covered by no tile.
ExhaustiveOutcome RunExhaustive(FillEngine& engine, SearchHost& host, TimeLimit limit, TSavedfig& out,
                                ExhaustiveStats* stats = nullptr);

// How a count was made (CountTilings says which method it takes when).
enum class CountMethod {
  Frontier,     // the frontier's dynamic program
  Product,      // dominoes on a plain rectangle: Kasteleyn's product
  Determinant,  // dominoes with parts left free: Kasteleyn's determinant
  Search,       // the frontier outgrew the memory allowed: the search
};

// The method's name: "frontier", "product", "determinant" or "search".
const char* CountMethodName(CountMethod method);

// The number of tilings: every exact cover of the area within the counts, tile types
// told apart by their table row (two rows of the same size and count give different
// tilings) and placements by position and size. With laying rules set, only the
// tilings that obey them.
struct TilingCount {
  boost::multiprecision::cpp_int count = 0;  // all tilings when complete; a lower bound otherwise
  bool complete = false;                     // the whole count was made
  CountMethod method = CountMethod::Frontier;
  int primes = 0;                // the primes the count was made modulo (none for the search)
  std::string ToString() const;  // decimal digits of count
};

// Memory the frontier count may take before it leaves the count to the search.
inline constexpr size_t kCountMemoryBudget = size_t{1} << 30;

// Counts the tilings, under the engine's laying rules. Set-up as RunExhaustive. Ends
// early, incomplete, when the seconds since the start are past `limit` or on the stop
// request, looking at both every 1024 states (after host.ProcessMessages()).
//
// Tile sets of one size of 1 x 2 with tiles enough of every type and no laying rule
// are counted by Kasteleyn's method (engine/domino_count.h): the product on a plain
// rectangle, the determinant with parts left free. Every other count, and a domino
// count whose matrix would need more than memoryBudget bytes, is the frontier's
// dynamic program (engine/frontier_count.h), exact at any size. When its states would
// need more than memoryBudget bytes, the search counts instead, in the time left: a
// depth-first fill at the first free cell that remembers the counts of states it met
// (by column heights and tiles left, not while a laying rule is set); cut short, it
// has counted part of the tilings.
TilingCount CountTilings(FillEngine& engine, SearchHost& host, TimeLimit limit, ExhaustiveStats* stats = nullptr,
                         size_t memoryBudget = kCountMemoryBudget);

}  // namespace tiling
