// What a tile table plainly cannot do, said before a search: too few tiles, or sides
// that no sum makes a side or a free run of the area.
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
  };
  for (const Case& c : cases) {
    PlainTileTable table = MakeTable(c.height, c.width, c.tiles);
    EXPECT_EQ(StockCannotCover(table, c.exclusions), c.reason) << c.what;
  }
  // A count that is not a number: the search says so.
  PlainTileTable bad = MakeTable(2, 2, {{"A", 1, 1, 9}});
  bad.SetCell(kColCount, 1, "many");
  EXPECT_EQ(StockCannotCover(bad, {}), std::nullopt);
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
