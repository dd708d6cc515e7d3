// Areas that are not rectangles: every method leaves the excluded cells free and
// covers every other cell, the count agrees with a count by brute force, and an
// exclusion's edge is a border to the laying rules.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/exclusions.h"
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
  EXPECT_EQ(engine->Excluded(), ExcludedCellRows(s.exclusions, s.unit, engine->Cols(), engine->Rows()));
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

// Until they leave the excluded cells free, the other methods refuse a request with
// parts not to be tiled, before anything is set up.
TEST_P(RandomFillExclusions, TheOtherMethodsRefuseThem) {
  for (SearchMethod method : {SearchMethod::Exhaustive, SearchMethod::Count}) {
    PlainTileTable table = MakeTable(8, 8, {{"D", 1, 2, 32}});
    std::unique_ptr<FillEngine> engine = GetParam().make(table);
    SteppingHost host;
    SearchRequest request;
    request.method = method;
    request.exclusions = {{0, 0, 1, 1}};
    EXPECT_EQ(ErrorOf([&] { Search(*engine, host, request, view); }), kExclusionsRandomOnly);
    EXPECT_EQ(host.started, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, RandomFillExclusions, ::testing::ValuesIn(EngineFactories()), FactoryName);

}  // namespace
}  // namespace tiling::test
