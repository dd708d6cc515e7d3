// SPDX-License-Identifier: MIT
// Tiles cut at the area's real edges: the grid a cut lays, the cells it leaves free,
// the covers every method finds checked point by point in length units, the figures
// of a cut pattern, the smallest cut piece, and the note on a bare strip when nothing
// is cut.
#include "engine/cut_edges.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/laying_rules.h"
#include "engine/search_command.h"
#include "engine/stock_check.h"
#include "support/cut_geometry.h"
#include "support/engine_support.h"

namespace tiling {
namespace {

using test::FloorAreaIn;
using test::MakeTable;
using test::Placed;
using test::TileDef;

LengthRect BoxOf(const TCutGrid& grid, const TPlacedTile& p) {
  const int64_t u = grid.Unit;
  return {grid.OffsetX + p.Col * u, grid.OffsetY + p.Row * u, grid.OffsetX + (p.Col + p.W) * u,
          grid.OffsetY + (p.Row + p.H) * u};
}

// Checks a covering cut pattern exactly in length units: every point of the area
// outside the exclusions lies in exactly one tile, no point in two; no tile covers a
// cell without floor; the grid lies as the mode says; and ComputeCutFigures agrees
// with the geometry (a tile is cut when some of it is not floor, the waste is what
// of the cut tiles is not floor).
void CheckCutCover(const TSavedfig& pattern, TCutMode mode, int32_t unit, int64_t areaW, int64_t areaH,
                   const std::vector<TExclusion>& exclusions) {
  SCOPED_TRACE(test::Describe(pattern));
  const TCutGrid& grid = pattern.Cut;
  ASSERT_EQ(grid.Mode, mode);
  ASSERT_EQ(grid.Unit, unit);
  const int64_t cols = (areaW + unit - 1) / unit, rows = (areaH + unit - 1) / unit;
  EXPECT_EQ(grid.OffsetX, mode == TCutMode::Centre ? -((cols * unit - areaW) / 2) : 0);
  EXPECT_EQ(grid.OffsetY, mode == TCutMode::Centre ? -((rows * unit - areaH) / 2) : 0);
  EXPECT_EQ(pattern.AreaW, areaW);
  EXPECT_EQ(pattern.AreaH, areaH);
  EXPECT_EQ(pattern.Exclusions, exclusions);

  // The pieces every edge in sight makes; each one is floor or not throughout, and
  // lies in one tile or in none.
  std::vector<int64_t> xs{0, areaW}, ys{0, areaH};
  for (const TExclusion& e : exclusions) {
    xs.insert(xs.end(), {int64_t{e.Left}, int64_t{e.Left} + e.Width});
    ys.insert(ys.end(), {int64_t{e.Top}, int64_t{e.Top} + e.Height});
  }
  for (const TPlacedTile& p : pattern.Placements) {
    const LengthRect box = BoxOf(grid, p);
    EXPECT_GE(p.Col, 0);
    EXPECT_GE(p.Row, 0);
    EXPECT_LE(p.Col + p.W, cols);
    EXPECT_LE(p.Row + p.H, rows);
    xs.insert(xs.end(), {box.X0, box.X1});
    ys.insert(ys.end(), {box.Y0, box.Y1});
    // No cell of the tile is without floor.
    for (int32_t r = p.Row; r < p.Row + p.H; ++r)
      for (int32_t c = p.Col; c < p.Col + p.W; ++c)
        EXPECT_GT(FloorAreaIn(CellBox(grid, c, r), areaW, areaH, exclusions), 0)
            << "cell " << c << "," << r << " has no floor and is covered";
  }
  for (auto* v : {&xs, &ys}) {
    std::sort(v->begin(), v->end());
    v->erase(std::unique(v->begin(), v->end()), v->end());
  }
  int64_t floorPieces = 0;
  for (size_t i = 0; i + 1 < xs.size(); ++i)
    for (size_t j = 0; j + 1 < ys.size(); ++j) {
      const LengthRect piece{xs[i], ys[j], xs[i + 1], ys[j + 1]};
      const int64_t mx = piece.X0 + piece.X1, my = piece.Y0 + piece.Y1;
      int covering = 0;
      for (const TPlacedTile& p : pattern.Placements) {
        const LengthRect b = BoxOf(grid, p);
        if (mx > 2 * b.X0 && mx < 2 * b.X1 && my > 2 * b.Y0 && my < 2 * b.Y1) ++covering;
      }
      EXPECT_LE(covering, 1) << "tiles overlap at " << mx << "/2," << my << "/2";
      if (FloorAreaIn(piece, areaW, areaH, exclusions) > 0) {
        EXPECT_EQ(covering, 1) << "floor at " << mx << "/2," << my << "/2 is covered " << covering << " times";
        floorPieces += piece.Area();
      }
    }
  EXPECT_EQ(floorPieces, FloorAreaIn({0, 0, areaW, areaH}, areaW, areaH, exclusions));

  const CutFigures figures = ComputeCutFigures(pattern);
  ASSERT_EQ(figures.cut.size(), pattern.Placements.size());
  int64_t cutTiles = 0, waste = 0, tileArea = 0;
  for (size_t i = 0; i < pattern.Placements.size(); ++i) {
    const LengthRect box = BoxOf(grid, pattern.Placements[i]);
    const int64_t floor = FloorAreaIn(box, areaW, areaH, exclusions);
    const bool cut = floor != box.Area();
    EXPECT_EQ(figures.cut[i], cut) << "placement " << i;
    tileArea += box.Area();
    if (cut) {
      ++cutTiles;
      waste += box.Area() - floor;
    }
  }
  EXPECT_EQ(figures.cutTiles, cutTiles);
  EXPECT_EQ(figures.waste, waste);
  EXPECT_EQ(figures.tileArea, tileArea);
  // What the tiles cover beyond the floor is the waste.
  EXPECT_EQ(tileArea - waste, floorPieces);
}

struct Room {
  const char* name;
  std::vector<TileDef> tiles;
  int64_t height, width;
  std::vector<TExclusion> exclusions;
};

// Rooms off the grid: the sample's tiles in a room of 365 x 310 (strips of 5 and
// 10 left over), an L-shaped room whose cut-out corner and pillar lie off the grid, a
// pillar wholly inside one cell, an exclusion over the edge and one that takes whole
// cells, and a room that is a whole number of cells.
const std::vector<Room>& Rooms() {
  static const std::vector<Room> rooms = {
      {"Sample365x310",
       {{"L", 60, 60, 20}, {"R", 30, 60, 30}, {"S", 30, 30, 60}, {"G", 30, 30, 30}, {"W", 90, 90, 2}},
       310,
       365,
       {}},
      {"OffGridL",
       {{"L", 60, 60, 30}, {"R", 30, 60, 40}, {"S", 30, 30, 80}},
       365,
       485,
       {{305, 0, 180, 155}, {95, 205, 40, 40}}},
      {"PillarInOneCellAndOverTheEdge",
       {{"A", 20, 20, 40}, {"B", 20, 40, 20}},
       95,
       110,
       {{25, 25, 10, 10}, {90, -10, 40, 30}, {0, 60, 20, 20}, {105, 80, 5, 15}}},
      {"WholeCells", {{"A", 20, 20, 40}, {"B", 20, 40, 20}}, 80, 100, {{20, 20, 40, 20}}},
  };
  return rooms;
}

class CutCovers : public ::testing::TestWithParam<test::NamedFactory> {};

// Every method with every engine, for both modes: the random fill for several seeds
// (on one thread and on three), the exhaustive search.
TEST_P(CutCovers, EveryPointOfTheFloorOnceAndNothingElse) {
  for (const Room& room : Rooms()) {
    for (const TCutMode mode : {TCutMode::End, TCutMode::Centre}) {
      for (const SearchMethod method : {SearchMethod::RandomFill, SearchMethod::Exhaustive}) {
        for (const int32_t jobs : {1, 3}) {
          if (method == SearchMethod::Exhaustive && jobs > 1) continue;
          for (uint64_t seed = 1; seed <= (method == SearchMethod::RandomFill ? 4u : 1u); ++seed) {
            SCOPED_TRACE(std::string(room.name) + (mode == TCutMode::End ? " end" : " centre") + " method " +
                         std::to_string(static_cast<int>(method)) + " jobs " + std::to_string(jobs) + " seed " +
                         std::to_string(seed));
            PlainTileTable table = MakeTable(room.height, room.width, room.tiles);
            auto engine = GetParam().make(table);
            test::SteppingHost host;
            TDrawFrame view;
            SearchRequest request;
            request.method = method;
            request.exclusions = room.exclusions;
            request.cutEdges = mode;
            request.seed = seed;
            request.jobs = jobs;
            request.maxSeconds = 60;
            const SearchResult result = Search(*engine, host, request, view);
            ASSERT_EQ(result.outcome, SearchOutcome::Covered);
            const int32_t unit = result.unitSize;
            EXPECT_EQ(engine->Cols(), (room.width + unit - 1) / unit);
            EXPECT_EQ(engine->Rows(), (room.height + unit - 1) / unit);
            CheckCutCover(result.pattern, mode, unit, room.width, room.height, room.exclusions);
            EXPECT_EQ(engine->Pattern(), result.pattern);
          }
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, CutCovers, ::testing::ValuesIn(test::EngineFactories()), test::FactoryName);

// One engine, searches in turn with the mode, the exclusions and the area changed
// between them: each search lays the grid and frees the cells of its own set-up.
TEST_P(CutCovers, EachSearchOnOneEngineTakesItsOwnSetUp) {
  const Room& room = Rooms()[2];
  PlainTileTable table = MakeTable(room.height, room.width, room.tiles);
  auto engine = GetParam().make(table);
  test::SteppingHost host;
  TDrawFrame view;
  struct Step {
    TCutMode mode;
    std::vector<TExclusion> exclusions;
    int64_t height, width;
  };
  const std::vector<Step> steps = {{TCutMode::End, room.exclusions, room.height, room.width},
                                   {TCutMode::Centre, room.exclusions, room.height, room.width},
                                   {TCutMode::Centre, {{0, 0, 30, 30}}, room.height, room.width},
                                   {TCutMode::Centre, {{0, 0, 30, 30}}, 75, 130},
                                   {TCutMode::None, {}, 75, 130},
                                   {TCutMode::End, {}, 75, 130}};
  for (const Step& step : steps) {
    test::SetArea(table, step.height, step.width);
    SearchRequest request;
    request.exclusions = step.exclusions;
    request.cutEdges = step.mode;
    ASSERT_EQ(Search(*engine, host, request, view).outcome, SearchOutcome::Covered);
    if (step.mode == TCutMode::None) {
      EXPECT_EQ(engine->Pattern().Cut, TCutGrid{});
      EXPECT_EQ(engine->Cols(), step.width / 20);
      continue;
    }
    CheckCutCover(engine->Pattern(), step.mode, 20, step.width, step.height, step.exclusions);
  }
}

// The same draws give the same cut patterns in both engines.
TEST(CutEdges, BothEnginesDrawTheSamePatterns) {
  const Room& room = Rooms()[1];
  for (const TCutMode mode : {TCutMode::End, TCutMode::Centre})
    for (uint64_t seed = 1; seed <= 20; ++seed) {
      std::vector<TSavedfig> found;
      for (const test::NamedFactory& factory : test::EngineFactories()) {
        PlainTileTable table = MakeTable(room.height, room.width, room.tiles);
        auto engine = factory.make(table);
        test::SteppingHost host;
        TDrawFrame view;
        SearchRequest request;
        request.exclusions = room.exclusions;
        request.cutEdges = mode;
        request.seed = seed;
        Search(*engine, host, request, view);
        found.push_back(engine->Pattern());
      }
      for (size_t i = 1; i < found.size(); ++i) EXPECT_EQ(found[i], found[0]) << "seed " << seed;
    }
}

// On a room of whole cells with no exclusion nothing is cut, and a cut draws the
// very patterns of no cut, seed by seed; and with the option off the pattern records
// no grid, as before, on a room off the grid too.
TEST(CutEdges, NothingToCutDrawsAsWithoutTheOption) {
  const std::vector<TileDef> tiles = {{"L", 60, 60, 20}, {"R", 30, 60, 30}, {"S", 30, 30, 60}};
  for (const test::NamedFactory& factory : test::EngineFactories())
    for (uint64_t seed = 1; seed <= 30; ++seed) {
      TSavedfig plain;
      for (const TCutMode mode : {TCutMode::None, TCutMode::End, TCutMode::Centre}) {
        PlainTileTable table = MakeTable(300, 360, tiles);
        auto engine = factory.make(table);
        test::SteppingHost host;
        TDrawFrame view;
        SearchRequest request;
        request.cutEdges = mode;
        request.seed = seed;
        ASSERT_EQ(Search(*engine, host, request, view).outcome, SearchOutcome::Covered);
        TSavedfig pattern = engine->Pattern();
        if (mode == TCutMode::None) {
          EXPECT_EQ(pattern.Cut, TCutGrid{});
          plain = pattern;
          continue;
        }
        EXPECT_EQ(pattern.Cut, (TCutGrid{mode, 30, 0, 0}));
        const CutFigures figures = ComputeCutFigures(pattern);
        EXPECT_EQ(figures.cutTiles, 0);
        EXPECT_EQ(figures.waste, 0);
        pattern.Cut = {};
        EXPECT_EQ(pattern, plain) << factory.name << " seed " << seed;
      }
    }
  // Off, an area off the grid keeps its whole cells and bare strips.
  PlainTileTable table = MakeTable(310, 365, tiles);
  auto engine = MakeFastEngine(table);
  test::SteppingHost host;
  TDrawFrame view;
  SearchRequest request;
  request.seed = 7;
  ASSERT_EQ(Search(*engine, host, request, view).outcome, SearchOutcome::Covered);
  EXPECT_EQ(engine->Cols(), 12);
  EXPECT_EQ(engine->Rows(), 10);
  EXPECT_EQ(engine->Pattern().Cut, TCutGrid{});
}

// The count honours the cut as it honours exclusions: the same number as the area of
// the grid's cells with the cells without floor excluded.
TEST(CutEdges, CountsTheCellsWithFloor) {
  const std::vector<TileDef> tiles = {{"A", 2, 2, 100}, {"B", 2, 4, 100}};
  struct Case {
    TCutMode mode;
    std::vector<TExclusion> exclusions;
    std::vector<TExclusion> sameCells;  // on the 8 x 6 grid, no cut
  };
  // Area 7 wide and 5 high: 4 x 3 cells of 2. With End, (3,3,2,2) leaves cell (1,1)
  // free; with Centre the grid sits at (0,0) as well (overhang 1: 1 div 2 = 0), and
  // (5,0,4,2) leaves cells (2,0) with floor, (3,0) past the edge free.
  const std::vector<Case> cases = {
      {TCutMode::End, {}, {}},
      {TCutMode::End, {{2, 2, 2, 2}}, {{2, 2, 2, 2}}},
      {TCutMode::End, {{3, 3, 1, 1}}, {}},
      {TCutMode::Centre, {{5, 0, 4, 2}}, {{6, 0, 2, 2}}},
      {TCutMode::End, {{5, 0, 4, 2}, {2, 2, 2, 2}}, {{6, 0, 2, 2}, {2, 2, 2, 2}}},
  };
  for (const Case& c : cases) {
    std::string counts[2];
    for (int i = 0; i < 2; ++i) {
      PlainTileTable table = MakeTable(i == 0 ? 5 : 6, i == 0 ? 7 : 8, tiles);
      auto engine = MakeFastEngine(table);
      test::SteppingHost host;
      TDrawFrame view;
      SearchRequest request;
      request.method = SearchMethod::Count;
      request.exclusions = i == 0 ? c.exclusions : c.sameCells;
      request.cutEdges = i == 0 ? c.mode : TCutMode::None;
      const SearchResult result = Search(*engine, host, request, view);
      EXPECT_TRUE(result.count.complete);
      counts[i] = result.count.ToString();
    }
    EXPECT_EQ(counts[0], counts[1]);
    EXPECT_NE(counts[0], "0");
  }
}

// A floor that cannot be tiled: the exhaustive search proves it, the cut counted.
TEST(CutEdges, ExhaustiveSearchProvesNoTilingOfTheCells) {
  // 5 x 3 with 2 x 4 tiles: 3 x 2 cells of 2; a pillar at (2,0) to (4,2) frees the
  // middle top cell, leaving five cells, an odd number for tiles of two cells.
  PlainTileTable table = MakeTable(3, 5, {{"B", 2, 4, 10}});
  auto engine = MakeFastEngine(table);
  test::SteppingHost host;
  TDrawFrame view;
  SearchRequest request;
  request.method = SearchMethod::Exhaustive;
  request.exclusions = {{2, 0, 2, 2}};
  request.cutEdges = TCutMode::End;
  EXPECT_EQ(Search(*engine, host, request, view).outcome, SearchOutcome::Exhausted);
  EXPECT_EQ(engine->Pattern().Cut, (TCutGrid{TCutMode::End, 2, 0, 0}));
}

// The grid, the free cells and the figures on a room worked out by hand: 365 x 310
// on a unit of 30 has 13 x 11 cells; the overhang is 25 across and 20 down, so the
// centred grid starts at (-12, -10).
TEST(CutEdges, GridFreeCellsAndFiguresByHand) {
  EXPECT_EQ(CutGridOf(TCutMode::End, 365, 310, 30), (TCutGrid{TCutMode::End, 30, 0, 0}));
  EXPECT_EQ(CutGridOf(TCutMode::Centre, 365, 310, 30), (TCutGrid{TCutMode::Centre, 30, -12, -10}));
  EXPECT_EQ(CutGridOf(TCutMode::Centre, 360, 300, 30), (TCutGrid{TCutMode::Centre, 30, 0, 0}));
  EXPECT_EQ(CutGridOf(TCutMode::None, 365, 310, 30), TCutGrid{});
  EXPECT_EQ(CutGridOf(TCutMode::End, 365, 310, 0), TCutGrid{});
  EXPECT_EQ(CutCells(365, 30), 13);
  EXPECT_EQ(CutCells(360, 30), 12);
  EXPECT_EQ(CutCells(0, 30), 0);

  // Centred: the pillar (100,100)-(140,140) reaches into cells 3 to 5 across
  // (78..108, 108..138, 138..168) and 3 and 4 down (80..110, 110..140) and covers
  // cell (4,4) wholly, which is free; a
  // pillar over the whole of cell (1,1) (18..48 x 20..50) frees it; one over
  // (348..378 x 290..320), the last cell's floor (348..365 x 290..310), frees it.
  const TCutGrid centre = CutGridOf(TCutMode::Centre, 365, 310, 30);
  const FloorMap floor(centre, 365, 310,
                       std::vector<TExclusion>{{100, 100, 40, 40}, {18, 20, 30, 30}, {340, 280, 100, 100}});
  EXPECT_EQ(floor.FreeCells(), (std::vector<CellRect>{{1, 1, 1, 1}, {4, 4, 1, 1}, {12, 10, 1, 1}}));
  EXPECT_EQ(floor.FloorArea(CellBox(centre, 0, 0)), 18 * 20);
  EXPECT_EQ(floor.FloorArea(CellBox(centre, 3, 3, 2, 2)), 60 * 60 - 38 * 40);

  TSavedfig pattern;
  pattern.AreaW = 365;
  pattern.AreaH = 310;
  pattern.Cut = centre;
  pattern.Exclusions = {{100, 100, 40, 40}};
  pattern.Placements = {Placed(0, 0, 1, 1, "S"), Placed(1, 0, 2, 2, "L"), Placed(3, 3, 2, 2, "L"),
                        Placed(12, 9, 1, 2, "R")};
  const CutFigures figures = ComputeCutFigures(pattern);
  EXPECT_EQ(figures.cut, (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(figures.cutTiles, 4);
  // (0,0): 900 - 18 x 20; (1,0): 60 x 10 above the area; (3,3), 78..138 x 80..140:
  // the pillar's 100..138 x 100..140; (12,9), 348..378 x 260..320: all but its floor
  // 348..365 x 260..310.
  const int64_t first = 900 - 360, second = 60 * 10, third = 38 * 40, fourth = 1800 - 17 * 50;
  EXPECT_EQ(figures.waste, first + second + third + fourth);
  EXPECT_EQ(figures.tileArea, 900 + 3600 + 3600 + 1800);

  pattern.Cut = {};
  EXPECT_EQ(ComputeCutFigures(pattern), (CutFigures{{false, false, false, false}, 0, 0, 0}));
}

TEST(CutEdges, BareStripNote) {
  EXPECT_EQ(BareStripOf(365, 310, 30).width, 5);
  EXPECT_EQ(BareStripOf(365, 310, 30).height, 10);
  EXPECT_FALSE(BareStripOf(360, 300, 30).Any());
  EXPECT_EQ(BareStripNote(BareStripOf(360, 310, 30)),
            "10 length units of the height are not tiled; Options \u203a Cut tiles at the edges covers them");
  EXPECT_EQ(BareStripNote(BareStripOf(365, 310, 30)),
            "5 length units of the width and 10 of the height are not tiled; Options \u203a Cut tiles at the edges "
            "covers them");
  EXPECT_EQ(BareStripNote(BareStripOf(361, 300, 30)),
            "1 length unit of the width is not tiled; Options \u203a Cut tiles at the edges covers them");
  EXPECT_EQ(BareStripNote(BareStripOf(360, 300, 30)), "");
}

// The lengths the view is scaled to: the cells that hold the whole area, so that the
// drawing of a bare strip (or of cut tiles) stays inside the panel; whole cells are
// their own length, and a side under a cell without cutting stays as it is (the
// scale then fails as it always did).
TEST(CutEdges, AreaAsDrawnHoldsTheWholeArea) {
  struct Case {
    TCutMode mode;
    int64_t height, width;
    int32_t unit;
    int64_t drawnHeight, drawnWidth;
  } cases[] = {
      {TCutMode::None, 310, 365, 30, 330, 390}, {TCutMode::None, 300, 360, 30, 300, 360},
      {TCutMode::None, 30, 59, 30, 30, 60},     {TCutMode::None, 20, 29, 30, 20, 29},
      {TCutMode::None, 0, -5, 30, 0, -5},       {TCutMode::None, 2147483647, 10, 2, 2147483647, 10},
      {TCutMode::End, 310, 365, 30, 330, 390},  {TCutMode::Centre, 20, 29, 30, 30, 30},
      {TCutMode::None, 310, 365, 0, 310, 365},
  };
  for (const Case& c : cases) {
    const ScaledArea drawn = AreaAsDrawn(c.mode, c.height, c.width, c.unit);
    EXPECT_EQ(drawn.height, c.drawnHeight) << c.height << " x " << c.width << " at " << c.unit;
    EXPECT_EQ(drawn.width, c.drawnWidth) << c.height << " x " << c.width << " at " << c.unit;
  }
}

// The smallest cut piece, checked on the geometry: every tile that reaches past an
// edge of the area keeps at least minCut length units across the cut (the part of it
// inside the area, along the axis the cut crosses).
void CheckPiecesKept(const TSavedfig& pattern, int64_t minCut) {
  for (const TPlacedTile& p : pattern.Placements) {
    const LengthRect box = BoxOf(pattern.Cut, p);
    const bool cutAcross = box.X0 < 0 || box.X1 > pattern.AreaW;
    const bool cutDown = box.Y0 < 0 || box.Y1 > pattern.AreaH;
    const int64_t across = std::min<int64_t>(box.X1, pattern.AreaW) - std::max<int64_t>(box.X0, 0);
    const int64_t down = std::min<int64_t>(box.Y1, pattern.AreaH) - std::max<int64_t>(box.Y0, 0);
    EXPECT_TRUE(!cutAcross || across >= minCut) << "tile at column " << p.Col << ", " << p.W << " wide";
    EXPECT_TRUE(!cutDown || down >= minCut) << "tile at row " << p.Row << ", " << p.H << " high";
  }
}

// Every room with a smallest piece that bites at some edge (the strips of the rooms off
// the grid are 5 to 18 wide), alone and, on the small rooms, with a laying rule of the
// other kinds: every
// method and engine covers the floor exactly, every tile cut at an edge keeps the
// piece, and the whole pattern obeys the rules. The random fill, which fills row by
// row, finds few covers where the limit bites along a long right or bottom edge (the
// L-shaped room): there the exhaustive search alone.
TEST_P(CutCovers, EveryTileCutAtAnEdgeKeepsTheSmallestPiece) {
  struct Case {
    size_t room;
    TCutMode mode;
    int64_t minCut;
    bool randomFill;
    bool joints;  // with the longest joint too (the exhaustive search)
  };
  const std::vector<Case> cases = {
      {0, TCutMode::End, 6, true, false},    {0, TCutMode::Centre, 19, true, false},
      {1, TCutMode::End, 20, false, false},  {1, TCutMode::Centre, 20, false, false},
      {2, TCutMode::End, 11, true, true},    {2, TCutMode::Centre, 16, true, true},
      {3, TCutMode::Centre, 20, true, true},
  };
  for (const Case& c : cases) {
    const Room& room = Rooms()[c.room];
    LayingRules alone;
    alone.minCut = c.minCut;
    LayingRules withJoints = alone;
    withJoints.maxJointLength = 150;
    for (const LayingRules& rules : {alone, withJoints}) {
      if (rules.maxJointLength > 0 && !c.joints) continue;
      for (const SearchMethod method : {SearchMethod::RandomFill, SearchMethod::Exhaustive}) {
        if (method == SearchMethod::RandomFill && (!c.randomFill || rules.maxJointLength > 0)) continue;
        for (const int32_t jobs : {1, 3}) {
          if (method == SearchMethod::Exhaustive && jobs > 1) continue;
          for (uint64_t seed = 1; seed <= (method == SearchMethod::RandomFill ? 3u : 1u); ++seed) {
            SCOPED_TRACE(std::string(room.name) + (c.mode == TCutMode::End ? " end" : " centre") + " limit " +
                         std::to_string(c.minCut) + " joints " + std::to_string(rules.maxJointLength) + " method " +
                         std::to_string(static_cast<int>(method)) + " jobs " + std::to_string(jobs) + " seed " +
                         std::to_string(seed));
            PlainTileTable table = MakeTable(room.height, room.width, room.tiles);
            auto engine = GetParam().make(table);
            test::SteppingHost host;
            host.tick = 0.001;  // a dead end takes a millisecond: 60,000 of them in the limit
            TDrawFrame view;
            SearchRequest request;
            request.method = method;
            request.rules = rules;
            request.exclusions = room.exclusions;
            request.cutEdges = c.mode;
            request.seed = seed;
            request.jobs = jobs;
            request.maxSeconds = 60;
            const SearchResult result = Search(*engine, host, request, view);
            ASSERT_EQ(result.outcome, SearchOutcome::Covered);
            CheckCutCover(result.pattern, c.mode, result.unitSize, room.width, room.height, room.exclusions);
            CheckPiecesKept(result.pattern, rules.minCut);
            EXPECT_TRUE(ObeysLayingRules(result.pattern, engine->Cols(), engine->Rows(), result.unitSize, rules));
          }
        }
      }
    }
  }
}

// The same draws give the same patterns in both engines with a smallest piece.
TEST(MinCut, BothEnginesDrawTheSamePatterns) {
  LayingRules rules;
  rules.minCut = 20;
  for (size_t r = 0; r < 3; ++r) {
    const Room& room = Rooms()[r];
    for (const TCutMode mode : {TCutMode::End, TCutMode::Centre})
      for (uint64_t seed = 1; seed <= 8; ++seed) {
        std::vector<TSavedfig> found;
        for (const test::NamedFactory& factory : test::EngineFactories()) {
          PlainTileTable table = MakeTable(room.height, room.width, room.tiles);
          auto engine = factory.make(table);
          test::SteppingHost host;
          TDrawFrame view;
          SearchRequest request;
          request.rules = rules;
          request.exclusions = room.exclusions;
          request.cutEdges = mode;
          request.seed = seed;
          Search(*engine, host, request, view);
          found.push_back(engine->Pattern());
        }
        for (size_t i = 1; i < found.size(); ++i) EXPECT_EQ(found[i], found[0]) << room.name << " seed " << seed;
      }
  }
}

// Where the limit limits nothing the draws are exactly those without it, seed by
// seed, in every engine and method: without a cut (a limit of 20), and cut where
// every strip is as wide as the limit or wider (365 x 310 at the right and bottom
// leaves strips of 5 and 10: a limit of 5).
TEST(MinCut, WhereItLimitsNothingThePatternsAreAsWithoutIt) {
  const Room& room = Rooms()[0];
  struct Case {
    TCutMode mode;
    int64_t minCut;
  };
  for (const Case c : {Case{TCutMode::None, 20}, Case{TCutMode::End, 5}, Case{TCutMode::Centre, 17}})
    for (const test::NamedFactory& factory : test::EngineFactories())
      for (const SearchMethod method : {SearchMethod::RandomFill, SearchMethod::Exhaustive})
        for (uint64_t seed = 1; seed <= 12; ++seed) {
          TSavedfig patterns[2];
          for (int i = 0; i < 2; ++i) {
            PlainTileTable table = MakeTable(room.height, room.width, room.tiles);
            auto engine = factory.make(table);
            test::SteppingHost host;
            TDrawFrame view;
            SearchRequest request;
            request.method = method;
            request.rules.minCut = i == 0 ? 0 : c.minCut;
            request.cutEdges = c.mode;
            request.seed = seed;
            Search(*engine, host, request, view);
            patterns[i] = engine->Pattern();
          }
          EXPECT_EQ(patterns[1], patterns[0])
              << factory.name << " mode " << static_cast<int>(c.mode) << " seed " << seed;
        }
}

// Which blocks keep too little, worked out by hand. 365 x 310 on 30: 13 x 11 cells;
// at the right and bottom the last column holds 5 and the last row 10; centred the
// grid starts at (-12, -10): the first column holds 18, the last 17, the first and
// last rows 20 each. 50 x 30 centred: two columns from -5, each holding 25, and a
// block of both is cut on both sides, keeping all 50.
TEST(MinCut, WhichBlocksKeepTooLittle) {
  struct Case {
    TCutMode mode;
    int64_t areaW, areaH, minCut;
    int64_t col, row, w, h;
    bool breaks;
  };
  const std::vector<Case> cases = {
      {TCutMode::End, 365, 310, 10, 12, 0, 1, 1, true},   // 5 at the right
      {TCutMode::End, 365, 310, 10, 11, 0, 2, 1, false},  // 35
      {TCutMode::End, 365, 310, 10, 12, 3, 1, 2, true},   // as high as it likes
      {TCutMode::End, 365, 310, 10, 0, 10, 1, 1, false},  // 10 at the bottom: enough
      {TCutMode::End, 365, 310, 11, 0, 10, 1, 1, true},    {TCutMode::End, 365, 310, 11, 0, 9, 1, 2, false},
      {TCutMode::End, 365, 310, 40, 0, 0, 1, 1, false},  // the left and the top are not cut
      {TCutMode::End, 365, 310, 40, 5, 5, 1, 1, false},  // nor the inside
      {TCutMode::Centre, 365, 310, 18, 0, 0, 1, 1, false}, {TCutMode::Centre, 365, 310, 19, 0, 0, 1, 1, true},
      {TCutMode::Centre, 365, 310, 18, 12, 4, 1, 1, true},  // 17 at the right
      {TCutMode::Centre, 365, 310, 21, 4, 0, 1, 1, true},   // 20 at the top
      {TCutMode::Centre, 365, 310, 21, 4, 0, 1, 2, false},  // 50
      {TCutMode::Centre, 365, 310, 21, 4, 10, 1, 1, true},  // 20 at the bottom
      {TCutMode::Centre, 365, 310, 21, 4, 9, 1, 2, false}, {TCutMode::Centre, 50, 30, 30, 0, 0, 1, 1, true},
      {TCutMode::Centre, 50, 30, 30, 1, 0, 1, 1, true},    {TCutMode::Centre, 50, 30, 30, 0, 0, 2, 1, false},
      {TCutMode::Centre, 50, 30, 51, 0, 0, 2, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.areaW) + " x " + std::to_string(c.areaH) + " limit " + std::to_string(c.minCut) +
                 " block " + std::to_string(c.col) + "," + std::to_string(c.row) + " " + std::to_string(c.w) + "x" +
                 std::to_string(c.h));
    CutPieceRule rule(CutGridOf(c.mode, c.areaW, c.areaH, 30), c.areaW, c.areaH, c.minCut);
    EXPECT_TRUE(rule.Active());
    EXPECT_EQ(rule.Breaks(c.col, c.row, c.w, c.h), c.breaks);
    rule.Transpose();
    EXPECT_EQ(rule.Breaks(c.row, c.col, c.h, c.w), c.breaks);
  }
  // Nothing breaks it without a cut, without a limit, or where every strip is wide
  // enough: the rule is then not active at all.
  for (const auto& [mode, minCut] : {std::pair{TCutMode::None, int64_t{40}}, std::pair{TCutMode::End, int64_t{0}},
                                     std::pair{TCutMode::End, int64_t{5}}, std::pair{TCutMode::Centre, int64_t{17}}})
    EXPECT_FALSE(CutPieceRule(CutGridOf(mode, 365, 310, 30), 365, 310, minCut).Active());
  EXPECT_FALSE(CutPieceRule(CutGridOf(TCutMode::End, 360, 300, 30), 360, 300, 1000).Active());
}

// A limit that the tiles in stock could keep at every edge, but not all at once: the
// last column of 95 x 60 (the right and bottom cut, a strip of 5) takes only tiles
// two cells wide, and there is one. The exhaustive search proves it, the count finds
// no tiling, the random fill gives up; with a second such tile the search covers it
// and the count finds the one way.
TEST(MinCut, TheExhaustiveSearchProvesWhenItCannotBeMet) {
  for (const int64_t twoCells : {1, 2})
    for (const test::NamedFactory& factory : test::EngineFactories()) {
      SCOPED_TRACE(std::string(factory.name) + " tiles two cells long: " + std::to_string(twoCells));
      const std::vector<test::TileDef> tiles = {{"A", 30, 30, 10}, {"B", 30, 60, twoCells}};
      PlainTileTable table = MakeTable(60, 95, tiles);
      EXPECT_EQ(MinCutCannotBeKept(table, {}, TCutMode::End, 30), std::nullopt);
      auto engine = factory.make(table);
      test::SteppingHost host;
      TDrawFrame view;
      SearchRequest request;
      request.rules.minCut = 30;
      request.cutEdges = TCutMode::End;
      request.maxSeconds = std::nullopt;
      request.method = SearchMethod::Exhaustive;
      EXPECT_EQ(Search(*engine, host, request, view).outcome,
                twoCells == 1 ? SearchOutcome::Exhausted : SearchOutcome::Covered);
      request.method = SearchMethod::Count;
      const SearchResult count = Search(*engine, host, request, view);
      EXPECT_TRUE(count.count.complete);
      // Two tiles of two cells: both lie across the last two columns, one in each row,
      // and the four cells left take 1 x 1 tiles: one tiling.
      EXPECT_EQ(count.count.ToString(), twoCells == 1 ? "0" : "1");
      if (twoCells == 1) {
        request.method = SearchMethod::RandomFill;
        request.maxSeconds = 0;
        request.seed = 3;
        EXPECT_EQ(Search(*engine, host, request, view).outcome, SearchOutcome::GaveUp);
      }
    }
}

}  // namespace
}  // namespace tiling
