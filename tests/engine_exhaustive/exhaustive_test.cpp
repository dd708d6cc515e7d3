// SPDX-License-Identifier: MIT
#include "engine/exhaustive.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/convert.h"
#include "engine/errors.h"
#include "engine/exclusions.h"
#include "engine/reference_engine.h"
#include "support/engine_support.h"

namespace tiling::test {
namespace {

// Checks that a pattern covers the area of cols x rows cells exactly, with every
// placement at the first free cell of its moment, of the size of a tile type with its
// Id and colour, and no type used more often than its count. Returns "" or the fault.
std::string CoverFault(const TSavedfig& pattern, int cols, int rows, const std::vector<TileDef>& tiles, int unit,
                       const PlainTileTable& table) {
  std::vector<int> grid(static_cast<size_t>(cols * rows), 0);
  std::map<std::string, int64_t> used;
  int first = 0;  // the first free cell in row-major order: it only moves on
  for (const TPlacedTile& p : pattern.Placements) {
    while (first < cols * rows && grid[static_cast<size_t>(first)] != 0) ++first;
    if (p.Row * cols + p.Col != first) return "placement not at the first free cell";
    if (p.Col + p.W > cols || p.Row + p.H > rows) return "placement leaves the area";
    for (int r = p.Row; r < p.Row + p.H; ++r)
      for (int c = p.Col; c < p.Col + p.W; ++c) {
        if (grid[static_cast<size_t>(r * cols + c)] != 0) return "overlap";
        grid[static_cast<size_t>(r * cols + c)] = 1;
      }
    bool typeFound = false;
    for (size_t t = 0; t < tiles.size(); ++t) {
      const TileDef& row = tiles[t];
      const int h = static_cast<int>(row.height / unit);
      const int w = static_cast<int>(row.width / unit);
      if (p.Id == row.id.substr(0, 6) && ((p.W == w && p.H == h) || (p.W == h && p.H == w)) &&
          p.Color == HexToInt(table.Cell(kColColor, static_cast<int>(t) + 1)))
        typeFound = true;
    }
    if (!typeFound) return "placement of no tile type: " + p.Id;
    ++used[p.Id];
  }
  for (int v : grid)
    if (v == 0) return "cell left free";
  for (const TileDef& row : tiles)
    if (used[row.id.substr(0, 6)] > std::max<int64_t>(row.count, 0)) return "too many tiles of " + row.id;
  return "";
}

// The placements as text, to tell patterns apart.
std::string Signature(const TSavedfig& p) {
  std::string s;
  for (const TPlacedTile& t : p.Placements)
    s += std::to_string(t.Col) + "," + std::to_string(t.Row) + "," + std::to_string(t.W) + "," + std::to_string(t.H) +
         t.Id + ";";
  return s;
}

struct SearchRun {
  ExhaustiveOutcome outcome;
  TSavedfig pattern;
  std::vector<std::string> messages;
};

SearchRun Exhaust(PlainTileTable& table, uint64_t seed = 1, int32_t maxRunSecs = 30, const LayingRules& rules = {},
                  const std::vector<TExclusion>& exclusions = {}) {
  ReferenceEngine engine(table);
  engine.SetLayingRules(rules);
  engine.SetExclusions(exclusions);
  SteppingHost host(seed);
  host.realClock = true;  // the limit is the real time the search may take
  SearchRun run;
  run.outcome = RunExhaustive(engine, host, maxRunSecs, run.pattern);
  run.messages = host.messages;
  EXPECT_EQ(engine.Pattern(), run.pattern);
  return run;
}

// Areas that have a tiling: the search covers them, for several seeds, with an exact
// cover within the counts.
struct CoverCase {
  const char* name;
  int64_t height;
  int64_t width;
  std::vector<TileDef> tiles;
};

class ExhaustiveCovers : public ::testing::TestWithParam<CoverCase> {};

TEST_P(ExhaustiveCovers, FindsAnExactCoverWithinTheCounts) {
  const CoverCase& c = GetParam();
  for (uint64_t seed = 1; seed <= 5; ++seed) {
    PlainTileTable table = MakeTable(c.height, c.width, c.tiles);
    ReferenceEngine probe(table);
    const int unit = probe.ComputeUnitSize();
    const SearchRun run = Exhaust(table, seed);
    ASSERT_EQ(run.outcome, ExhaustiveOutcome::Covered) << "seed " << seed;
    EXPECT_TRUE(run.messages.empty());
    EXPECT_EQ(CoverFault(run.pattern, static_cast<int>(c.width / unit), static_cast<int>(c.height / unit), c.tiles,
                         unit, table),
              "")
        << "seed " << seed;
    EXPECT_EQ(run.pattern.AreaH, c.height);
    EXPECT_EQ(run.pattern.AreaW, c.width);
  }
}

const std::vector<CoverCase> kCoverCases = {
    CoverCase{"OneCell", 1, 1, {{"A", 1, 1, 1}}},
    CoverCase{"Strip", 4, 1, {{"A", 2, 1, 2}}},
    CoverCase{"TwentyByTwenty", 20, 20, {{"Big", 20, 20, 1}}},
    // Only one way: the 1 x 1 tile must go last or first.
    CoverCase{"ExactStock", 1, 3, {{"D", 1, 2, 1}, {"M", 1, 1, 1}}},
    // 12 cells by 4 x 4 lengths in units of 2 (6 x 6 cells): 2 x 3 tiles exactly.
    CoverCase{"UnitTwo", 12, 12, {{"LongIdName", 4, 6, 6}}},
    // Rare by random fill: the counts leave no slack.
    CoverCase{"Mixed", 7, 9, {{"A", 2, 3, 5}, {"B", 1, 4, 4}, {"C", 3, 3, 1}, {"D", 1, 1, 8}}},
    CoverCase{"TwoRowsOfOneSize", 6, 6, {{"X", 2, 3, 3}, {"Y", 3, 2, 3}}},
    CoverCase{"Thirty", 30, 30, {{"T", 2, 3, 150}}},
};

INSTANTIATE_TEST_SUITE_P(Areas, ExhaustiveCovers, ::testing::ValuesIn(kCoverCases),
                         [](const ::testing::TestParamInfo<CoverCase>& param) { return param.param.name; });

// Past 30 x 30 cells, 20-unit sides and 16 tile types: wide and tall areas, rows of
// more than 64 cells, long sides, every type of 256 used once, the stock exact.
std::vector<TileDef> OneEachOf256Types() {
  std::vector<TileDef> tiles;
  for (int t = 1; t <= 256; ++t) tiles.push_back({"T" + std::to_string(t), 1, 1, 1});
  return tiles;
}

const std::vector<CoverCase> kLargeCoverCases = {
    CoverCase{"DominoesAndSquares", 200, 500, {{"D", 1, 2, 1000000}, {"Q", 2, 2, 1000000}}},
    CoverCase{"TwoByThreeAndThreeByFive", 90, 90, {{"A", 2, 3, 100000}, {"B", 3, 5, 100000}}},
    // A kitchen of 6 m x 3.9 m in cm with 30 x 60 and 45 x 45 tiles: 40 x 26 cells of 15.
    CoverCase{"Kitchen", 390, 600, {{"A", 30, 60, 1000}, {"B", 45, 45, 1000}}},
    CoverCase{"ThreeRowsAThousandWide", 3, 1000, {{"D", 1, 2, 1500}}},
    CoverCase{"AThousandRowsTwoWide", 1000, 2, {{"D", 2, 1, 1000}}},
    CoverCase{"WideExactStock", 6, 100, {{"A", 2, 3, 100}}},
    // 45 rows = 21 + 21 + 1 + 1 + 1: sides of 45 and 21 cells.
    CoverCase{"LongSides", 45, 45, {{"A", 21, 45, 2}, {"B", 1, 45, 3}}},
    CoverCase{"TwoHundredFiftySixTypes", 16, 16, OneEachOf256Types()},
};

INSTANTIATE_TEST_SUITE_P(LargeAreas, ExhaustiveCovers, ::testing::ValuesIn(kLargeCoverCases),
                         [](const ::testing::TestParamInfo<CoverCase>& param) { return param.param.name; });

// A large area around excluded cells, one band of them across the whole area: every
// free cell covered once, no excluded one, within the stock.
TEST(Exhaustive, CoversLargeAreasAroundExcludedCells) {
  const std::vector<TExclusion> exclusions = {{10, 10, 4, 6}, {100, 50, 2, 2}, {0, 60, 150, 2}, {149, 0, 1, 2}};
  const std::vector<TileDef> tiles = {{"D", 1, 2, 10000}, {"Q", 2, 2, 3000}};
  for (uint64_t seed = 1; seed <= 3; ++seed) {
    PlainTileTable table = MakeTable(120, 150, tiles);
    const SearchRun run = Exhaust(table, seed, 30, {}, exclusions);
    ASSERT_EQ(run.outcome, ExhaustiveOutcome::Covered) << "seed " << seed;
    EXPECT_EQ(run.pattern.Exclusions, exclusions);
    EXPECT_TRUE(CoversArea(run.pattern, 1, 150, 120)) << "seed " << seed;
    int64_t squares = 0;
    for (const TPlacedTile& p : run.pattern.Placements) squares += p.Id == "Q" ? 1 : 0;
    EXPECT_LE(squares, 3000);
    EXPECT_LE(run.pattern.Count() - squares, 10000);
  }
}

TEST(Exhaustive, CoversThirtyByThirtyWithOnlyTwoByThreeTiles) {
  // The random fill almost never covers this area; the exhaustive search must, well
  // inside its own limit of 5 seconds.
  for (int64_t count : {150, 100000}) {
    PlainTileTable table = MakeTable(30, 30, {{"T", 2, 3, count}});
    const SearchRun run = Exhaust(table, 7, /*maxRunSecs=*/5);
    ASSERT_EQ(run.outcome, ExhaustiveOutcome::Covered) << count;
    EXPECT_EQ(run.pattern.Count(), 150);
    EXPECT_EQ(CoverFault(run.pattern, 30, 30, {{"T", 2, 3, count}}, 1, table), "");
  }
}

// Areas without a tiling: the whole tree is exhausted at once, with the message.
struct ImpossibleCase {
  const char* name;
  int64_t height;
  int64_t width;
  std::vector<TileDef> tiles;
  LayingRules rules;
  std::vector<TExclusion> exclusions = {};
};

class ExhaustiveProves : public ::testing::TestWithParam<ImpossibleCase> {};

TEST_P(ExhaustiveProves, NoTilingExists) {
  const ImpossibleCase& c = GetParam();
  PlainTileTable table = MakeTable(c.height, c.width, c.tiles);
  const SearchRun run = Exhaust(table, 3, 30, c.rules, c.exclusions);
  EXPECT_EQ(run.outcome, ExhaustiveOutcome::Exhausted);
  EXPECT_EQ(run.messages, std::vector<std::string>{kNoTilingMessage});
  EXPECT_EQ(run.pattern.Count(), 0);
  EXPECT_EQ(run.pattern.AreaH, c.height);
  EXPECT_EQ(run.pattern.AreaW, c.width);
}

INSTANTIATE_TEST_SUITE_P(
    Areas, ExhaustiveProves,
    ::testing::Values(
        ImpossibleCase{"ThreeByOneWithDominoes", 1, 3, {{"D", 1, 2, 10}}, {}},
        ImpossibleCase{"OneCellWithTwoByThree", 1, 1, {{"T", 2, 3, 10}}, {}},
        ImpossibleCase{"TwoByTwoWithOneDomino", 2, 2, {{"D", 1, 2, 1}}, {}},
        ImpossibleCase{"CountZero", 2, 2, {{"D", 1, 2, 0}}, {}},
        ImpossibleCase{"NegativeCount", 1, 1, {{"M", 1, 1, -3}}, {}},
        // 25 cells = 1 + 6 x 4, but a 5 x 5 area holds at most four 2 x 2 squares.
        ImpossibleCase{"CellCountFitsShapeDoesNot", 5, 5, {{"Q", 2, 2, 6}, {"M", 1, 1, 1}}, {}},
        // 100 cells = 25 x 4, yet a side of 10 is no multiple of 4.
        ImpossibleCase{"TenByTenWithOneByFour", 10, 10, {{"L", 1, 4, 25}}, {}},
        // Four 1 x 1 tiles always meet in one point; 2 x 2 squares in a 4 x 4 too.
        ImpossibleCase{"FourCornersOnly", 2, 2, {{"M", 1, 1, 4}}, LayingRules{true, 0}},
        ImpossibleCase{"SquaresFourCorners", 4, 4, {{"Q", 2, 2, 4}}, LayingRules{true, 0}},
        // Dominoes in a 2 x 4 area always leave a straight joint of 2 cells or more.
        ImpossibleCase{"ShortJoints", 2, 4, {{"D", 1, 2, 4}}, LayingRules{false, 1}},
        // 100 cells = 25 x 4, yet a side of 14 is no multiple of 4.
        ImpossibleCase{"FourteenByFourteenWithOneByFour", 14, 14, {{"L", 1, 4, 49}}, {}},
        // One size only: any two neighbours are alike.
        ImpossibleCase{"OneSizeApart", 3, 3, {{"M", 1, 1, 9}, {"N", 1, 1, 9}}, LayingRules{false, 0, true}},
        ImpossibleCase{"DominoesApart", 6, 6, {{"D", 1, 2, 18}}, LayingRules{false, 0, true}},
        // Counted: no tiling of 6 x 6 by these keeps joints of 3 cells with types apart.
        ImpossibleCase{"TypesApartShortJoints",
                       6,
                       6,
                       {{"A", 1, 2, 18}, {"B", 1, 2, 18}, {"M", 1, 1, 10}, {"Q", 2, 2, 4}},
                       LayingRules{false, 3, false, true}},
        // A chessboard of two types needs two of each in 2 x 2.
        ImpossibleCase{"TypesApartShort", 2, 2, {{"M", 1, 1, 3}, {"N", 1, 1, 1}}, LayingRules{false, 0, false, true}},
        // 2 x 3 tiles tile 12 x 12 in 316 ways, every one with a four-corner joint.
        ImpossibleCase{"TwoByThreeFourCorners", 12, 12, {{"T", 2, 3, 24}}, LayingRules{true, 0}},
        // Past the old limits. 40,000 cells are no multiple of 3.
        ImpossibleCase{
            "TwoHundredSquareTwoByThreeAndThreeByFive", 200, 200, {{"A", 2, 3, 100000}, {"B", 3, 5, 100000}}, {}},
        ImpossibleCase{"AThousandWideOneDominoShort", 2, 1000, {{"D", 1, 2, 999}}, {}},
        // The 1 x 1 type (none in stock) keeps the grid unit at 1.
        ImpossibleCase{"ThreeRowsOfSquares", 3, 1000, {{"Q", 2, 2, 1000}, {"M", 1, 1, 0}}, {}},
        // Two opposite corners of a checkerboard are of one colour; a domino
        // covers one cell of each.
        ImpossibleCase{"CornersOffAHundredSquare", 100, 100, {{"D", 1, 2, 5000}}, {}, {{0, 0, 1, 1}, {99, 99, 1, 1}}},
        // An excluded column leaves 499 cells on its left, 499 on its right.
        ImpossibleCase{"OddCellsBesideAnExcludedColumn",
                       10,
                       101,
                       {{"D", 1, 2, 1000}, {"Q", 2, 2, 1000}},
                       {},
                       {{50, 0, 1, 10}, {0, 0, 1, 1}, {100, 9, 1, 1}}},
        // 14 x 98 cells, 1,372 = 343 x 4, yet no side is a multiple of 4.
        ImpossibleCase{"FourteenByNinetyEightWithOneByFour", 14, 98, {{"L", 1, 4, 1000}}, {}},
        // Three cells of one stripe r + c = 0 (mod 3) left free: 897 cells = 299 x 3,
        // yet one stripe short of the others by three.
        ImpossibleCase{"OneStripeShortWithOneByThree",
                       9,
                       100,
                       {{"T", 1, 3, 1000}},
                       {},
                       {{0, 0, 1, 1}, {3, 0, 1, 1}, {6, 0, 1, 1}}},
        ImpossibleCase{"OnesFourCornersWide", 2, 100, {{"M", 1, 1, 200}}, LayingRules{true, 0}}),
    [](const ::testing::TestParamInfo<ImpossibleCase>& param) { return param.param.name; });

// Under laying rules every pattern found obeys them, and is still an exact cover.
struct RuleCoverCase {
  const char* name;
  int64_t height;
  int64_t width;
  std::vector<TileDef> tiles;
  LayingRules rules;
};

class ExhaustiveUnderRules : public ::testing::TestWithParam<RuleCoverCase> {};

TEST_P(ExhaustiveUnderRules, PatternObeysTheRules) {
  const RuleCoverCase& c = GetParam();
  for (uint64_t seed = 1; seed <= 3; ++seed) {
    PlainTileTable table = MakeTable(c.height, c.width, c.tiles);
    const SearchRun run = Exhaust(table, seed, 30, c.rules);
    ASSERT_EQ(run.outcome, ExhaustiveOutcome::Covered) << "seed " << seed;
    const int cols = static_cast<int>(c.width);
    const int rows = static_cast<int>(c.height);
    EXPECT_EQ(CoverFault(run.pattern, cols, rows, c.tiles, 1, table), "");
    EXPECT_TRUE(ObeysLayingRules(run.pattern, cols, rows, 1, c.rules)) << "seed " << seed;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Areas, ExhaustiveUnderRules,
    ::testing::Values(
        RuleCoverCase{"DominoesNoFourCorners", 12, 12, {{"D", 1, 2, 72}}, LayingRules{true, 0}},
        RuleCoverCase{"MixedBoth", 8, 8, {{"M", 1, 1, 10}, {"D", 1, 2, 40}, {"Q", 2, 2, 10}}, LayingRules{true, 4}},
        RuleCoverCase{"DominoesShortJoints", 9, 10, {{"D", 1, 2, 45}}, LayingRules{false, 6}},
        RuleCoverCase{
            "ChessboardOfTwoTypes", 6, 6, {{"M", 1, 1, 18}, {"N", 1, 1, 18}}, LayingRules{false, 0, false, true}},
        RuleCoverCase{
            "MixedSizesApart", 6, 7, {{"M", 1, 1, 30}, {"D", 1, 2, 20}, {"Q", 2, 2, 6}}, LayingRules{false, 0, true}},
        RuleCoverCase{"TypesApartAndJoints",
                      6,
                      6,
                      {{"A", 1, 2, 18}, {"B", 1, 2, 18}, {"M", 1, 1, 10}, {"Q", 2, 2, 4}},
                      LayingRules{true, 0, false, true}},
        // The one tiling of 6 x 12 by 2 x 3 tiles without four-corner joints.
        RuleCoverCase{"TwoByThreeOnlyOne", 6, 12, {{"T", 2, 3, 12}}, LayingRules{true, 0}}),
    [](const ::testing::TestParamInfo<RuleCoverCase>& param) { return param.param.name; });

TEST(Exhaustive, FirstTileIsTheRandomFillsFirst) {
  // At the empty area the search draws its first candidate with the random fill's
  // calls. With tiles of 1 x 1 to spare no fill reaches a dead end, so the random fill
  // covers the area in its first fill and the search keeps its first candidate: the
  // tile in the top-left corner is the random fill's first for the same seed.
  const std::vector<TileDef> tiles = {{"A", 1, 1, 60}, {"B", 1, 2, 8}, {"C", 2, 2, 3}, {"D", 2, 3, 4}, {"E", 2, 3, 2}};
  std::set<std::string> first;
  std::set<std::string> seen;
  for (uint64_t seed = 1; seed <= 8; ++seed) {
    PlainTileTable table = MakeTable(6, 8, tiles);
    ReferenceEngine reference(table);
    SteppingHost host(seed);
    ASSERT_EQ(reference.RunSearch(host, 30), SearchOutcome::Covered);
    ASSERT_EQ(reference.Stats().fills, 1u);
    const SearchRun run = Exhaust(table, seed);
    ASSERT_EQ(run.outcome, ExhaustiveOutcome::Covered);
    ASSERT_FALSE(run.pattern.Placements.empty());
    EXPECT_EQ(run.pattern.Placements[0], reference.Pattern().Placements.at(0)) << "seed " << seed;
    TSavedfig corner;
    corner.Placements.push_back(run.pattern.Placements[0]);
    first.insert(Signature(corner));
    seen.insert(Signature(run.pattern));
  }
  // The first tiles and the patterns vary from run to run.
  EXPECT_GT(first.size(), 2u);
  EXPECT_GT(seen.size(), 4u);
}

TEST(Exhaustive, RestartsKeepProofsAndFindTilings) {
  // Both take more dead ends than the first runs allow: the search starts again from
  // the empty area, and what it proved dead before stays proved.
  struct Case {
    int size;
    std::vector<TileDef> tiles;
    ExhaustiveOutcome outcome;
  };
  // 14 x 14 by 1 x 4 tiles has no tiling (no side is a multiple of 4). 13 x 13 by 36
  // tiles of 2 x 2 and 25 of 1 x 1 has, but few: each 2 x 2 tile covers one of the 36
  // cells in odd rows and columns (counted from 0), so every one of those must get one.
  const Case cases[] = {
      {14, {{"L", 1, 4, 49}}, ExhaustiveOutcome::Exhausted},
      {13, {{"Q", 2, 2, 36}, {"M", 1, 1, 25}}, ExhaustiveOutcome::Covered},
  };
  for (const Case& c : cases) {
    uint64_t restarts = 0;
    for (uint64_t seed = 1; seed <= 3; ++seed) {
      PlainTileTable table = MakeTable(c.size, c.size, c.tiles);
      ReferenceEngine engine(table);
      SteppingHost host(seed);
      host.realClock = true;
      TSavedfig out;
      ExhaustiveStats stats;
      EXPECT_EQ(RunExhaustive(engine, host, 60, out, &stats), c.outcome) << c.size << ", seed " << seed;
      restarts += stats.restarts;
      if (c.outcome == ExhaustiveOutcome::Covered) {
        EXPECT_EQ(CoverFault(out, c.size, c.size, c.tiles, 1, table), "") << "seed " << seed;
      }
    }
    EXPECT_GT(restarts, 0u);
  }
}

TEST(Exhaustive, PatternsVaryWithTheSeedWhereTheFillMustBacktrack) {
  std::set<std::string> seen;
  for (uint64_t seed = 1; seed <= 6; ++seed) {
    PlainTileTable table = MakeTable(12, 12, {{"T", 2, 3, 24}});
    const SearchRun run = Exhaust(table, seed);
    ASSERT_EQ(run.outcome, ExhaustiveOutcome::Covered);
    seen.insert(Signature(run.pattern));
  }
  EXPECT_GT(seen.size(), 1u);
}

TEST(Exhaustive, EmptyAreaIsCoveredByNoTile) {
  PlainTileTable table = MakeTable(0, 5, {{"A", 1, 1, 3}});
  const SearchRun run = Exhaust(table);
  EXPECT_EQ(run.outcome, ExhaustiveOutcome::Covered);
  EXPECT_EQ(run.pattern.Count(), 0);
  EXPECT_TRUE(run.messages.empty());
}

// A tree far too large to search to its end in a test.
PlainTileTable HopelessTable() { return MakeTable(29, 29, {{"A", 2, 3, 100}, {"B", 3, 5, 30}, {"C", 1, 1, 3}}); }

TEST(Exhaustive, IsCutShortByTheLimitAndSaysItProvedNothing) {
  PlainTileTable table = HopelessTable();
  ReferenceEngine engine(table);
  SteppingHost host(5);
  host.tick = 1.0;  // every reading of the clock: one second later
  TSavedfig out;
  const ExhaustiveOutcome outcome = RunExhaustive(engine, host, 3, out);
  ASSERT_EQ(outcome, ExhaustiveOutcome::TimedOut);
  EXPECT_EQ(host.messages, std::vector<std::string>{kCutShortMessage});
  EXPECT_EQ(host.processed, 4);  // the limit passed at the fourth look at the clock
  // The fill as it stood, with the area values.
  EXPECT_GT(out.Count(), 0);
  EXPECT_TRUE(ObeysLayingRules(out, 29, 29, 1, {}));
  EXPECT_EQ(out.AreaH, 29);
  EXPECT_EQ(out.AreaW, 29);
  EXPECT_EQ(engine.Pattern(), out);
}

TEST(Exhaustive, StopRequestEndsTheSearch) {
  PlainTileTable table = HopelessTable();
  ReferenceEngine engine(table);
  SteppingHost host(5);
  host.stop = true;  // left over from an earlier search: cleared at the start
  host.stopAfter = 3;
  TSavedfig out;
  const ExhaustiveOutcome outcome = RunExhaustive(engine, host, 1000, out);
  EXPECT_EQ(outcome, ExhaustiveOutcome::Stopped);
  EXPECT_EQ(host.stopCleared, 1);
  EXPECT_EQ(host.started, 1);
  EXPECT_EQ(host.processed, 3);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_GT(out.Count(), 0);
}

// A host that watches the search at every message round as the window does: the
// figures and the deepest fill, each checked against the last round's, and the last
// watch's once more when the search hands it back.
class WatchingHost final : public SearchHost {
 public:
  explicit WatchingHost(bool wantsDeepest, uint64_t seed = 1) : wantsDeepest_(wantsDeepest), rng_(seed) {}
  RandomSource& Rng() override { return rng_; }
  double Now() override { return 0.0; }
  void ProcessMessages() override {
    ++rounds;
    if (watch_ == nullptr) {
      fault = "a message round without the watch";
      return;
    }
    Read();
    if (stopAfter > 0 && rounds >= stopAfter) stop = true;
  }
  bool StopRequested() override { return stop; }
  bool WatchExhaustive(const ExhaustiveWatch* watch) override {
    if (watch != nullptr) {
      ++watchesGiven;
      if (!started) fault = "the watch came before the set-up";
    } else if (watch_ != nullptr) {
      Read();
    }
    watch_ = watch;
    return wantsDeepest_;
  }
  void SearchStarted() override { started = true; }

  int rounds = 0;
  int stopAfter = 0;
  bool stop = false;
  bool started = false;
  int watchesGiven = 0;
  ExhaustiveStats last;
  TSavedfig deepest;
  int deeperFills = 0;  // rounds whose deepest fill went deeper than the round before
  std::string fault;

 private:
  void Read() {
    const ExhaustiveStats f = watch_->Figures();
    if (f.cells <= 0 || f.deepest < 0 || f.deepest > f.cells) fault = "deepest cover outside the area";
    if (f.nodes < last.nodes || f.deepest < last.deepest) fault = "figures went back";
    if (f.remembered > f.deadEnds) fault = "more dead states remembered than found";
    const TSavedfig fill = watch_->DeepestFill();
    int64_t covered = 0;
    for (const TPlacedTile& p : fill.Placements) covered += int64_t{p.W} * p.H;
    if (wantsDeepest_ ? covered != f.deepest : !fill.Placements.empty())
      fault = "the deepest fill covers " + std::to_string(covered) + " cells, not " + std::to_string(f.deepest);
    if (fill.Placements.size() > deepest.Placements.size()) ++deeperFills;
    last = f;
    deepest = fill;
  }

  bool wantsDeepest_;
  DefaultRandom rng_;
  const ExhaustiveWatch* watch_ = nullptr;
};

// The watch of a search that covers, of one that proves there is no tiling (keeping
// dead states) and of one stopped: the figures only grow, the deepest cover stays
// within the cells to cover (the area's less the parts left free) and reaches them on
// a cover, where the deepest fill is the cover found; a stopped search has gone
// deeper than its first fill.
TEST(Exhaustive, TheWatchShowsTheStatesTheDeadStatesAndTheDeepestFill) {
  struct Case {
    const char* name;
    PlainTileTable table;
    std::vector<TExclusion> exclusions;
    LayingRules rules;
    int stopAfter;
    ExhaustiveOutcome outcome;
    int64_t cells;
  };
  std::vector<Case> cases;
  cases.push_back(
      {"covered", MakeTable(30, 30, {{"A", 2, 3, 100}, {"B", 3, 5, 20}}), {}, {}, 0, ExhaustiveOutcome::Covered, 900});
  cases.push_back({"covered around a part left free",
                   MakeTable(30, 30, {{"T", 2, 3, 150}}),
                   {{0, 0, 6, 6}},
                   {},
                   0,
                   ExhaustiveOutcome::Covered,
                   864});
  // 2 x 3 tiles tile 12 x 12 in 316 ways, every one with a four-corner joint.
  cases.push_back({"no tiling",
                   MakeTable(12, 12, {{"T", 2, 3, 24}}),
                   {},
                   LayingRules{true, 0},
                   0,
                   ExhaustiveOutcome::Exhausted,
                   144});
  cases.push_back({"stopped", HopelessTable(), {}, {}, 5, ExhaustiveOutcome::Stopped, 841});
  for (bool wantsDeepest : {true, false}) {
    for (Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (wantsDeepest ? ", deepest fill kept" : ", no deepest fill"));
      ReferenceEngine engine(c.table);
      engine.SetExclusions(c.exclusions);
      engine.SetLayingRules(c.rules);
      WatchingHost host(wantsDeepest, 3);
      host.stopAfter = c.stopAfter;
      TSavedfig out;
      ExhaustiveStats stats;
      ASSERT_EQ(RunExhaustive(engine, host, 60, out, &stats), c.outcome);
      EXPECT_EQ(host.fault, "");
      EXPECT_EQ(host.watchesGiven, 1);
      EXPECT_EQ(host.last.nodes, stats.nodes);  // the last figures read are the search's end
      EXPECT_EQ(stats.cells, c.cells);
      EXPECT_EQ(stats.remembered, host.last.remembered);
      EXPECT_LE(stats.deepest, stats.cells);
      if (c.outcome == ExhaustiveOutcome::Covered) {
        EXPECT_EQ(stats.deepest, stats.cells);
        if (wantsDeepest) {
          EXPECT_EQ(host.deepest, out);
        }
      } else {
        EXPECT_LT(stats.deepest, stats.cells);
        EXPECT_GT(stats.remembered, 0u);
      }
      if (c.outcome == ExhaustiveOutcome::Stopped && wantsDeepest) {
        EXPECT_EQ(host.rounds, 5);
        EXPECT_GT(host.deeperFills, 0);
        int64_t covered = 0;
        for (const TPlacedTile& p : out.Placements) covered += int64_t{p.W} * p.H;
        EXPECT_LE(covered, stats.deepest);
        EXPECT_EQ(host.deepest.AreaW, 29);
      }
    }
  }
}

// The set-up reads the table as the random fill does: the same errors, the same texts.
struct SetupErrorCase {
  const char* name;
  std::vector<PlainTileTable::Row> rows;
  const char* height;
  const char* width;
};

class ExhaustiveSetupErrors : public ::testing::TestWithParam<SetupErrorCase> {};

TEST_P(ExhaustiveSetupErrors, SameErrorAsTheRandomFill) {
  const SetupErrorCase& c = GetParam();
  auto make = [&] {
    PlainTileTable table;
    for (const auto& row : c.rows) table.AddRow(row);
    table.SetAreaHeightText(c.height);
    table.SetAreaWidthText(c.width);
    return table;
  };
  std::string expected;
  {
    PlainTileTable table = make();
    ReferenceEngine engine(table);
    SteppingHost host;
    try {
      engine.RunSearch(host, 0);
    } catch (const Error& e) {
      expected = e.what();
    }
  }
  ASSERT_FALSE(expected.empty());
  for (int mode = 0; mode < 2; ++mode) {
    PlainTileTable table = make();
    ReferenceEngine engine(table);
    SteppingHost host;
    TSavedfig out;
    try {
      if (mode == 0)
        RunExhaustive(engine, host, 0, out);
      else
        CountTilings(engine, host, std::nullopt);
      ADD_FAILURE() << "no error, mode " << mode;
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()), expected) << "mode " << mode;
    }
    EXPECT_EQ(host.started, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Tables, ExhaustiveSetupErrors,
                         ::testing::Values(SetupErrorCase{"NoTileDef", {}, "4", "4"},
                                           SetupErrorCase{"BadHeight", {{"A", "abc", "2", "3", "0"}}, "4", "4"},
                                           SetupErrorCase{"BadCount", {{"A", "1", "2", "many", "0"}}, "4", "4"},
                                           SetupErrorCase{"SideTooLong", {{"A", "1001", "1", "3", "0"}}, "4", "4"},
                                           SetupErrorCase{"ZeroSides", {{"A", "0", "0", "3", "0"}}, "4", "4"},
                                           SetupErrorCase{"AreaTooWide", {{"A", "1", "1", "3", "0"}}, "4", "1001"},
                                           SetupErrorCase{"NegativeArea", {{"A", "1", "1", "3", "0"}}, "-2", "4"}),
                         [](const ::testing::TestParamInfo<SetupErrorCase>& param) { return param.param.name; });

}  // namespace
}  // namespace tiling::test
