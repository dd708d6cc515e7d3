// SPDX-License-Identifier: MIT
// The random fill on several threads: which cover wins, how a search on threads
// ends (covered, stopped, given up, failed at its set-up) and what the engine holds
// afterwards.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/exclusions.h"
#include "engine/fast_engine.h"
#include "engine/search_command.h"
#include "engine/search_threads.h"
#include "support/child_process.h"
#include "support/engine_support.h"

// Whether a sanitizer runs the test (GCC names them by macros, clang by features).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TILEAREA_UNDER_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TILEAREA_UNDER_SANITIZER 1
#endif
#endif
#ifndef TILEAREA_UNDER_SANITIZER
#define TILEAREA_UNDER_SANITIZER 0
#endif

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
// So it does on threads started for the search and on threads kept from the
// searches before, whose engines last searched another table.
TEST(SearchOnThreads, FirstCoverInTheOrderFillThenThreadWins) {
  SearchThreads kept;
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
      for (SearchThreads* threads : {static_cast<SearchThreads*>(nullptr), &kept}) {
        SCOPED_TRACE(threads != nullptr ? "kept threads" : "threads for the search");
        PlainTileTable table;
        SetTiles(table, c.tiles);
        SetArea(table, c.height, c.width);
        auto engine = MakeFastEngine(table);
        test::SteppingHost host(seed);
        host.realClock = true;
        EXPECT_EQ(engine->RunSearchOnThreads(host, 600, c.jobs, threads), SearchOutcome::Covered);
        EXPECT_EQ(engine->Pattern().Placements, first.pattern.Placements);
        EXPECT_EQ(host.started, 1);
        EXPECT_TRUE(host.messages.empty());
      }
    }
  }
  EXPECT_EQ(kept.Started(), 8u);
}

// Threads kept from one search to the next give every search the pattern that
// threads started for it give: while the table changes between searches (a count, a
// size, a row more, the area), the number of threads changes, the parts left free
// change, and the engine searching is of another kind. They are started once, as
// many as the most that a search asked for.
TEST(SearchOnThreads, KeptThreadsSearchAsNewOnes) {
  struct Step {
    const char* what;
    std::function<void(PlainTileTable&)> edit;
    int32_t jobs;
    std::vector<TExclusion> exclusions;
    bool reference;
  };
  const std::vector<Step> steps = {
      {"first search", [](PlainTileTable&) {}, 4, {}, false},
      {"the same again", [](PlainTileTable&) {}, 4, {}, false},
      {"fewer threads", [](PlainTileTable&) {}, 2, {}, false},
      {"a count changed", [](PlainTileTable& t) { t.SetCell(kColCount, 1, "12"); }, 6, {}, false},
      {"a size changed", [](PlainTileTable& t) { t.SetCell(kColWidth, 3, "2"); }, 6, {}, false},
      {"a row more", [](PlainTileTable& t) { t.AddTile("E", 1, 1, 6, "FF0000"); }, 5, {}, false},
      {"a row fewer", [](PlainTileTable& t) { t.RemoveRow(2); }, 5, {}, false},
      {"another area", [](PlainTileTable& t) { SetArea(t, 5, 7); }, 3, {}, false},
      {"a part left free", [](PlainTileTable&) {}, 3, {{1, 1, 2, 3}}, false},
      {"the reference engine", [](PlainTileTable&) {}, 6, {{1, 1, 2, 3}}, true},
      {"the fast engine again", [](PlainTileTable&) {}, 6, {}, false},
  };
  PlainTileTable table;
  SetTiles(table, {{"A", 1, 2, 9}, {"B", 2, 2, 3}, {"C", 1, 3, 4}});
  SetArea(table, 6, 6);
  SearchThreads kept;
  auto fast = MakeFastEngine(table);
  auto reference = MakeReferenceEngine(table);
  uint64_t seed = 40;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.edit(table);
    std::vector<TSavedfig> patterns;
    for (SearchThreads* threads : {&kept, static_cast<SearchThreads*>(nullptr)}) {
      // The engine that searches on kept threads has searched before; the one for
      // threads of the search's own is new, over a copy of the table.
      PlainTileTable copy;
      copy.ReplaceRows(std::vector<PlainTileTable::Row>(table.Rows().begin() + 1, table.Rows().end()));
      copy.SetAreaHeightText(table.AreaHeightText());
      copy.SetAreaWidthText(table.AreaWidthText());
      std::unique_ptr<FillEngine> fresh = step.reference ? MakeReferenceEngine(copy) : MakeFastEngine(copy);
      FillEngine& engine = threads != nullptr ? (step.reference ? *reference : *fast) : *fresh;
      engine.SetExclusions(step.exclusions);
      test::SteppingHost host(seed);
      host.realClock = true;
      ASSERT_EQ(engine.RunSearchOnThreads(host, 600, step.jobs, threads), SearchOutcome::Covered);
      patterns.push_back(engine.Pattern());
    }
    EXPECT_EQ(patterns[0], patterns[1]);
    EXPECT_EQ(patterns[0].Exclusions, step.exclusions);
    ++seed;
  }
  EXPECT_EQ(kept.Started(), 6u);
}

// The limit counts from the search's start on every thread: a search whose start
// took longer than its limit gives up at every thread's first dead end, however
// late the threads begin their fills, as it does on one thread.
TEST(SearchOnThreads, TheLimitCountsFromTheSearchStart) {
  // The host is slow to take the search's start (it sleeps there past the limit).
  class SlowStart final : public SearchHost {
   public:
    RandomSource& Rng() override { return rng_; }
    double Now() override { return SteadySeconds(); }
    void SearchStarted() override { std::this_thread::sleep_for(std::chrono::milliseconds(1100)); }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    std::vector<std::string> messages;

   private:
    DefaultRandom rng_{5};
  };
  SearchThreads kept;
  struct Case {
    int32_t jobs;
    SearchThreads* threads;
  };
  for (const Case& c : {Case{1, nullptr}, Case{6, nullptr}, Case{6, &kept}}) {
    SCOPED_TRACE(std::to_string(c.jobs) + (c.threads != nullptr ? " kept threads" : " threads"));
    PlainTileTable table;
    SetTiles(table, {{"D", 1, 2, 10}});  // 3 x 1 cells are never covered
    SetArea(table, 1, 3);
    auto engine = MakeFastEngine(table);
    SlowStart host;
    EXPECT_EQ(engine->RunSearchOnThreads(host, 1, c.jobs, c.threads), SearchOutcome::GaveUp);
    EXPECT_EQ(host.messages, std::vector<std::string>{kGaveUpMessage});
    // One fill on every thread, each given up at its end.
    EXPECT_EQ(engine->Stats().fills, static_cast<uint64_t>(c.jobs));
  }
}

// A search started while the owner's threads are at work, from an event that the
// search on them lets run, runs on threads of its own and finds what it finds alone;
// a host that fails while the threads work stops them, its error goes on, and the
// threads are ready for the next search.
TEST(SearchOnThreads, KeptThreadsBusyOrFailing) {
  const std::vector<TileDef> never = {{"D", 1, 2, 10}};
  const std::vector<TileDef> tiles = {{"A", 1, 2, 9}, {"B", 2, 2, 3}, {"C", 1, 3, 4}};
  auto covering = [&](SearchThreads* threads) {
    PlainTileTable table;
    SetTiles(table, tiles);
    SetArea(table, 6, 6);
    auto engine = MakeFastEngine(table);
    test::SteppingHost host(9);
    host.realClock = true;
    EXPECT_EQ(engine->RunSearchOnThreads(host, 600, 4, threads), SearchOutcome::Covered);
    return engine->Pattern();
  };
  const TSavedfig alone = covering(nullptr);
  SearchThreads kept;
  PlainTileTable table;
  SetTiles(table, never);
  SetArea(table, 1, 3);
  auto engine = MakeFastEngine(table);
  {
    SCOPED_TRACE("a search from an event");
    test::SteppingHost host(1);
    host.realClock = true;
    TSavedfig inner;
    host.onProcessMessages = [&](int round) {
      if (round == 1) inner = covering(&kept);
    };
    host.stopAfter = 1;
    EXPECT_EQ(engine->RunSearchOnThreads(host, 600, 4, &kept), SearchOutcome::Stopped);
    EXPECT_EQ(inner, alone);
  }
  {
    SCOPED_TRACE("a host that fails");
    test::SteppingHost host(1);
    host.realClock = true;
    host.onProcessMessages = [](int round) {
      if (round == 2) ThrowRangeError();
    };
    EXPECT_EQ(ErrorOf([&] { engine->RunSearchOnThreads(host, 600, 4, &kept); }), "Range check error");
    EXPECT_EQ(host.processed, 2);
  }
  EXPECT_EQ(covering(&kept), alone);
  EXPECT_EQ(kept.Started(), 4u);
}

// When the system has no more threads to give (here: no address space for their
// stacks), the search fails with the system's error once the threads it started
// have stopped, and the threads it kept are ready for the next search.
TEST(SearchOnThreads, NoMoreThreadsToBeHad) {
#if TILEAREA_UNDER_SANITIZER
  GTEST_SKIP() << "the sanitizer's shadow memory is beyond any address space limit";
#else
  const std::string result = testsupport::RunInChild(
      [] {
        SearchThreads kept;
        PlainTileTable table;
        SetTiles(table, {{"D", 1, 2, 10}});  // 3 x 1 cells are never covered
        SetArea(table, 1, 3);
        auto engine = MakeFastEngine(table);
        test::SteppingHost host(1);
        host.realClock = true;
        std::string what = "no error";
        try {
          engine->RunSearchOnThreads(host, 600, 1000, &kept);
        } catch (const std::system_error& e) {
          what = "system error";
        }
        if (kept.Started() < 2 || kept.Started() >= 1000)
          return what + ", " + std::to_string(kept.Started()) + " started";
        SetTiles(table, {{"D", 1, 2, 10}, {"M", 1, 1, 1}});
        const SearchOutcome next = engine->RunSearchOnThreads(host, 600, 2, &kept);
        return what + (next == SearchOutcome::Covered ? ", then covered" : ", then not covered");
      },
      testsupport::ChildLimits().MemoryHeadroom(rlim_t{200} << 20));
  EXPECT_EQ(result, "system error, then covered");
#endif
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

// The search command takes the number of threads and the threads to run on from
// its request; the same seed and number give the same pattern, on the request's
// threads or on threads of the search's own, and a search on threads is no search on
// one.
TEST(SearchOnThreads, SearchCommandTakesTheJobs) {
  SearchThreads kept;
  auto run = [&](int32_t jobs, uint64_t seed, SearchThreads* threads = nullptr) {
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
    request.threads = threads;
    TDrawFrame view;
    const SearchResult result = Search(*engine, host, request, view);
    EXPECT_EQ(result.outcome, SearchOutcome::Covered);
    EXPECT_EQ(result.pattern, engine->Pattern());
    return result.pattern;
  };
  EXPECT_EQ(run(4, 21), run(4, 21));
  EXPECT_EQ(run(4, 21, &kept), run(4, 21));
  EXPECT_EQ(run(4, 21, &kept), run(4, 21, &kept));
  EXPECT_EQ(run(1, 21), run(1, 21));
  EXPECT_NE(run(4, 21), run(1, 21));
  EXPECT_EQ(kept.Started(), 4u);
}

}  // namespace
}  // namespace tiling
