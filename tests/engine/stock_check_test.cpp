// SPDX-License-Identifier: MIT
// What a tile table plainly cannot do, said before a search: too few tiles, sides
// that no sum makes a side or a free run of the area, or a smallest cut piece that no
// tile side keeps at an edge.
#include "engine/stock_check.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/engine_support.h"

namespace tiling {
namespace {

using test::MakeTable;
using test::TileDef;

TEST(StockCannotCover, SaysWhyWithTheFiguresOrNothing) {
  struct Case {
    const char* what;
    int64_t height, width;
    std::vector<TileDef> tiles;
    std::vector<TExclusion> exclusions;
    std::optional<std::string> reason;
  };
  const std::vector<Case> cases = {
      {"enough, and sides that make the area", 20, 30, {{"A", 10, 10, 6}}, {}, std::nullopt},
      {"every count 0",
       20,
       30,
       {{"A", 10, 10, 0}, {"B", 10, 20, -3}},
       {},
       "No tiles are in stock: every count is 0.\nRaise the count of the tiles to lay, then search again."},
      {"too few",
       20,
       30,
       {{"A", 10, 10, 2}, {"B", 10, 20, 1}},
       {},
       "The tiles in stock cannot cover the area: together they cover 4 grid cells, and the area has 6 to cover "
       "(2 short).\nAdd tiles or raise their counts, then search again."},
      {"the parts left free need no tiles", 20, 30, {{"A", 10, 10, 4}}, {{0, 0, 20, 10}}, std::nullopt},
      {"no sum of sides makes the width",
       20,
       10,
       {{"A", 20, 30, 100}},
       {},
       "The area cannot be covered: it is 10 wide, and no sum of the tile sides in stock (20 and 30) makes 10.\n"
       "Add tiles whose sides make it, then search again."},
      {"nor the height",
       10,
       50,
       {{"A", 20, 30, 100}},
       {},
       "The area cannot be covered: it is 10 high, and no sum of the tile sides in stock (20 and 30) makes 10.\n"
       "Add tiles whose sides make it, then search again."},
      {"a tile of count 0 lends no side",
       10,
       40,
       {{"A", 20, 20, 100}, {"B", 10, 10, 0}},
       {},
       "The area cannot be covered: it is 10 high, and no sum of the tile sides in stock (20) makes 10.\n"
       "Add tiles whose sides make it, then search again."},
      {"a free run between parts left free",
       40,
       40,
       {{"A", 20, 20, 100}, {"B", 10, 30, 100}},
       {{10, 0, 10, 10}},
       std::nullopt},
      {"a run of one cell",
       30,
       40,
       {{"A", 20, 30, 100}},
       {{10, 0, 10, 10}},
       "The area cannot be covered: row 1 of the grid has a free run of 10 between parts left free, and no sum of "
       "the tile sides in stock (20 and 30) makes 10.\nAdd tiles whose sides make it, then search again."},
      // What the search's set-up refuses, it says itself.
      {"an area of more than 1,000 cells", 1001, 1, {{"A", 1, 1, 0}}, {}, std::nullopt},
      {"no area", 0, 0, {{"A", 1, 1, 0}}, {}, std::nullopt},
      {"a side of 1,001 units", 2, 2, {{"A", 1, 1001, 0}}, {}, std::nullopt},
      {"no tile row", 2, 2, {}, {}, std::nullopt},
      {"more tile types than a search takes",
       2,
       2,
       std::vector<TileDef>(kMaxTileTypes + 1, TileDef{"A", 1, 1, 0}),
       {},
       std::nullopt},
  };
  for (const Case& c : cases) {
    PlainTileTable table = MakeTable(c.height, c.width, c.tiles);
    EXPECT_EQ(StockCannotCover(table, c.exclusions), c.reason) << c.what;
  }
  // Cut at the edges: the cut grid's cells with floor are to cover. The sample's tiles
  // cover 126 cells: enough for the 12 x 10 whole cells of a room of 365 x 310, too
  // few for its 13 x 11 cells cut.
  const std::vector<TileDef> sample = {
      {"L", 60, 60, 10}, {"R", 30, 60, 16}, {"S", 30, 30, 24}, {"G", 30, 30, 12}, {"W", 90, 90, 2}};
  const PlainTileTable room = MakeTable(310, 365, sample);
  EXPECT_EQ(StockCannotCover(room, {}), std::nullopt);
  for (const TCutMode mode : {TCutMode::End, TCutMode::Centre})
    EXPECT_EQ(StockCannotCover(room, {}, mode),
              "The tiles in stock cannot cover the area: together they cover 126 grid cells, and the area has 143 to "
              "cover (17 short).\nAdd tiles or raise their counts, then search again.");
  // A pillar cut round leaves free only the cells wholly inside it: 1 of the 9 it
  // touches, so 15 of the 16 cells are to cover.
  const std::vector<TExclusion> pillar = {{25, 25, 40, 40}};
  EXPECT_EQ(StockCannotCover(MakeTable(120, 120, {{"A", 30, 30, 15}}), pillar, TCutMode::End), std::nullopt);
  EXPECT_NE(StockCannotCover(MakeTable(120, 120, {{"A", 30, 30, 14}}), pillar, TCutMode::End), std::nullopt);
  // Sides of 60 and 90 make no width of 30 (the whole cells of 45), and do make 60,
  // the width cut at the edges.
  const PlainTileTable narrow = MakeTable(300, 45, {{"A", 60, 60, 100}, {"B", 90, 90, 100}});
  EXPECT_EQ(StockCannotCover(narrow, {}),
            "The area cannot be covered: it is 30 wide, and no sum of the tile sides in stock (60 and 90) makes 30.\n"
            "Add tiles whose sides make it, then search again.");
  EXPECT_EQ(StockCannotCover(narrow, {}, TCutMode::Centre), std::nullopt);
  const PlainTileTable narrower = MakeTable(300, 25, {{"A", 60, 60, 100}, {"B", 90, 90, 100}});
  EXPECT_EQ(StockCannotCover(narrower, {}, TCutMode::End),
            "The area cannot be covered: cut at the edges, its grid is 30 wide, and no sum of the tile sides in stock "
            "(60 and 90) makes 30.\nAdd tiles whose sides make it, then search again.");
  // As many types as a search takes, each of the largest count and size: their cells
  // together are counted in full.
  std::vector<TileDef> plenty(kMaxTileTypes - 1, TileDef{"B", 1000, 1000, 2147483647});
  plenty.push_back({"A", 1, 1, 1});
  EXPECT_EQ(StockCannotCover(MakeTable(1000, 1000, plenty), {}), std::nullopt);
  // A count that is not a number: the search says so.
  PlainTileTable bad = MakeTable(2, 2, {{"A", 1, 1, 9}});
  bad.SetCell(kColCount, 1, "many");
  EXPECT_EQ(StockCannotCover(bad, {}), std::nullopt);
}

// Tiles of 30 and 60 on the 30 grid. 95 x 60 at the right and bottom: a strip of 5
// at the right; centred, the grid starts at -12: 18 at the left, 17 at the right.
TEST(MinCutCannotBeKept, NamesTheEdgeAndTheLengthsOrNothing) {
  struct Case {
    const char* what;
    int64_t height, width;
    std::vector<TileDef> tiles;
    std::vector<TExclusion> exclusions;
    TCutMode cut;
    int64_t minCut;
    std::optional<std::string> reason;
  };
  const std::vector<TileDef> both = {{"A", 30, 30, 10}, {"B", 30, 60, 10}};
  const std::string after = ".\nLower the smallest cut piece, or add tiles whose sides leave more, then search again.";
  const std::vector<Case> cases = {
      {"the right edge",
       60,
       95,
       both,
       {},
       TCutMode::End,
       40,
       "The smallest cut piece of 40 cannot be kept at the right edge: the grid leaves a strip of 5 there, and the "
       "tile "
       "sides in stock (30 and 60) leave at most 35" +
           after},
      {"kept exactly", 60, 95, both, {}, TCutMode::End, 35, std::nullopt},
      {"a tile of count 0 lends no side",
       60,
       95,
       {{"A", 30, 30, 10}, {"B", 30, 60, 0}},
       {},
       TCutMode::End,
       30,
       "The smallest cut piece of 30 cannot be kept at the right edge: the grid leaves a strip of 5 there, and the "
       "tile "
       "sides in stock (30) leave at most 5" +
           after},
      {"a side longer than the grid lends nothing",
       60,
       95,
       {{"A", 30, 30, 10}, {"C", 30, 150, 2}},
       {},
       TCutMode::End,
       10,
       "The smallest cut piece of 10 cannot be kept at the right edge: the grid leaves a strip of 5 there, and the "
       "tile "
       "sides in stock (30 and 150) leave at most 5" +
           after},
      {"centred, the left edge first",
       60,
       95,
       {{"A", 30, 30, 10}},
       {},
       TCutMode::Centre,
       20,
       "The smallest cut piece of 20 cannot be kept at the left edge: the grid leaves a strip of 18 there, and the "
       "tile "
       "sides in stock (30) leave at most 18" +
           after},
      {"centred, only the right edge too narrow",
       60,
       95,
       {{"A", 30, 30, 10}},
       {},
       TCutMode::Centre,
       18,
       "The smallest cut piece of 18 cannot be kept at the right edge: the grid leaves a strip of 17 there, and the "
       "tile sides in stock (30) leave at most 17" +
           after},
      {"the bottom edge",
       95,
       60,
       both,
       {},
       TCutMode::End,
       40,
       "The smallest cut piece of 40 cannot be kept at the bottom edge: the grid leaves a strip of 5 there, and the "
       "tile sides in stock (30 and 60) leave at most 35" +
           after},
      {"the top edge",
       95,
       60,
       {{"A", 30, 30, 10}},
       {},
       TCutMode::Centre,
       20,
       "The smallest cut piece of 20 cannot be kept at the top edge: the grid leaves a strip of 18 there, and the tile "
       "sides in stock (30) leave at most 18" +
           after},
      {"the strip left free: nothing to cut there", 60, 95, both, {{90, 0, 5, 60}}, TCutMode::End, 40, std::nullopt},
      {"a strip partly free still has floor to tile",
       60,
       95,
       both,
       {{90, 0, 5, 30}},
       TCutMode::End,
       40,
       "The smallest cut piece of 40 cannot be kept at the right edge: the grid leaves a strip of 5 there, and the "
       "tile "
       "sides in stock (30 and 60) leave at most 35" +
           after},
      {"no cut", 60, 95, both, {}, TCutMode::None, 40, std::nullopt},
      {"no limit", 60, 95, both, {}, TCutMode::End, 0, std::nullopt},
      {"whole cells: nothing is cut", 60, 90, both, {}, TCutMode::Centre, 1000, std::nullopt},
  };
  for (const Case& c : cases) {
    const PlainTileTable table = MakeTable(c.height, c.width, c.tiles);
    EXPECT_EQ(MinCutCannotBeKept(table, c.exclusions, c.cut, c.minCut), c.reason) << c.what;
  }
}

TEST(TableUnitSize, IsTheSearchsUnitAndChangesNothing) {
  PlainTileTable table = MakeTable(25, 35, {{"A", 10, 15, 1}, {"B", 20, 25, 1}});
  const uint64_t revision = table.Revision();
  EXPECT_EQ(TableUnitSize(table), 5);
  EXPECT_EQ(table.Revision(), revision);
  EXPECT_EQ(table.HeightStep(), 1);
  EXPECT_EQ(test::ErrorOf([] { TableUnitSize(PlainTileTable{}); }), "Range check error");
  EXPECT_EQ(test::ErrorOf([] { TableUnitSize(MakeTable(1, 1, {{"A", 0, 0, 1}})); }), "Division by zero");
}

}  // namespace
}  // namespace tiling
