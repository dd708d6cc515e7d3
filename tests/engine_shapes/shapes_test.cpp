// SPDX-License-Identifier: MIT
// Areas that are not rectangles: every method leaves the excluded cells free and
// covers every other cell, the count agrees with a count by brute force, and an
// exclusion's edge is a border to the laying rules.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/exclusions.h"
#include "engine/exhaustive.h"
#include "engine/reference_engine.h"
#include "engine/search_command.h"
#include "support/engine_support.h"

namespace tiling::test {
namespace {

// What is wrong with a pattern of an area of cols x rows cells that leaves its
// exclusions free ("" for nothing): it must cover every other cell exactly, each
// placement at the first free cell of its moment (the excluded cells counting as
// covered), within the tile counts of `tiles` (sides in length units of `unit`).
std::string ShapeFault(const TSavedfig& pattern, int32_t unit, int32_t cols, int32_t rows,
                       const std::vector<TileDef>& tiles) {
  if (!CoversArea(pattern, unit, cols, rows)) return "not an exact cover of the cells left free";
  ExcludedRows taken = ExcludedCellRows(pattern.Exclusions, unit, cols, rows);
  std::map<std::string, int64_t> used;
  for (const TPlacedTile& p : pattern.Placements) {
    int first = 0;
    while (first < cols * rows && ((taken[static_cast<size_t>(first / cols)] >> (first % cols)) & 1u)) ++first;
    if (p.Row * cols + p.Col != first)
      return "placement at " + std::to_string(p.Col) + "," + std::to_string(p.Row) + " is not at the first free cell";
    for (int r = p.Row; r < p.Row + p.H; ++r) taken[static_cast<size_t>(r)] |= ((1u << p.W) - 1u) << p.Col;
    ++used[p.Id];
  }
  for (const TileDef& t : tiles)
    if (used[t.id] > t.count) return "too many tiles of " + t.id;
  return "";
}

struct Shape {
  const char* name;
  int64_t height;  // length units
  int64_t width;
  std::vector<TExclusion> exclusions;
  std::vector<TileDef> tiles;
  int32_t unit;  // the grid unit the tiles give
};

// Shapes that can be tiled with their tiles.
const std::vector<Shape>& TileableShapes() {
  static const std::vector<Shape> shapes = {
      {"LShapedRoom", 40, 40, {{20, 0, 20, 20}}, {{"D", 10, 20, 6}, {"S", 10, 10, 4}}, 10},
      // Rounded outward: 25..35 takes cells 2 and 3 both ways.
      {"PillarInTheMiddle", 60, 60, {{25, 25, 10, 10}}, {{"D", 10, 20, 20}, {"S", 10, 10, 10}}, 10},
      {"FirstCellExcluded", 3, 3, {{0, 0, 1, 1}}, {{"D", 1, 2, 4}}, 1},
      {"LastCellExcluded", 3, 3, {{2, 2, 1, 1}}, {{"D", 1, 2, 4}}, 1},
      // Cut at the area's edges: each takes one corner cell.
      {"CornersFromOutside", 4, 4, {{-2, -2, 3, 3}, {3, 3, 5, 5}}, {{"D", 1, 2, 6}, {"S", 1, 1, 2}}, 1},
      {"OverlappingExclusions", 4, 5, {{0, 0, 2, 2}, {1, 1, 2, 2}}, {{"D", 1, 2, 7}, {"S", 1, 1, 3}}, 1},
      // A wall down the middle leaves two rooms, filled one row of each at a time.
      {"TwoRooms", 5, 5, {{2, 0, 1, 5}}, {{"D", 1, 2, 10}}, 1},
      {"WhollyExcluded", 2, 2, {{0, 0, 2, 2}}, {{"S", 1, 1, 1}}, 1},
      {"ThirtyByThirtyWithHoles",
       30,
       30,
       {{4, 4, 6, 2}, {20, 10, 2, 8}, {0, 28, 30, 2}},
       {{"D", 1, 2, 500}, {"S", 1, 1, 100}},
       1},
  };
  return shapes;
}

TDrawFrame view;

SearchRequest RandomFillRequest(const Shape& s) {
  SearchRequest request;
  request.exclusions = s.exclusions;
  request.maxSeconds = 30;
  return request;
}

struct EngineShape {
  NamedFactory engine;
  Shape shape;
};

std::vector<EngineShape> EveryEngineAndShape() {
  std::vector<EngineShape> all;
  for (const NamedFactory& f : EngineFactories())
    for (const Shape& s : TileableShapes()) all.push_back({f, s});
  return all;
}

class RandomFillOfShapes : public ::testing::TestWithParam<EngineShape> {};

TEST_P(RandomFillOfShapes, LeavesTheExcludedCellsFreeAndCoversTheRest) {
  const Shape& s = GetParam().shape;
  for (uint64_t seed : {1u, 2u, 3u}) {
    PlainTileTable table = MakeTable(s.height, s.width, s.tiles);
    std::unique_ptr<FillEngine> engine = GetParam().engine.make(table);
    SteppingHost host(seed);
    host.tick = 0.001;  // a few thousand fills before the limit
    SearchRequest request = RandomFillRequest(s);
    request.seed = seed;
    const SearchResult result = Search(*engine, host, request, view);
    ASSERT_EQ(result.outcome, SearchOutcome::Covered) << "seed " << seed;
    EXPECT_EQ(result.pattern.Exclusions, s.exclusions);
    EXPECT_EQ(ShapeFault(result.pattern, s.unit, engine->Cols(), engine->Rows(), s.tiles), "") << "seed " << seed;
    // The engine's grid agrees: every cell covered, the excluded ones by no tile.
    for (int r = 1; r <= engine->Rows(); ++r)
      for (int c = 1; c <= engine->Cols(); ++c) EXPECT_TRUE(engine->Covered(r, c)) << c << "," << r;
    EXPECT_EQ(result.fill.areaCells,
              engine->Cols() * engine->Rows() -
                  ExcludedCount(ExcludedCellRows(s.exclusions, s.unit, engine->Cols(), engine->Rows())));
  }
}

// On several threads every thread's fill leaves them free, and the engine takes
// over a winner that does.
TEST_P(RandomFillOfShapes, OnSeveralThreadsToo) {
  const Shape& s = GetParam().shape;
  PlainTileTable table = MakeTable(s.height, s.width, s.tiles);
  std::unique_ptr<FillEngine> engine = GetParam().engine.make(table);
  SteppingHost host(5);
  host.realClock = true;
  SearchRequest request = RandomFillRequest(s);
  request.jobs = 4;
  request.maxSeconds = 5;  // each of these shapes is covered in milliseconds
  const SearchResult result = Search(*engine, host, request, view);
  ASSERT_EQ(result.outcome, SearchOutcome::Covered);
  EXPECT_EQ(result.pattern.Exclusions, s.exclusions);
  EXPECT_EQ(ShapeFault(result.pattern, s.unit, engine->Cols(), engine->Rows(), s.tiles), "");
  EXPECT_EQ(engine->Excluded(), ExcludedCellMask(s.exclusions, s.unit, engine->Cols(), engine->Rows()));
}

INSTANTIATE_TEST_SUITE_P(Shapes, RandomFillOfShapes, ::testing::ValuesIn(EveryEngineAndShape()),
                         [](const ::testing::TestParamInfo<EngineShape>& p) {
                           return std::string(p.param.engine.name) + "_" + p.param.shape.name;
                         });

class RandomFillExclusions : public ::testing::TestWithParam<NamedFactory> {};

// Exclusions that take no cell (outside the area, of no size) leave the fill exactly
// as it is without any: the same draws, the same pattern.
TEST_P(RandomFillExclusions, ThoseThatTakeNoCellChangeNoDraw) {
  const std::vector<TileDef> tiles = {{"D", 1, 2, 40}, {"S", 1, 1, 20}, {"B", 2, 2, 5}};
  auto run = [&](const std::vector<TExclusion>& exclusions) {
    PlainTileTable table = MakeTable(7, 9, tiles);
    std::unique_ptr<FillEngine> engine = GetParam().make(table);
    ScriptedRandom rng({}, 42);
    SteppingHost host(rng);
    SearchRequest request;
    request.exclusions = exclusions;
    Search(*engine, host, request, view);
    return std::pair{rng.calls, engine->Pattern()};
  };
  const auto [plainCalls, plain] = run({});
  const std::vector<TExclusion> none = {{9, 0, 3, 3}, {0, 7, 9, 1}, {-5, -5, 5, 5}, {2, 2, 0, 4}, {2, 2, 3, -1}};
  const auto [calls, pattern] = run(none);
  EXPECT_EQ(calls, plainCalls);
  EXPECT_EQ(pattern.Placements, plain.Placements);
  EXPECT_EQ(pattern.Exclusions, none);  // kept as written
}

// The mutilated chessboard: 8 x 8 less two opposite corners has no domino tiling, so
// every fill ends at a dead end and the search gives up with the incomplete fill.
TEST_P(RandomFillExclusions, TheMutilatedChessboardIsNeverCovered) {
  PlainTileTable table = MakeTable(8, 8, {{"D", 1, 2, 31}});
  std::unique_ptr<FillEngine> engine = GetParam().make(table);
  SteppingHost host;
  host.tick = 0.01;
  SearchRequest request;
  request.exclusions = {{0, 0, 1, 1}, {7, 7, 1, 1}};
  request.maxSeconds = 5;
  const SearchResult result = Search(*engine, host, request, view);
  EXPECT_EQ(result.outcome, SearchOutcome::GaveUp);
  EXPECT_FALSE(CoversArea(result.pattern, 1, 8, 8));
  EXPECT_GT(result.fill.fills, 400u);
  for (const TPlacedTile& p : result.pattern.Placements) {
    EXPECT_FALSE(p.Col == 0 && p.Row == 0);
    EXPECT_FALSE(p.Col + p.W == 8 && p.Row + p.H == 8);
  }
}

// An exclusion's edge is a border: a joint along it is no straight-joint run and no
// four-corner point, as along the area's edge.
TEST_P(RandomFillExclusions, AnExclusionsEdgeIsABorderToTheLayingRules) {
  struct Case {
    const char* what;
    int64_t height, width;
    TExclusion exclusion;
    LayingRules rules;
  };
  const std::vector<Case> cases = {
      // Three squares around the point at the middle of 2 x 2 cells, the fourth cell
      // excluded: no four-corner joint.
      {"four corners", 2, 2, {0, 0, 1, 1}, {true, 0}},
      // 3 x 2 squares less the top-left cell: the joint under the top row is 2 cells
      // long, not 3.
      {"joint length", 2, 3, {0, 0, 1, 1}, {false, 2}},
  };
  for (const Case& c : cases) {
    PlainTileTable table = MakeTable(c.height, c.width, {{"S", 1, 1, 6}});
    std::unique_ptr<FillEngine> engine = GetParam().make(table);
    SteppingHost host;
    SearchRequest request;
    request.exclusions = {c.exclusion};
    request.rules = c.rules;
    request.maxSeconds = 1;
    const SearchResult result = Search(*engine, host, request, view);
    EXPECT_EQ(result.outcome, SearchOutcome::Covered) << c.what;
    EXPECT_TRUE(ObeysLayingRules(result.pattern, engine->Cols(), engine->Rows(), 1, c.rules)) << c.what;
    // With a tile in place of the exclusion the rule could not be kept.
    TSavedfig whole = result.pattern;
    whole.Exclusions.clear();
    whole.Placements.push_back(Placed(0, 0, 1, 1, "X"));
    EXPECT_FALSE(ObeysLayingRules(whole, engine->Cols(), engine->Rows(), 1, c.rules)) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, RandomFillExclusions, ::testing::ValuesIn(EngineFactories()), FactoryName);

// ---- The exhaustive search and the count ----------------------------------------

// Every exact cover of the cells left free, by trying every tile type in each
// orientation at the first free cell (tile types told apart by their row, placements
// by position and size), within the counts; with laying rules only the covers that
// obey them.
int64_t BruteCount(int32_t cols, int32_t rows, const std::vector<TileDef>& tiles, const std::vector<TExclusion>& ex,
                   const LayingRules& rules) {
  std::vector<int64_t> left;
  for (const TileDef& t : tiles) left.push_back(std::max<int64_t>(t.count, 0));
  TSavedfig pattern;
  pattern.Exclusions = ex;
  ExcludedRows taken = ExcludedCellRows(ex, 1, cols, rows);
  int64_t n = 0;
  std::function<void()> fill = [&] {
    int first = 0;
    while (first < cols * rows && ((taken[static_cast<size_t>(first / cols)] >> (first % cols)) & 1u)) ++first;
    if (first == cols * rows) {
      if (!rules.Active() || ObeysLayingRules(pattern, cols, rows, 1, rules)) ++n;
      return;
    }
    const int32_t c = first % cols, r = first / cols;
    for (size_t t = 0; t < tiles.size(); ++t) {
      if (left[t] == 0) continue;
      const auto h = static_cast<int32_t>(tiles[t].height), w = static_cast<int32_t>(tiles[t].width);
      // Upright, then turned (a square lies one way).
      for (int o = 0; o < (w == h ? 1 : 2); ++o) {
        const int32_t bw = o == 0 ? w : h, bh = o == 0 ? h : w;
        if (c + bw > cols || r + bh > rows) continue;
        const uint32_t bits = ((1u << bw) - 1u) << c;
        bool free = true;
        for (int32_t y = r; y < r + bh; ++y) free = free && (taken[static_cast<size_t>(y)] & bits) == 0;
        if (!free) continue;
        for (int32_t y = r; y < r + bh; ++y) taken[static_cast<size_t>(y)] |= bits;
        --left[t];
        pattern.Placements.push_back(Placed(c, r, bw, bh, tiles[t].id));
        fill();
        pattern.Placements.pop_back();
        ++left[t];
        for (int32_t y = r; y < r + bh; ++y) taken[static_cast<size_t>(y)] &= ~bits;
      }
    }
  };
  fill();
  return n;
}

SearchResult RunMethod(SearchMethod method, PlainTileTable& table, const std::vector<TExclusion>& ex,
                       const LayingRules& rules = {}, uint64_t seed = 1) {
  ReferenceEngine engine(table);
  SteppingHost host(seed);
  SearchRequest request;
  request.method = method;
  request.exclusions = ex;
  request.rules = rules;
  request.maxSeconds = std::nullopt;
  return Search(engine, host, request, view);
}

// The exhaustive search covers every shape exactly, leaving its exclusions free.
TEST(ExhaustiveOfShapes, CoversEachShapeExactly) {
  for (const Shape& s : TileableShapes()) {
    for (uint64_t seed : {1u, 7u}) {
      PlainTileTable table = MakeTable(s.height, s.width, s.tiles);
      const SearchResult r = RunMethod(SearchMethod::Exhaustive, table, s.exclusions, {}, seed);
      ASSERT_EQ(r.outcome, SearchOutcome::Covered) << s.name;
      EXPECT_EQ(r.pattern.Exclusions, s.exclusions) << s.name;
      const int32_t unit = s.unit;
      EXPECT_TRUE(
          CoversArea(r.pattern, unit, static_cast<int32_t>(s.width / unit), static_cast<int32_t>(s.height / unit)))
          << s.name << ": " << Describe(r.pattern);
    }
  }
}

// 8 x 8 less two opposite corners has no domino tiling: both the search and the count
// prove it, with and without a laying rule (the rule takes the count to the search).
TEST(ExhaustiveOfShapes, TheMutilatedChessboardIsProvedImpossible) {
  const std::vector<TExclusion> corners = {{0, 0, 1, 1}, {7, 7, 1, 1}};
  for (const LayingRules& rules : {LayingRules{}, LayingRules{false, 5}}) {
    PlainTileTable table = MakeTable(8, 8, {{"D", 1, 2, 31}});
    const SearchResult search = RunMethod(SearchMethod::Exhaustive, table, corners, rules);
    EXPECT_EQ(search.outcome, SearchOutcome::Exhausted) << rules.maxJointLength;
    EXPECT_TRUE(search.pattern.Placements.empty());
    const SearchResult count = RunMethod(SearchMethod::Count, table, corners, rules);
    EXPECT_EQ(count.outcome, SearchOutcome::Exhausted);
    EXPECT_TRUE(count.count.complete);
    EXPECT_EQ(count.count.ToString(), "0");
  }
  // Two corners of different colours leave a tileable board: 8 x 8 less a 1 x 2 strip
  // has as many domino tilings as the counts of the strip's neighbour say; the point
  // is that there are some.
  PlainTileTable table = MakeTable(8, 8, {{"D", 1, 2, 31}});
  const SearchResult count = RunMethod(SearchMethod::Count, table, {{0, 0, 1, 1}, {7, 0, 1, 1}});
  EXPECT_NE(count.count.ToString(), "0");
}

// Counts on small boards with random exclusions, tile sets and rules, against the
// brute-force count; the exhaustive search finds a tiling exactly when there is one.
TEST(ExhaustiveOfShapes, CountsMatchABruteForceCount) {
  DefaultRandom r(20261224);
  auto pick = [&](int64_t lo, int64_t hi) {
    return lo + static_cast<int64_t>(r.Random(static_cast<uint64_t>(hi - lo + 1)));
  };
  int nonZero = 0, withRules = 0;
  for (int round = 0; round < 160; ++round) {
    const auto cols = static_cast<int32_t>(pick(1, 5));
    const auto rows = static_cast<int32_t>(pick(1, 5));
    std::vector<TileDef> tiles = {{"S", 1, 1, pick(0, 4)}, {"D", 1, 2, pick(0, 6)}};
    if (pick(0, 1) == 1) tiles.push_back({"Q", 2, 2, pick(0, 2)});
    if (pick(0, 1) == 1) tiles.push_back({"T", 1, 3, pick(0, 3)});
    if (pick(0, 2) == 0) tiles.push_back({"E", 1, 2, pick(1, 3)});  // a second type of one size
    std::vector<TExclusion> ex;
    for (int64_t k = pick(1, 3); k > 0; --k)
      ex.push_back({static_cast<int32_t>(pick(-1, cols)), static_cast<int32_t>(pick(-1, rows)),
                    static_cast<int32_t>(pick(1, 3)), static_cast<int32_t>(pick(1, 3))});
    LayingRules rules;
    if (round % 3 == 1) rules.avoidFourCorners = true;
    if (round % 3 == 2) rules.maxJointLength = pick(1, 3);
    const int64_t expected = BruteCount(cols, rows, tiles, ex, rules);
    PlainTileTable table = MakeTable(rows, cols, tiles);
    const SearchResult count = RunMethod(SearchMethod::Count, table, ex, rules);
    SCOPED_TRACE("round " + std::to_string(round) + ": " + std::to_string(cols) + " x " + std::to_string(rows));
    ASSERT_TRUE(count.count.complete);
    EXPECT_EQ(count.count.ToString(), std::to_string(expected));
    const SearchResult search = RunMethod(SearchMethod::Exhaustive, table, ex, rules, static_cast<uint64_t>(round));
    EXPECT_EQ(search.outcome, expected > 0 ? SearchOutcome::Covered : SearchOutcome::Exhausted);
    if (expected > 0) {
      EXPECT_TRUE(CoversArea(search.pattern, 1, cols, rows)) << Describe(search.pattern);
      EXPECT_TRUE(ObeysLayingRules(search.pattern, cols, rows, 1, rules)) << Describe(search.pattern);
      ++nonZero;
      if (rules.Active()) ++withRules;
    }
  }
  // Enough of them have tilings to mean something.
  EXPECT_GT(nonZero, 40);
  EXPECT_GT(withRules, 15);
}

// The laying rules see an exclusion's edge as a border in the exhaustive search too.
TEST(ExhaustiveOfShapes, AnExclusionsEdgeIsABorderToTheLayingRules) {
  PlainTileTable fourCorners = MakeTable(2, 2, {{"S", 1, 1, 3}});
  EXPECT_EQ(RunMethod(SearchMethod::Exhaustive, fourCorners, {{0, 0, 1, 1}}, {true, 0}).outcome,
            SearchOutcome::Covered);
  PlainTileTable joint = MakeTable(2, 3, {{"S", 1, 1, 5}});
  EXPECT_EQ(RunMethod(SearchMethod::Count, joint, {{0, 0, 1, 1}}, {false, 2}).count.ToString(), "1");
}

}  // namespace
}  // namespace tiling::test
