// SPDX-License-Identifier: MIT
// The random fill search: known answers, the draws it makes, how it ends, and the
// exact cover invariant over many seeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "engine/convert.h"
#include "support/engine_support.h"

namespace tiling {
namespace {

using test::CheckPattern;
using test::Describe;
using test::ErrorOf;
using test::Placed;
using test::ScriptedRandom;
using test::SetArea;
using test::SetTiles;
using test::SteppingHost;
using test::TileDef;

const char kGaveUp[] = "No complete tilings found in \rRetry or increase tile set and then retry";

class Search : public ::testing::TestWithParam<test::NamedFactory> {
 protected:
  PlainTileTable table;
  std::unique_ptr<FillEngine> owned = GetParam().make(table);
  FillEngine& engine = *owned;

  SearchOutcome Run(SteppingHost& host, int32_t maxRunSecs = 30) { return engine.RunSearch(host, maxRunSecs); }
};

// ---- Known answers ----------------------------------------------------------------

struct KnownCase {
  const char* name;
  int64_t height, width;  // the area, in grid units (the unit is 1)
  std::vector<TileDef> tiles;
  std::vector<TPlacedTile> placements;
};

std::vector<KnownCase> KnownCases() {
  std::vector<TPlacedTile> tall;
  for (int k = 0; k < 20; ++k) tall.push_back(Placed(k % 4, 5 * (k / 4), 1, 5, "V"));
  return {
      {"1 x 1", 1, 1, {{"A", 1, 1, 1, "0000FF"}}, {Placed(0, 0, 1, 1, "A", 255)}},
      {"1 wide, 4 high", 4, 1, {{"D", 1, 2, 2}}, {Placed(0, 0, 1, 2, "D"), Placed(0, 2, 1, 2, "D")}},
      {"4 wide, 1 high", 1, 4, {{"L", 1, 4, 1}}, {Placed(0, 0, 4, 1, "L")}},
      // A spare type of count 0 keeps the unit at 1.
      {"20 x 20", 20, 20, {{"BIG", 20, 20, 1}, {"ONE", 1, 1, 0}}, {Placed(0, 0, 20, 20, "BIG")}},
      {"4 across, 25 down", 25, 4, {{"V", 1, 5, 20}}, tall},
      // The largest area and the longest side.
      {"1000 x 1000", 1000, 1000, {{"HUGE", 1000, 1000, 1}, {"ONE", 1, 1, 0}}, {Placed(0, 0, 1000, 1000, "HUGE")}},
      {"1000 across, 3 down",
       3,
       1000,
       {{"P", 1, 1000, 3}},
       {Placed(0, 0, 1000, 1, "P"), Placed(0, 1, 1000, 1, "P"), Placed(0, 2, 1000, 1, "P")}},
  };
}

TEST_P(Search, KnownAnswersWhateverTheDraws) {
  for (const KnownCase& c : KnownCases()) {
    for (uint64_t seed : {1u, 2u, 3u, 99u}) {
      SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
      SetTiles(table, c.tiles);
      SetArea(table, c.height, c.width);
      ScriptedRandom rng({}, seed);
      SteppingHost host(rng);
      host.stop = true;  // left from an earlier search: the start clears it
      EXPECT_EQ(Run(host), SearchOutcome::Covered);
      EXPECT_EQ(engine.Pattern().Placements, c.placements) << Describe(engine.Pattern());
      EXPECT_EQ(engine.Pattern().AreaH, c.height);
      EXPECT_EQ(engine.Pattern().AreaW, c.width);
      EXPECT_EQ(host.processed, 0) << "covered in the first fill";
      EXPECT_TRUE(host.messages.empty());
      EXPECT_EQ(host.stopCleared, 1);
      EXPECT_EQ(host.started, 1);
    }
  }
}

TEST_P(Search, IdsAreCutToSixCharactersInPlacements) {
  struct Case {
    const char* id;
    const char* recorded;
  };
  for (const Case& c : {Case{"ABCDEFGH", "ABCDEF"}, Case{"ABCDEFG", "ABCDEF"}, Case{"ABCDEF", "ABCDEF"},
                        Case{"AB", "AB"}, Case{"", ""}}) {
    SetTiles(table, {{c.id, 1, 1, 1}});
    ScriptedRandom rng;
    SteppingHost host(rng);
    ASSERT_EQ(Run(host), SearchOutcome::Covered);
    ASSERT_EQ(engine.Pattern().Count(), 1);
    EXPECT_EQ(engine.Pattern().Placements[0].Id, c.recorded);
    EXPECT_EQ(engine.Tiles()[1].Id, c.id);
  }
}

TEST_P(Search, ThreeByOneIsCoveredInTheFirstFillInEitherOrder) {
  struct Case {
    const char* name;
    std::vector<uint64_t> script;
    std::vector<TPlacedTile> placements;
  };
  // At the corner the candidates are (1,1) then (2,1); each attempt draws the
  // candidate, the type among the matches and the orientation.
  const std::vector<Case> cases = {
      {"long tile first", {1, 0, 0, 0, 0, 0}, {Placed(0, 0, 2, 1, "L"), Placed(2, 0, 1, 1, "S")}},
      {"long tile first, turned: falls back upright",
       {1, 0, 1, 0, 0, 1},
       {Placed(0, 0, 2, 1, "L"), Placed(2, 0, 1, 1, "S")}},
      {"square first", {0, 0, 0, 0, 0, 0}, {Placed(0, 0, 1, 1, "S"), Placed(1, 0, 2, 1, "L")}},
      {"square first, long one turned", {0, 0, 1, 0, 0, 1}, {Placed(0, 0, 1, 1, "S"), Placed(1, 0, 2, 1, "L")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetTiles(table, {{"L", 1, 2, 1}, {"S", 1, 1, 1}});
    SetArea(table, 1, 3);
    ScriptedRandom rng(c.script);
    SteppingHost host(rng);
    EXPECT_EQ(Run(host), SearchOutcome::Covered);
    EXPECT_EQ(engine.Pattern().Placements, c.placements) << Describe(engine.Pattern());
    EXPECT_EQ(rng.calls, (std::vector<uint64_t>{2, 1, 2, 1, 1, 2}));
    EXPECT_EQ(host.processed, 0);
    EXPECT_EQ(engine.Tiles()[1].Count, 0);
    EXPECT_EQ(engine.Tiles()[2].Count, 0);
    EXPECT_EQ(engine.Supply(1, 2), 0);
    EXPECT_EQ(engine.Supply(2, 1), 0);
    EXPECT_EQ(engine.Supply(1, 1), 0);
  }
}

// ---- The draws: candidates, weights, orientation ---------------------------------

struct DrawCase {
  const char* name;
  int64_t height, width;
  std::vector<TileDef> tiles;
  std::vector<uint64_t> script;
  std::vector<uint64_t> firstCalls;  // n of the first draws
  const char* firstId;               // type of the first placement
};

TEST_P(Search, CandidatesAndWeightedTypeDraw) {
  // 3 across, 2 down, with C 1x1, A 1x2 and B 1x3: the candidates in column order
  // are (1,1) C, (1,2) A, (2,1) A, (3,1) B: A fits both ways and is listed twice, the
  // square C once. Row order would give C, A, B, A.
  const std::vector<TileDef> cab = {{"C", 1, 1, 1}, {"A", 1, 2, 2}, {"B", 1, 3, 3}};
  const std::vector<DrawCase> cases = {
      {"order, entry 1", 2, 3, cab, {0, 0, 0}, {4, 1, 2}, "C"},
      {"order, entry 2", 2, 3, cab, {1, 1, 0}, {4, 2, 2}, "A"},
      {"order, entry 3", 2, 3, cab, {2, 0, 1}, {4, 2, 2}, "A"},
      {"order, entry 4", 2, 3, cab, {3, 2, 0}, {4, 3, 2}, "B"},
      // Types of the drawn size weighted by their counts; count 0 adds nothing.
      {"weight, low end of A",
       1,
       1,
       {{"A", 1, 1, 3}, {"Z", 1, 1, 0}, {"W", 1, 2, 4}, {"B", 1, 1, 5}},
       {0, 0},
       {1, 8, 2},
       "A"},
      {"weight, high end of A",
       1,
       1,
       {{"A", 1, 1, 3}, {"Z", 1, 1, 0}, {"W", 1, 2, 4}, {"B", 1, 1, 5}},
       {0, 2},
       {1, 8, 2},
       "A"},
      {"weight, low end of B",
       1,
       1,
       {{"A", 1, 1, 3}, {"Z", 1, 1, 0}, {"W", 1, 2, 4}, {"B", 1, 1, 5}},
       {0, 3},
       {1, 8, 2},
       "B"},
      {"weight, high end of B",
       1,
       1,
       {{"A", 1, 1, 3}, {"Z", 1, 1, 0}, {"W", 1, 2, 4}, {"B", 1, 1, 5}},
       {0, 7},
       {1, 8, 2},
       "B"},
      {"count 0 types are no candidates",
       1,
       2,
       {{"Z2", 1, 2, 0}, {"Z1", 1, 1, 0}, {"B", 1, 1, 2}},
       {0, 0},
       {1, 2, 2},
       "B"},
      {"a negative count lowers the total", 1, 1, {{"N", 1, 1, -3}, {"A", 1, 1, 5}}, {0, 1}, {1, 2, 2}, "A"},
      // Both orientations of the drawn size match: P 1x2 and Q 2x1 share 3 tiles.
      {"both orientations, P", 2, 2, {{"P", 1, 2, 1}, {"Q", 2, 1, 2}}, {1, 0}, {2, 3, 2}, "P"},
      {"both orientations, Q", 2, 2, {{"P", 1, 2, 1}, {"Q", 2, 1, 2}}, {0, 1}, {2, 3, 2}, "Q"},
      // Counts at the 32-bit edge: the running total needs 64 bits.
      {"two full counts",
       1,
       2,
       {{"A", 1, 1, INT32_MAX}, {"B", 1, 1, INT32_MAX}},
       {0, 4294967293u},
       {1, 4294967294u, 2},
       "B"},
      {"lowest and highest counts",
       1,
       1,
       {{"A", 1, 1, INT32_MIN}, {"B", 1, 1, INT32_MAX}, {"C", 1, 1, INT32_MAX}},
       {0, 2147483645u},
       {1, 2147483646u, 2},
       "C"},
  };
  for (const DrawCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetTiles(table, c.tiles);
    SetArea(table, c.height, c.width);
    ScriptedRandom rng(c.script);
    SteppingHost host(rng);
    // The first placement as it stands when the next attempt draws (or at the end).
    TSavedfig first;
    rng.onCall = [&](size_t made) {
      if (made == 3) first = engine.Pattern();
    };
    Run(host, 1000);
    if (rng.calls.size() <= 3) first = engine.Pattern();
    ASSERT_GE(rng.calls.size(), c.firstCalls.size());
    EXPECT_EQ(
        std::vector<uint64_t>(rng.calls.begin(), rng.calls.begin() + static_cast<std::ptrdiff_t>(c.firstCalls.size())),
        c.firstCalls);
    ASSERT_GE(first.Count(), 1);
    EXPECT_EQ(first.Placements[0].Id, c.firstId);
  }
}

TEST_P(Search, TwoFullCountsBothDrawnFrom) {
  SetTiles(table, {{"A", 1, 1, INT32_MAX}, {"B", 1, 1, INT32_MAX}});
  SetArea(table, 1, 2);
  ScriptedRandom rng({0, 4294967293u, 0, 0, 0, 0});
  SteppingHost host(rng);
  ASSERT_EQ(Run(host), SearchOutcome::Covered);
  EXPECT_EQ(engine.Pattern().Placements, (std::vector<TPlacedTile>{Placed(0, 0, 1, 1, "B"), Placed(1, 0, 1, 1, "A")}));
  EXPECT_EQ(rng.calls, (std::vector<uint64_t>{1, 4294967294u, 2, 1, 4294967293u, 2}));
  EXPECT_EQ(engine.Tiles()[1].Count, INT32_MAX - 1);
  EXPECT_EQ(engine.Tiles()[2].Count, INT32_MAX - 1);
  EXPECT_EQ(engine.Supply(1, 1), int64_t{2} * INT32_MAX - 2);
}

TEST_P(Search, CountZeroIsNeverPlaced) {
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    SetTiles(table, {{"Z", 1, 1, 0}, {"B", 1, 1, 2}, {"Y", 1, 2, 0}});
    SetArea(table, 1, 2);
    ScriptedRandom rng({}, seed);
    SteppingHost host(rng);
    ASSERT_EQ(Run(host), SearchOutcome::Covered);
    EXPECT_EQ(engine.Pattern().Placements,
              (std::vector<TPlacedTile>{Placed(0, 0, 1, 1, "B"), Placed(1, 0, 1, 1, "B")}));
  }
}

TEST_P(Search, MoreThanThirtyCandidatesAtOneCell) {
  // 16 non-square sizes that all fit both ways in 7 x 7: 32 candidates at the corner.
  std::vector<TileDef> tiles;
  for (int h = 1; h <= 7 && tiles.size() < 16; ++h)
    for (int w = 7; w > h && tiles.size() < 16; --w)
      tiles.push_back({"T" + std::to_string(h) + std::to_string(w), h, w, 50});
  ASSERT_EQ(tiles.size(), 16u);
  SetTiles(table, tiles);
  SetArea(table, 7, 7);
  ScriptedRandom rng({}, 5);
  SteppingHost host(rng);
  SearchOutcome outcome{};
  EXPECT_EQ(ErrorOf([&] { outcome = Run(host, 100000); }), "");
  ASSERT_FALSE(rng.calls.empty());
  EXPECT_EQ(rng.calls[0], 32u);
  EXPECT_EQ(outcome, SearchOutcome::Covered);
  CheckPattern(engine.Pattern(), 7, 7, tiles, true);
}

TEST_P(Search, AnyNumberOfCandidatesAtOneCell) {
  // 256 types of every size up to 16 x 16 in a 40 x 40 area: 256 candidates at the
  // corner, each size listed once by columns and then rows.
  std::vector<TileDef> tiles;
  for (int h = 1; h <= 16; ++h)
    for (int w = 1; w <= 16; ++w)
      tiles.push_back({"T" + std::to_string(h) + "x" + std::to_string(w), h, w, h * w == 1 ? 1600 : 9});
  SetTiles(table, tiles);
  SetArea(table, 40, 40);
  ScriptedRandom rng({255, 0, 0}, 5);
  SteppingHost host(rng);
  SearchOutcome outcome{};
  EXPECT_EQ(ErrorOf([&] { outcome = Run(host, 100000); }), "");
  ASSERT_GE(rng.calls.size(), 3u);
  EXPECT_EQ(rng.calls[0], 256u);
  // The last candidate is 16 columns by 16 rows: one type of it, 9 tiles.
  EXPECT_EQ(rng.calls[1], 9u);
  ASSERT_FALSE(engine.Pattern().Placements.empty());
  EXPECT_EQ(engine.Pattern().Placements[0], Placed(0, 0, 16, 16, "T16x16"));
  EXPECT_EQ(outcome, SearchOutcome::Covered);
  CheckPattern(engine.Pattern(), 40, 40, tiles, true);
}

// Areas wider than a machine word, several words of rows, sides past 20 cells: the
// fill covers them exactly, within the stock.
TEST_P(Search, CoversWideAreasAndLongSides) {
  struct Case {
    const char* name;
    int32_t height, width;
    std::vector<TileDef> tiles;
  };
  const std::vector<Case> cases = {
      {"12 x 150 dominoes and squares", 12, 150, {{"D", 1, 2, 1000}, {"Q", 2, 2, 200}, {"S", 1, 1, 2000}}},
      {"30 x 100, sides of 25 and 22",
       30,
       100,
       {{"P", 2, 25, 30}, {"B", 22, 3, 10}, {"T", 2, 3, 200}, {"S", 1, 1, 3000}}},
      {"3 x 1000 planks", 3, 1000, {{"P", 1, 999, 3}, {"S", 1, 1, 3}}},
      {"1000 x 1000", 1000, 1000, {{"S", 1, 1, 1000000}, {"Q", 2, 2, 1000}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetTiles(table, c.tiles);
    SetArea(table, c.height, c.width);
    ScriptedRandom rng({}, 7);
    SteppingHost host(rng);
    ASSERT_EQ(Run(host), SearchOutcome::Covered);
    // In one pass over the cells: each placement at the first free cell, inside the
    // area, sized as a type of its Id either way round, no type used past its count,
    // every cell covered once.
    const size_t cols = static_cast<size_t>(c.width);
    std::vector<uint8_t> cells(cols * static_cast<size_t>(c.height), 0);
    std::vector<int64_t> used(c.tiles.size(), 0);
    size_t firstFree = 0;
    for (const TPlacedTile& p : engine.Pattern().Placements) {
      ASSERT_EQ(static_cast<size_t>(p.Row) * cols + static_cast<size_t>(p.Col), firstFree);
      ASSERT_TRUE(p.W >= 1 && p.H >= 1 && p.Col + p.W <= c.width && p.Row + p.H <= c.height);
      size_t type = 0;
      while (type < c.tiles.size() && c.tiles[type].id != p.Id) ++type;
      ASSERT_LT(type, c.tiles.size()) << p.Id;
      const TileDef& t = c.tiles[type];
      ASSERT_TRUE((p.W == t.width && p.H == t.height) || (p.W == t.height && p.H == t.width)) << p.Id;
      ++used[type];
      for (int r = p.Row; r < p.Row + p.H; ++r)
        for (int col = p.Col; col < p.Col + p.W; ++col) {
          uint8_t& cell = cells[static_cast<size_t>(r) * cols + static_cast<size_t>(col)];
          ASSERT_EQ(cell, 0) << "cell " << col << "," << r << " covered twice";
          cell = 1;
        }
      while (firstFree < cells.size() && cells[firstFree] != 0) ++firstFree;
    }
    EXPECT_EQ(firstFree, cells.size()) << "every cell covered";
    for (size_t k = 0; k < c.tiles.size(); ++k) {
      EXPECT_LE(used[k], c.tiles[k].count) << c.tiles[k].id;
      EXPECT_EQ(engine.Tiles()[static_cast<int>(k) + 1].Count, c.tiles[k].count - used[k]) << c.tiles[k].id;
    }
  }
}

TEST_P(Search, PatternsKeepEveryPlacement) {
  SetTiles(table, {{"U", 1, 1, 900}});
  SetArea(table, 30, 30);
  ScriptedRandom rng;
  SteppingHost host(rng);
  ASSERT_EQ(Run(host), SearchOutcome::Covered);
  ASSERT_EQ(engine.Pattern().Count(), 900);
  for (int i = 0; i < 900; ++i)
    EXPECT_EQ(engine.Pattern().Placements[static_cast<size_t>(i)], Placed(i % 30, i / 30, 1, 1, "U")) << i;
  EXPECT_EQ(engine.Tiles()[1].Count, 0);
  EXPECT_EQ(host.processed, 0);
}

// ---- How the search ends ---------------------------------------------------------

struct GiveUpCase {
  const char* name;
  int64_t height, width;
  std::vector<TileDef> tiles;
  int32_t maxRunSecs;
  int deadEnds;    // dead ends handled, the last one giving up
  int placements;  // in the pattern left
};

TEST_P(Search, GivesUpAfterTheLimitWithTheLastFill) {
  // The clock moves one second at every dead end, so elapsed time equal to the limit
  // is seen and must restart.
  const std::vector<GiveUpCase> cases = {
      {"3 x 1 with only 1 x 2", 1, 3, {{"D", 1, 2, 5}}, 3, 4, 1},
      {"1 x 1 with only 2 x 3", 1, 1, {{"R", 2, 3, 5}}, 3, 4, 0},
      {"2 x 2 with one 1 x 2", 2, 2, {{"D", 1, 2, 1}}, 3, 4, 1},
      {"1 x 1 with count 0", 1, 1, {{"A", 1, 1, 0}}, 2, 3, 0},
      {"limit 0", 1, 3, {{"D", 1, 2, 5}}, 0, 1, 1},
  };
  for (const GiveUpCase& c : cases) {
    SCOPED_TRACE(c.name);
    PlainTileTable fresh;  // a new engine: the free-cell position starts at 0
    auto owned2 = GetParam().make(fresh);
    FillEngine& e = *owned2;
    SetTiles(fresh, c.tiles);
    SetArea(fresh, c.height, c.width);
    ScriptedRandom rng;
    SteppingHost host(rng);
    EXPECT_EQ(e.RunSearch(host, c.maxRunSecs), SearchOutcome::GaveUp);
    EXPECT_EQ(host.processed, c.deadEnds);
    EXPECT_EQ(host.messages, std::vector<std::string>{kGaveUp});
    EXPECT_EQ(e.Pattern().Count(), c.placements) << Describe(e.Pattern());
    EXPECT_EQ(e.Pattern().AreaH, c.height);
    EXPECT_EQ(e.Pattern().AreaW, c.width);
    EXPECT_EQ(e.Stats().fills, static_cast<uint64_t>(c.deadEnds));
    CheckPattern(e.Pattern(), static_cast<int>(c.width), static_cast<int>(c.height), c.tiles, false);
  }
}

TEST_P(Search, LimitZeroGivesUpOnceAnyTimeHasPassed) {
  SetTiles(table, {{"D", 1, 2, 5}});
  SetArea(table, 1, 3);
  ScriptedRandom rng;
  SteppingHost host(rng);
  host.onProcessMessages = [&](int k) { host.tick = k < 3 ? 0.0 : 0.001; };
  EXPECT_EQ(Run(host, 0), SearchOutcome::GaveUp);
  EXPECT_EQ(host.processed, 3);
  EXPECT_EQ(host.messages.size(), 1u);
}

TEST_P(Search, StopAtADeadEndLeavesAnEmptyPattern) {
  for (int64_t height : {1, 2}) {  // 3 x 1 with 1 x 2 tiles; 3 x 2 with one 1 x 2
    SetTiles(table, {{"D", 1, 2, height == 1 ? 5 : 1}});
    SetArea(table, height, 3);
    ScriptedRandom rng;
    SteppingHost host(rng);
    host.onProcessMessages = [&](int k) {
      if (k == 2) host.stop = true;
    };
    EXPECT_EQ(Run(host, 1000), SearchOutcome::Stopped);
    EXPECT_EQ(host.processed, 2) << "seen at the dead end where it was pressed";
    EXPECT_EQ(engine.Pattern().Count(), 0);
    EXPECT_EQ(engine.Pattern().AreaW, 3);
    EXPECT_EQ(engine.Pattern().AreaH, height);
    EXPECT_TRUE(host.messages.empty());
  }
}

TEST_P(Search, RestartsRereadTheTableAndTheArea) {
  // 3 x 1 with only 1 x 2 tiles cannot be covered until a 1 x 1 type is added.
  SetTiles(table, {{"D", 1, 2, 5}});
  SetArea(table, 1, 3);
  // Fill 1 places D; fill 2 (with S added) places S first.
  ScriptedRandom rng({0, 0, 0, 0, 0, 0});
  SteppingHost host(rng);
  host.onProcessMessages = [&](int k) {
    if (k == 1) table.AddTile("S", 1, 1, 5);
  };
  EXPECT_EQ(Run(host, 1000), SearchOutcome::Covered);
  // Fill 1 ended with the last cell free, so fill 2 is cut after its first tile
  // (the free-cell position carried over); fill 3 covers the area.
  EXPECT_EQ(host.processed, 2);
  CheckPattern(engine.Pattern(), 3, 1, {{"D", 1, 2, 5}, {"S", 1, 1, 5}}, true);

  // Widening the area to 4 makes it coverable with 1 x 2 tiles alone.
  SetTiles(table, {{"D", 1, 2, 5}});
  SetArea(table, 1, 3);
  SteppingHost host2(rng);
  host2.onProcessMessages = [&](int k) {
    if (k == 1) table.SetAreaWidth(4);
  };
  EXPECT_EQ(Run(host2, 1000), SearchOutcome::Covered);
  EXPECT_EQ(engine.Cols(), 4);
  EXPECT_EQ(engine.Pattern().AreaW, 4);
  CheckPattern(engine.Pattern(), 4, 1, {{"D", 1, 2, 5}}, true);
}

// The pattern records the area its fill was made in: the area read by the last
// restart, not one typed at the dead end where the search gave up.
TEST_P(Search, RecordsTheAreaOfTheFillItKeeps) {
  SetTiles(table, {{"R", 2, 3, 5}});
  SetArea(table, 1, 1);
  ScriptedRandom rng;
  SteppingHost host(rng);
  host.onProcessMessages = [&](int k) { table.SetAreaWidth(1 + k); };
  EXPECT_EQ(Run(host, 3), SearchOutcome::GaveUp);
  EXPECT_EQ(host.processed, 4);
  EXPECT_EQ(engine.Pattern().AreaW, 4);
  EXPECT_EQ(engine.Pattern().AreaH, 1);
}

// ---- The free-cell position carried over --------------------------------------

TEST_P(Search, FirstFillAfterALastCellDeadEndStopsAfterOneTile) {
  // 4 across, 1 down; A 1x2 (2 tiles), B 1x3. Fill 1 puts B first and ends with the
  // last cell free. After that restart the free-cell position is still the last cell,
  // so fill 2 is judged incomplete after its first tile; fill 3 covers the area.
  SetTiles(table, {{"A", 1, 2, 2}, {"B", 1, 3, 1}});
  SetArea(table, 1, 4);
  ScriptedRandom rng({1, 0, 0, /*fill 2*/ 0, 0, 0, /*fill 3*/ 0, 0, 0, 0, 0, 0});
  SteppingHost host(rng);
  EXPECT_EQ(Run(host, 1000), SearchOutcome::Covered);
  EXPECT_EQ(rng.calls, (std::vector<uint64_t>{2, 1, 2, 2, 2, 2, 2, 2, 2, 1, 1, 2}));
  EXPECT_EQ(host.processed, 2);
  EXPECT_EQ(host.repaints, 2) << "both dead ends found by the completion count";
  EXPECT_EQ(engine.Pattern().Placements, (std::vector<TPlacedTile>{Placed(0, 0, 2, 1, "A"), Placed(2, 0, 2, 1, "A")}));
}

TEST_P(Search, FreeCellPositionOfTheLastSearchJudgesTheFirstPass) {
  // 1 x 1 with only 2 x 3 tiles: no candidate at the corner. A new engine finds the
  // dead end at once; after a search that ended on the last cell of a 1 x 1 area, the
  // dead ends are found one pass later by the completion count, with a repaint.
  for (bool searchedBefore : {false, true}) {
    SCOPED_TRACE(searchedBefore ? "after a search" : "new engine");
    PlainTileTable t;
    auto owned2 = GetParam().make(t);
    FillEngine& e = *owned2;
    SetArea(t, 1, 1);
    if (searchedBefore) {
      SetTiles(t, {{"A", 1, 1, 1}});
      ScriptedRandom rng0;
      SteppingHost host0(rng0);
      ASSERT_EQ(e.RunSearch(host0, 30), SearchOutcome::Covered);
      ASSERT_EQ(e.FreeCol(), 1);
      ASSERT_EQ(e.FreeRow(), 1);
    }
    SetTiles(t, {{"R", 2, 3, 5}});
    ScriptedRandom rng;
    SteppingHost host(rng);
    EXPECT_EQ(e.RunSearch(host, 2), SearchOutcome::GaveUp);
    EXPECT_EQ(host.processed, 3);
    EXPECT_EQ(host.repaints, searchedBefore ? 3 : 0);
    EXPECT_EQ(e.Pattern().Count(), 0);
    EXPECT_TRUE(rng.calls.empty());
  }
}

TEST_P(Search, AreaWithoutCellsPlacesNothing) {
  // 0 columns: no cell to cover; the outcome depends on the free-cell position.
  for (int64_t height : {-1, 0, 5, 31}) {
    SetTiles(table, {{"A", 1, 1, 5}});
    SetArea(table, height, 0);
    ScriptedRandom rng;
    SteppingHost host(rng);
    EXPECT_EQ(ErrorOf([&] { Run(host, 3); }), "") << height;
    EXPECT_EQ(engine.Pattern().Count(), 0) << height;
    EXPECT_LE(host.processed, 4) << height;
  }
}

// ---- The exact cover invariant --------------------------------------------------

INSTANTIATE_TEST_SUITE_P(Engines, Search, ::testing::ValuesIn(test::EngineFactories()), test::FactoryName);

class SearchInvariant : public ::testing::TestWithParam<test::NamedFactory> {};

TEST_P(SearchInvariant, EveryCoveredPatternIsAnExactCoverWithinTheStock) {
  int covered = 0, gaveUp = 0;
  for (uint64_t seed = 1; seed <= 400; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    DefaultRandom gen(seed * 7919);
    const int unit = 1 + static_cast<int>(gen.Random(3));
    const int types = 1 + static_cast<int>(gen.Random(5));
    std::vector<TileDef> lengthTiles;
    for (int k = 0; k < types; ++k)
      lengthTiles.push_back({"T" + std::to_string(k + 1), (1 + static_cast<int>(gen.Random(4))) * unit,
                             (1 + static_cast<int>(gen.Random(4))) * unit, static_cast<int64_t>(gen.Random(9)),
                             ColorToHex(static_cast<int32_t>(gen.Random(0x1000000)))});
    int32_t expectedUnit = 0;  // 1 to 4, from the sides just drawn
    for (const TileDef& t : lengthTiles)
      expectedUnit = std::gcd(expectedUnit, std::gcd(static_cast<int32_t>(t.height), static_cast<int32_t>(t.width)));
    // 1 to 6 cells each way, plus a part of a unit that the grid leaves out.
    const int64_t height = (1 + static_cast<int>(gen.Random(6))) * expectedUnit +
                           static_cast<int>(gen.Random(static_cast<uint64_t>(expectedUnit)));
    const int64_t width = (1 + static_cast<int>(gen.Random(6))) * expectedUnit +
                          static_cast<int>(gen.Random(static_cast<uint64_t>(expectedUnit)));

    PlainTileTable table;
    auto owned = GetParam().make(table);
    FillEngine& engine = *owned;
    SetTiles(table, lengthTiles);
    SetArea(table, height, width);
    ScriptedRandom rng({}, seed);
    SteppingHost host(rng);
    const SearchOutcome outcome = engine.RunSearch(host, 20);

    ASSERT_EQ(engine.UnitSize(), expectedUnit);
    const int cols = static_cast<int>(width / expectedUnit), rows = static_cast<int>(height / expectedUnit);
    ASSERT_EQ(engine.Cols(), cols);
    ASSERT_EQ(engine.Rows(), rows);
    std::vector<TileDef> gridTiles = lengthTiles;
    for (TileDef& t : gridTiles) {
      t.height /= expectedUnit;
      t.width /= expectedUnit;
    }
    const auto used = CheckPattern(engine.Pattern(), cols, rows, gridTiles, outcome == SearchOutcome::Covered);
    for (const TPlacedTile& p : engine.Pattern().Placements) {
      const int k = std::stoi(p.Id.substr(1));
      EXPECT_EQ(p.Color, HexToInt(lengthTiles[static_cast<size_t>(k - 1)].color));
    }
    ASSERT_NE(outcome, SearchOutcome::Stopped);
    if (outcome == SearchOutcome::Covered) {
      ++covered;
      EXPECT_TRUE(host.messages.empty());
      for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c) EXPECT_TRUE(engine.Covered(r, c));
      // The stock shows what the covering fill left.
      for (int k = 1; k <= types; ++k) {
        const TileDef& t = gridTiles[static_cast<size_t>(k - 1)];
        EXPECT_EQ(engine.Tiles()[k].Count, t.count - (used.count(t.id) ? used.at(t.id) : 0)) << t.id;
      }
    } else {
      ++gaveUp;
      EXPECT_EQ(host.messages, std::vector<std::string>{kGaveUp});
    }
  }
  EXPECT_GE(covered, 100) << "too few covered tables to mean much";
  EXPECT_GE(gaveUp, 20) << "too few tables that give up to mean much";
}

INSTANTIATE_TEST_SUITE_P(Engines, SearchInvariant, ::testing::ValuesIn(test::EngineFactories()), test::FactoryName);

TEST(DefaultRandom, SeededDrawsStayInRangeAndRepeat) {
  DefaultRandom a(42), b(42), c(43);
  bool differs = false;
  for (uint64_t n : {1ull, 2ull, 3ull, 7ull, 1000ull, 4294967294ull, 0xFFFFFFFFFFFFFFFFull}) {
    for (int i = 0; i < 200; ++i) {
      const uint64_t x = a.Random(n);
      EXPECT_LT(x, n);
      EXPECT_EQ(x, b.Random(n));
      if (x != c.Random(n)) differs = true;
    }
  }
  EXPECT_TRUE(differs);
  // Every value of a small range comes up.
  std::vector<int> seen(6, 0);
  for (int i = 0; i < 600; ++i) ++seen[a.Random(6)];
  for (int v : seen) EXPECT_GT(v, 50);
}

// SplitMix64 from the state 0 gives the sequence's published outputs; Mix64 is the
// first output from its argument, and a seed's generator state is the first four.
TEST(DefaultRandom, SeedsThroughSplitMix64) {
  const uint64_t first[] = {0xE220A8397B1DCDAFull, 0x6E789E6AA1B965F4ull, 0x06C45D188009454Full, 0xF88BB8A8724C81ECull};
  uint64_t x = 0;
  Xoshiro256 g;
  g.Seed(0);
  for (int i = 0; i < 4; ++i) {
    const uint64_t state = x;
    EXPECT_EQ(Mix64(state), first[i]);
    EXPECT_EQ(SplitMix64(x), first[i]);
    EXPECT_EQ(g.s[i], first[i]);
  }
  EXPECT_EQ(x, 4 * 0x9E3779B97F4A7C15ull);
}

}  // namespace
}  // namespace tiling
