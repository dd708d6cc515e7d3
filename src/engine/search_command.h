// SPDX-License-Identifier: MIT
// The one search command behind every front end. The window, tilefill, the
// benchmarks and the fuzzers fill in a SearchRequest and hand it to Search(), which
// sets the search up (laying rules, grid unit, view scale), runs the chosen method
// on the engine and returns one SearchResult. The front ends never set a search up
// themselves, and the rules about a request's values live here, once.
//
// The engines know nothing of the command; the command knows nothing of the front
// ends beyond the SearchHost they hand in.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/exhaustive.h"
#include "engine/fill_engine.h"
#include "engine/laying_rules.h"
#include "engine/model.h"
#include "engine/search_host.h"
#include "engine/search_threads.h"

namespace tiling {

enum class SearchMethod {
  RandomFill,  // the random fill with restarts ("Find pattern")
  Exhaustive,  // the search that backtracks: finds a tiling or proves there is none
  Count,       // no pattern: the number of tilings of the area
};

// The drawing panel of the main window at its designed size. The view scale rule is
// part of a search's set-up (an area under one grid unit fails there), so a front end
// that draws nothing scales a frame for this panel.
inline constexpr int32_t kDesignPanelWidth = 433;
inline constexpr int32_t kDesignPanelHeight = 442;

// How long the random fill runs before a request's fallback goes on with the
// exhaustive search.
inline constexpr int32_t kFallbackSeconds = 1;

struct SearchRequest {
  SearchMethod method = SearchMethod::RandomFill;
  // Honoured by every method; none set is the plain random fill.
  LayingRules rules;
  // The parts of the area to leave free, in length units (engine/exclusions.h tells
  // which cells they take). Honoured by every method: their cells count as covered
  // from the start, no tile covers one, and the pattern found records them. None: the
  // whole area.
  std::vector<TExclusion> exclusions;
  // Whether the tiles are cut at the area's real edges (engine/cut_edges.h), and how
  // the grid lies then. Honoured by every method: the area's cells are rounded up, the
  // cells without floor are left free as an exclusion's are, the view is scaled to
  // the cells, and the pattern found records the grid. None: the whole cells that fit,
  // exactly as without this setting.
  TCutMode cutEdges = TCutMode::None;
  // The run-time limit in seconds (engine/search_host.h); none: no limit. Every method
  // takes it as it stands: a negative limit has passed already, so the random fill
  // gives up at its first dead end, the exhaustive search and the count at their first
  // look at the clock (every 1024 states).
  TimeLimit maxSeconds = 30;
  // Set: the host's generator starts again from this seed before the search. Unset:
  // the search draws on from wherever the generator stands (the window seeds its own
  // once, and a series of searches goes on drawing from it).
  std::optional<uint64_t> seed;
  // The random fill: fills on this many threads at once, the first cover in a fixed
  // order winning (FillEngine::RunSearchOnThreads); 1 or less: on the calling thread,
  // as always. The exhaustive methods run on the calling thread whatever it says.
  int32_t jobs = 1;
  // The threads those fills run on (engine/search_threads.h): the owner's, kept from
  // one search to the next (the window's, a tilefill run's, a benchmark's); none:
  // threads started for this search alone.
  SearchThreads* threads = nullptr;
  // The random fill: when it has not covered the area in kFallbackSeconds (and the
  // limit is longer), the exhaustive search goes on for the rest of the limit. The
  // random fill's give-up message is then not shown; the exhaustive search's are. An
  // area past the exhaustive search's limits ends as the random fill gave up.
  bool fallback = false;
  // The panel the view frame is scaled to, in pixels (not for the count).
  int32_t panelWidth = kDesignPanelWidth;
  int32_t panelHeight = kDesignPanelHeight;
};

struct SearchResult {
  // Covered: a tiling was found. GaveUp: the limit passed first. Exhausted: every way
  // of filling the area was tried: no tiling exists (the count: the count is
  // complete). Stopped: the stop request was seen first.
  SearchOutcome outcome = SearchOutcome::Stopped;
  // As the engine holds it at the end (also engine.Pattern()): the tiling, or the fill
  // where the search ended, the area values recorded. The count leaves it alone.
  TSavedfig pattern;
  int32_t unitSize = 0;
  // The random fill's figures (the engine's Stats() at the end).
  SearchStats fill;
  // The random fill gave up and the request's fallback ran the exhaustive search:
  // `outcome` and `states` are the exhaustive search's.
  bool fellBack = false;
  // The exhaustive search's and the count's figures.
  ExhaustiveStats states;
  // The count's number of tilings.
  TilingCount count;
};

// Runs one search on `engine`, in this order: the laying rules, the exclusions and
// the cut into the engine, the seed, then for the random fill and the exhaustive search the grid unit (stored in
// the engine) and the view scale rule applied to `view` for the request's panel, then
// the method's own set-up and run (LoadSupply, ResetFill, the stop request cleared,
// host.SearchStarted()). Errors of the set-up or the run end it at once with their
// Error, the state left as far as it got (so `view` is already scaled when loading
// the tile table fails).
SearchResult Search(FillEngine& engine, SearchHost& host, const SearchRequest& request, TDrawFrame& view);

}  // namespace tiling
