// SPDX-License-Identifier: MIT
// The search command: its set-up order, what it makes of the limit and the seed, and
// how each method's end comes back as one outcome.
#include "engine/search_command.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/engine_support.h"

namespace tiling {
namespace {

using test::CheckPattern;
using test::ErrorOf;
using test::ScriptedRandom;
using test::SetArea;
using test::SetTiles;
using test::SteppingHost;
using test::TileDef;

class SearchCommand : public ::testing::TestWithParam<test::NamedFactory> {
 protected:
  PlainTileTable table;
  std::unique_ptr<FillEngine> owned = GetParam().make(table);
  FillEngine& engine = *owned;
  TDrawFrame view;

  static SearchRequest Request(SearchMethod method, std::optional<int32_t> maxSeconds) {
    SearchRequest request;
    request.method = method;
    request.maxSeconds = maxSeconds;
    return request;
  }
};

TEST_P(SearchCommand, ScalesTheViewBeforeLoadingTheTiles) {
  ScriptedRandom rng;
  SteppingHost host(rng);
  SetTiles(table, {{"A", 2, 2, 100}});
  SetArea(table, 12, 8);
  SearchRequest request;
  request.panelWidth = 429;
  request.panelHeight = 439;
  view = TDrawFrame{10, 20, 0, 0};
  EXPECT_EQ(Search(engine, host, request, view).outcome, SearchOutcome::Covered);
  EXPECT_EQ(view, (TDrawFrame{10, 20, 70, 70}));
  EXPECT_EQ(engine.Pattern().Count(), 24);

  // A load error comes after the scaling.
  SetTiles(table, {{"A", 2002, 2, 1}});
  SetArea(table, 12, 8);
  request.panelWidth = request.panelHeight = 100;
  EXPECT_EQ(ErrorOf([&] { Search(engine, host, request, view); }), "Range check error");
  EXPECT_EQ(view, (TDrawFrame{10, 20, 8 * 2, 8 * 2}));

  // A scaling error comes before the load and the reset: the pattern stays, for the
  // exhaustive search as for the random fill.
  SetTiles(table, {{"A", 2, 2, 1}});
  SetArea(table, 1, 1);
  request.panelWidth = 429;
  request.panelHeight = 439;
  for (SearchMethod method : {SearchMethod::RandomFill, SearchMethod::Exhaustive}) {
    request.method = method;
    EXPECT_EQ(ErrorOf([&] { Search(engine, host, request, view); }), "Division by zero");
    EXPECT_EQ(view, (TDrawFrame{10, 20, 16, 16}));
    EXPECT_EQ(engine.Pattern().Count(), 24);
    EXPECT_EQ(engine.Tiles()[1].Height, 1001) << "the supply was not reloaded";
  }
  EXPECT_EQ(host.started, 1);
}

// Each method on an area that takes it many message rounds: the limit decides when
// it ends, or the stop request raised at round 3 does.
TEST_P(SearchCommand, TheLimitMeansTheSameToEveryMethod) {
  struct Case {
    const char* name;
    SearchMethod method;
    std::optional<int32_t> maxSeconds;
    double tick;  // seconds the clock moves per message round
    SearchOutcome outcome;
    int rounds;
  };
  const Case cases[] = {
      // A negative limit has passed at once, even on a clock that stands still.
      {"fill, negative", SearchMethod::RandomFill, -1, 0.0, SearchOutcome::GaveUp, 1},
      // 0 seconds have not passed while the clock stands still: the fill restarts.
      {"fill, 0", SearchMethod::RandomFill, 0, 0.0, SearchOutcome::Stopped, 3},
      {"fill, 30", SearchMethod::RandomFill, 30, 1e6, SearchOutcome::GaveUp, 1},
      {"fill, none", SearchMethod::RandomFill, std::nullopt, 1e6, SearchOutcome::Stopped, 3},
      {"exhaustive, negative", SearchMethod::Exhaustive, -1, 1.0, SearchOutcome::GaveUp, 1},
      {"exhaustive, negative, clock standing", SearchMethod::Exhaustive, -1, 0.0, SearchOutcome::GaveUp, 1},
      {"exhaustive, 0, clock standing", SearchMethod::Exhaustive, 0, 0.0, SearchOutcome::Stopped, 3},
      {"exhaustive, 30", SearchMethod::Exhaustive, 30, 1e6, SearchOutcome::GaveUp, 1},
      {"exhaustive, none", SearchMethod::Exhaustive, std::nullopt, 1e6, SearchOutcome::Stopped, 3},
      {"count, negative", SearchMethod::Count, -1, 1.0, SearchOutcome::GaveUp, 1},
      {"count, negative, clock standing", SearchMethod::Count, -1, 0.0, SearchOutcome::GaveUp, 1},
      {"count, 0, clock standing", SearchMethod::Count, 0, 0.0, SearchOutcome::Stopped, 3},
      {"count, 30", SearchMethod::Count, 30, 1e6, SearchOutcome::GaveUp, 1},
      {"count, none", SearchMethod::Count, std::nullopt, 1e6, SearchOutcome::Stopped, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.method == SearchMethod::RandomFill) {
      // Every fill ends at a dead end with the last cell free.
      SetTiles(table, {{"D", 1, 2, 10}});
      SetArea(table, 1, 3);
    } else {
      // Thousands of states under a laying rule, which keeps no memory of dead ones.
      SetTiles(table, {{"T", 1, 3, 200}, {"D", 1, 2, 200}});
      SetArea(table, 20, 20);
    }
    ScriptedRandom rng;
    SteppingHost host(rng);
    host.tick = c.tick;
    host.stopAfter = 3;
    SearchRequest request = Request(c.method, c.maxSeconds);
    request.rules = LayingRules{true, 6};
    if (c.method == SearchMethod::RandomFill) request.rules = LayingRules{};
    const SearchResult result = Search(engine, host, request, view);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(host.processed, c.rounds);
    const char* expected = c.method == SearchMethod::Exhaustive ? kCutShortMessage : kGaveUpMessage;
    const bool gaveUpMessage = !host.messages.empty() && host.messages.back() == expected;
    EXPECT_EQ(gaveUpMessage, c.outcome == SearchOutcome::GaveUp && c.method != SearchMethod::Count);
    if (c.method == SearchMethod::Count) {
      EXPECT_FALSE(result.count.complete);
    }
  }
}

// The fallback: the random fill for a second, then the exhaustive search for the rest
// of the limit, the random fill's give-up message held back. The clock moves two
// seconds at each dead end, so the random fill gives up at its first.
TEST_P(SearchCommand, TheFallbackGoesOnWithTheExhaustiveSearch) {
  struct Case {
    const char* name;
    int64_t width;
    std::vector<TileDef> tiles;
    std::vector<uint64_t> draws;
    std::optional<int32_t> maxSeconds;
    bool fellBack;
    SearchOutcome outcome;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      // 1 x 4 of a 1 x 3, a 1 x 1 and a 1 x 2: the 1 x 2 drawn first leaves a cell no
      // tile left covers; the exhaustive search lays the 1 x 3 and the 1 x 1.
      {"covered by the exhaustive search",
       4,
       {{"T", 1, 3, 1}, {"S", 1, 1, 1}, {"D", 1, 2, 1}},
       {1, 0, 0, 0, 0, 0},
       30,
       true,
       SearchOutcome::Covered,
       {}},
      {"no limit",
       4,
       {{"T", 1, 3, 1}, {"S", 1, 1, 1}, {"D", 1, 2, 1}},
       {1, 0, 0, 0, 0, 0},
       std::nullopt,
       true,
       SearchOutcome::Covered,
       {}},
      {"proved untileable", 3, {{"D", 1, 2, 10}}, {}, 30, true, SearchOutcome::Exhausted, {kNoTilingMessage}},
      // Wider than the old 30 cells: the exhaustive search takes it and proves it.
      {"past the old limits", 41, {{"D", 1, 2, 30}}, {}, 30, true, SearchOutcome::Exhausted, {kNoTilingMessage}},
      // A limit of a second or less leaves nothing to go on with.
      {"limit of a second", 3, {{"D", 1, 2, 10}}, {}, 1, false, SearchOutcome::GaveUp, {kGaveUpMessage}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetTiles(table, c.tiles);
    SetArea(table, 1, c.width);
    ScriptedRandom rng(c.draws);
    SteppingHost host(rng);
    host.tick = 2.0;
    SearchRequest request = Request(SearchMethod::RandomFill, c.maxSeconds);
    request.fallback = true;
    const SearchResult result = Search(engine, host, request, view);
    EXPECT_EQ(result.fellBack, c.fellBack);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(host.messages, c.messages);
    if (c.outcome == SearchOutcome::GaveUp) {
      EXPECT_EQ(result.pattern.Count(), (c.width - 1) / 2) << "the last fill is the pattern";
      EXPECT_EQ(engine.Pattern(), result.pattern);
    }
    if (c.outcome == SearchOutcome::Covered) {
      CheckPattern(result.pattern, static_cast<int>(c.width), 1, c.tiles, true);
      EXPECT_EQ(result.pattern.Count(), 2);
    }
  }
}

TEST_P(SearchCommand, ExhaustedIsOneOutcomeForTheSearchAndTheCount) {
  SetTiles(table, {{"D", 1, 2, 10}});
  SetArea(table, 1, 3);
  ScriptedRandom rng;
  SteppingHost host(rng);
  const SearchResult searched = Search(engine, host, Request(SearchMethod::Exhaustive, 30), view);
  EXPECT_EQ(searched.outcome, SearchOutcome::Exhausted);
  EXPECT_EQ(host.messages, std::vector<std::string>{kNoTilingMessage});
  EXPECT_EQ(searched.pattern.Count(), 0);

  host.messages.clear();
  const SearchResult none = Search(engine, host, Request(SearchMethod::Count, std::nullopt), view);
  EXPECT_EQ(none.outcome, SearchOutcome::Exhausted);
  EXPECT_TRUE(none.count.complete);
  EXPECT_EQ(none.count.ToString(), "0");
  EXPECT_TRUE(host.messages.empty());

  // A complete count is Exhausted too; the count draws nothing, so the view and the
  // pattern stay as they were.
  SetArea(table, 2, 3);
  view = TDrawFrame{1, 2, 3, 4};
  const SearchResult three = Search(engine, host, Request(SearchMethod::Count, std::nullopt), view);
  EXPECT_EQ(three.outcome, SearchOutcome::Exhausted);
  EXPECT_EQ(three.count.ToString(), "3");
  EXPECT_EQ(view, (TDrawFrame{1, 2, 3, 4}));
  EXPECT_EQ(engine.Pattern().Count(), 0);
}

TEST_P(SearchCommand, ASeedStartsTheDrawsAgainAndNoSeedDrawsOn) {
  SetTiles(table, {{"A", 1, 2, 40}, {"B", 2, 2, 20}, {"C", 1, 1, 20}});
  SetArea(table, 6, 8);
  ScriptedRandom rng;
  SteppingHost host(rng);
  SearchRequest request;
  request.seed = 7;
  const SearchResult first = Search(engine, host, request, view);
  ASSERT_EQ(first.outcome, SearchOutcome::Covered);
  EXPECT_EQ(first.pattern, engine.Pattern());
  EXPECT_EQ(first.fill.placements, engine.Stats().placements);
  request.seed.reset();
  const SearchResult second = Search(engine, host, request, view);
  request.seed = 7;
  EXPECT_EQ(Search(engine, host, request, view).pattern, first.pattern);

  // The same two searches on a generator seeded once by hand.
  PlainTileTable otherTable = table;
  auto other = GetParam().make(otherTable);
  ScriptedRandom otherRng({}, 7);
  SteppingHost otherHost(otherRng);
  EXPECT_EQ(Search(*other, otherHost, SearchRequest{}, view).pattern, first.pattern);
  EXPECT_EQ(Search(*other, otherHost, SearchRequest{}, view).pattern, second.pattern);
  EXPECT_NE(second.pattern, first.pattern);
}

TEST_P(SearchCommand, TheRulesGoIntoTheEngineForEveryMethod) {
  SetTiles(table, {{"A", 1, 2, 40}, {"B", 2, 2, 20}});
  SetArea(table, 6, 8);
  ScriptedRandom rng({}, 3);
  SteppingHost host(rng);
  host.tick = 0.001;  // the random fill needs some thousand fills under the rule
  for (SearchMethod method : {SearchMethod::RandomFill, SearchMethod::Exhaustive, SearchMethod::Count}) {
    SearchRequest request = Request(method, 30);
    request.rules = LayingRules{true, 0};
    const SearchResult result = Search(engine, host, request, view);
    EXPECT_EQ(engine.Rules(), request.rules);
    if (method != SearchMethod::Count) {
      ASSERT_EQ(result.outcome, SearchOutcome::Covered);
      EXPECT_TRUE(ObeysLayingRules(result.pattern, 8, 6, result.unitSize, request.rules));
    }
    request.rules = LayingRules{};
    Search(engine, host, request, view);
    EXPECT_FALSE(engine.Rules().Active());
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, SearchCommand, ::testing::ValuesIn(test::EngineFactories()), test::FactoryName);

}  // namespace
}  // namespace tiling
