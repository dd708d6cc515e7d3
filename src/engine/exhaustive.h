// The exhaustive search: a depth-first fill at the first free cell that backtracks
// instead of starting again, so that it either finds a tiling or proves that none
// exists; and the count of every tiling of the area.
//
// Both read the tile table and the area through a FillEngine's LoadSupply and
// ResetFill, so a table the random fill refuses fails here with the same error, and both
// respect every tile type's count (a count below 0 counts as 0).
#pragma once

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
};

// Searches for a tiling of the area with the tile table of `engine`.
//
// Set-up as in RunSearch: engine.LoadSupply(), engine.ResetFill() (errors end the call
// with their Error before anything else happens), then host.ClearStopRequest(), the
// start time, host.SearchStarted().
//
// At every fill state the first free cell in row-major order gets a tile, the
// candidates drawn one after the other without replacement the way the random fill
// draws its one choice: a block size uniformly among the candidate list's entries
// (sizes that fit there with tiles left, ordered by columns and then rows, a non-square
// size that fits both ways listed twice), then a tile type of that size weighted by the
// tiles left of it, then the orientation with random(2), falling back to the other one.
// The first candidate of every state is drawn with exactly the random fill's calls of
// host.Rng(), so the first path tried is the fill the random fill would make. A later
// candidate is drawn the same way among those not tried yet.
//
// A placement is left out when it breaks a laying rule (LayingRuleTracker) or when the
// fill it leaves cannot be completed for a reason that is cheap to see: a column whose
// free depth no sum of tile sides makes, a run of free cells closed on both sides whose
// width no row of tiles fits into, or a free area that the tiles left cannot make up.
// Fill states found dead are remembered (by their column heights and tiles left) so
// that they are not searched again; not while a laying rule is set, since whether a
// state can be completed then depends on the joints along its edge as well.
//
// Every 1024 states it calls host.ProcessMessages(), then ends on host.StopRequested()
// (Stopped) or when more than maxRunSecs seconds have passed since the start
// (TimedOut, with host.ShowMessage(kCutShortMessage)). An exhausted search shows
// kNoTilingMessage. No message for Covered or Stopped.
//
// `out` gets the pattern: the tiling for Covered, the fill at the moment it ended for
// TimedOut and Stopped, no placements for Exhausted; placements in the order placed,
// Id cut to 6 characters, with the tile type's colour, and AreaW and AreaH the area
// values at the end, as the random fill records them. The same pattern is copied into
// the engine (SetPattern). An area with no cells is covered by no tile.
ExhaustiveOutcome RunExhaustive(FillEngine& engine, SearchHost& host, int32_t maxRunSecs, const LayingRules& rules,
                                TSavedfig& out, ExhaustiveStats* stats = nullptr);

// The number of tilings: every exact cover of the area within the counts, tile types
// told apart by their table row (two rows of the same size and count give different
// tilings) and placements by position and size. With laying rules set, only the
// tilings that obey them.
struct TilingCount {
  unsigned __int128 count = 0;   // all tilings when complete; those counted so far otherwise
  bool complete = false;         // the whole count was made
  bool overflow = false;         // more than 2^128 - 1 tilings: count holds that maximum
  std::string ToString() const;  // decimal digits of count
};

// Counts the tilings. Set-up as RunExhaustive. Ends early, incomplete, when more than
// maxSeconds have passed (maxSeconds < 0: no limit), on the stop request, or on overflow.
// States already counted are remembered by their column heights and tiles left (not
// while a laying rule is set); an area wider than high is counted as its mirror image
// in the diagonal, which has the same number of tilings and fewer states.
TilingCount CountTilings(FillEngine& engine, SearchHost& host, double maxSeconds, const LayingRules& rules,
                         ExhaustiveStats* stats = nullptr);

// Decimal text of a 128-bit count.
std::string CountToString(unsigned __int128 value);

}  // namespace tiling
