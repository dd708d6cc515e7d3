// The random fill on several threads: which cover wins, how a search on threads
// ends (covered, stopped, given up, failed at its set-up) and what the engine holds
// afterwards.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/exclusions.h"
#include "engine/fast_engine.h"
#include "engine/search_command.h"
#include "support/engine_support.h"

namespace tiling {
namespace {

using test::CheckPattern;
using test::ErrorOf;
using test::SetArea;
using test::SetTiles;
using test::TileDef;

// Every host here is the test host on the steady clock (realClock): the calling
// thread's, whose stop request a test raises at a given round of messages and whose
// messages it reads, and the host of a thread's search on its own.

// One thread's search on its own, as a thread of the search on threads runs it: the
// generator seeded with `seed`, a host that hands out its stop flag and counts the
// dead ends, which are the fills before the one the search ended in.
struct Alone {
  SearchOutcome outcome;
  uint64_t fill;
  TSavedfig pattern;
};
Alone SearchAlone(const std::vector<TileDef>& tiles, int64_t height, int64_t width, uint64_t seed) {
  PlainTileTable table;
  SetTiles(table, tiles);
  SetArea(table, height, width);
  auto engine = MakeFastEngine(table);
  test::SteppingHost host(seed);
  host.realClock = true;
  host.handsOutStopFlag = true;
  host.quietDeadEnds = true;
  const SearchOutcome outcome = engine->RunSearch(host, 600);
  return Alone{outcome, static_cast<uint64_t>(host.processed), engine->Pattern()};
}

const std::vector<TileDef> kRare = {{"B", 4, 5, 20}, {"S", 2, 3, 67}};

// The threads' generators are seeded with one draw of the caller's generator plus
// their number. Each thread's search, run alone, shows in which fill it covers; the
// search on threads must end with the pattern of the cover that comes first in the
// order fill, then thread, whatever the threads' timing: on a rare cover, and on an
// area that covers within a fill or two, where threads often cover in the same fill.
TEST(SearchOnThreads, FirstCoverInTheOrderFillThenThreadWins) {
  struct Case {
    std::vector<TileDef> tiles;
    int64_t height, width;
    int32_t jobs;
    uint64_t seeds;
  };
  const Case cases[] = {{kRare, 20, 20, 5, 6}, {{{"A", 1, 2, 9}, {"B", 2, 2, 3}, {"C", 1, 3, 4}}, 6, 6, 8, 30}};
  for (const Case& c : cases) {
    for (uint64_t seed = 1; seed <= c.seeds; ++seed) {
      SCOPED_TRACE(std::to_string(c.width) + " wide, seed " + std::to_string(seed));
      const uint64_t base = DefaultRandom(seed).Random(std::numeric_limits<uint64_t>::max());
      Alone first{SearchOutcome::Stopped, std::numeric_limits<uint64_t>::max(), {}};
      for (int32_t i = 0; i < c.jobs; ++i) {
        Alone alone = SearchAlone(c.tiles, c.height, c.width, base + static_cast<uint64_t>(i));
        ASSERT_EQ(alone.outcome, SearchOutcome::Covered);
        if (alone.fill < first.fill) first = alone;
      }
      PlainTileTable table;
      SetTiles(table, c.tiles);
      SetArea(table, c.height, c.width);
      auto engine = MakeFastEngine(table);
      test::SteppingHost host(seed);
      host.realClock = true;
      EXPECT_EQ(engine->RunSearchOnThreads(host, 600, c.jobs), SearchOutcome::Covered);
      EXPECT_EQ(engine->Pattern().Placements, first.pattern.Placements);
      EXPECT_EQ(host.started, 1);
      EXPECT_TRUE(host.messages.empty());
    }
  }
}

// The reference engine runs on threads as well, and its threads make the same draws:
// the same pattern as the fast engine's, on an area that needs a few fills; the parts
// not to be tiled are left free on every thread, the same on both engines.
TEST(SearchOnThreads, BothEnginesGiveTheSamePattern) {
  const std::vector<TileDef> tiles = {{"A", 1, 2, 9}, {"B", 2, 2, 3}, {"C", 1, 3, 4}};
  struct Case {
    const char* name;
    std::vector<TExclusion> exclusions;
    std::vector<uint64_t> seeds;
    int32_t areaCells;
  };
  const Case cases[] = {{"the whole 6 x 6 area", {}, {5, 6, 7}, 36},
                        {"the 6 x 6 area without its 2 x 2 middle", {{2, 2, 2, 2}}, {8, 9}, 32}};
  for (const Case& c : cases) {
    for (uint64_t seed : c.seeds) {
      SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
      std::vector<TSavedfig> patterns;
      for (const test::NamedFactory& kind : test::EngineFactories()) {
        PlainTileTable table;
        SetTiles(table, tiles);
        SetArea(table, 6, 6);
        auto engine = kind.make(table);
        engine->SetExclusions(c.exclusions);
        test::SteppingHost host(seed);
        host.realClock = true;
        EXPECT_EQ(engine->RunSearchOnThreads(host, 600, 4), SearchOutcome::Covered) << kind.name;
        EXPECT_TRUE(CoversArea(engine->Pattern(), 1, 6, 6)) << kind.name;
        EXPECT_EQ(engine->Stats().areaCells, c.areaCells) << kind.name;
        if (c.exclusions.empty()) CheckPattern(engine->Pattern(), 6, 6, tiles, true);
        patterns.push_back(engine->Pattern());
      }
      for (size_t k = 1; k < patterns.size(); ++k) EXPECT_EQ(patterns[k], patterns[0]);
    }
  }
}

// After a cover the engine holds the winner's fill: its pattern and the counts it
// left, the figures of all threads; a search on one thread then starts afresh.
TEST(SearchOnThreads, EngineHoldsTheWinningFill) {
  PlainTileTable table;
  SetTiles(table, kRare);
  SetArea(table, 20, 20);
  auto engine = MakeFastEngine(table);
  test::SteppingHost host(11);
  host.realClock = true;
  ASSERT_EQ(engine->RunSearchOnThreads(host, 600, 4), SearchOutcome::Covered);
  const auto used = CheckPattern(engine->Pattern(), 20, 20, kRare, true);
  EXPECT_EQ(engine->Tiles()[1].Count, 20 - used.at("B"));
  EXPECT_EQ(engine->Tiles()[2].Count, 67 - used.at("S"));
  EXPECT_EQ(engine->Pattern().AreaW, 20);
  EXPECT_EQ(engine->Pattern().AreaH, 20);
  const SearchStats& stats = engine->Stats();
  EXPECT_GE(stats.fills, 4u);
  EXPECT_GE(stats.placements, static_cast<uint64_t>(engine->Pattern().Count()));
  EXPECT_EQ(stats.bestCovered, 400);
  EXPECT_EQ(stats.areaCells, 400);
  for (int r = 1; r <= 20; ++r)
    for (int c = 1; c <= 20; ++c) ASSERT_TRUE(engine->Covered(r, c));

  test::SteppingHost one(3);
  one.tick = 0.001;
  EXPECT_EQ(engine->RunSearch(one, 600), SearchOutcome::Covered);
  CheckPattern(engine->Pattern(), 20, 20, kRare, true);
}

// How a search on threads ends otherwise, with the caller's host alone asked.
TEST(SearchOnThreads, StopLimitAndErrorsAsOnOneThread) {
  // 3 x 1 cells and 1 x 2 tiles are never covered.
  const std::vector<TileDef> never = {{"D", 1, 2, 10}};
  {
    SCOPED_TRACE("stop request");
    PlainTileTable table;
    SetTiles(table, never);
    SetArea(table, 1, 3);
    auto engine = MakeFastEngine(table);
    test::SteppingHost host(1);
    host.realClock = true;
    host.stop = true;  // left from before: the start clears it
    host.stopAfter = 2;
    EXPECT_EQ(engine->RunSearchOnThreads(host, 600, 4), SearchOutcome::Stopped);
    EXPECT_GE(host.processed, 2);
    EXPECT_TRUE(host.messages.empty());
    CheckPattern(engine->Pattern(), 3, 1, never, false);
  }
  {
    SCOPED_TRACE("limit");
    PlainTileTable table;
    SetTiles(table, never);
    SetArea(table, 1, 3);
    auto engine = MakeFastEngine(table);
    test::SteppingHost host(1);
    host.realClock = true;
    EXPECT_EQ(engine->RunSearchOnThreads(host, 0, 4), SearchOutcome::GaveUp);
    EXPECT_EQ(host.messages, std::vector<std::string>{kGaveUpMessage});
    EXPECT_EQ(engine->Pattern().Count(), 1);
    EXPECT_GE(engine->Stats().fills, 4u);
  }
  {
    SCOPED_TRACE("set-up error");
    for (int32_t jobs : {1, 4}) {
      PlainTileTable table;
      SetTiles(table, never);
      table.SetCell(kColCount, 1, "ten");
      auto engine = MakeFastEngine(table);
      test::SteppingHost host(1);
      host.realClock = true;
      EXPECT_EQ(ErrorOf([&] { engine->RunSearchOnThreads(host, 30, jobs); }), "'ten' is not a valid integer value");
      EXPECT_EQ(host.started, 0);
    }
  }
}

// The search command takes the number of threads from its request; the same seed
// and number give the same pattern, and a search on threads is no search on one.
TEST(SearchOnThreads, SearchCommandTakesTheJobs) {
  auto run = [](int32_t jobs, uint64_t seed) {
    PlainTileTable table;
    SetTiles(table, kRare);
    SetArea(table, 20, 20);
    auto engine = MakeFastEngine(table);
    test::SteppingHost host(1);
    host.realClock = true;
    SearchRequest request;
    request.seed = seed;
    request.maxSeconds = 600;
    request.jobs = jobs;
    TDrawFrame view;
    const SearchResult result = Search(*engine, host, request, view);
    EXPECT_EQ(result.outcome, SearchOutcome::Covered);
    EXPECT_EQ(result.pattern, engine->Pattern());
    return result.pattern;
  };
  EXPECT_EQ(run(4, 21), run(4, 21));
  EXPECT_EQ(run(1, 21), run(1, 21));
  EXPECT_NE(run(4, 21), run(1, 21));
}

}  // namespace
}  // namespace tiling
