// SPDX-License-Identifier: MIT
// The set-up of a search: the unit, the supply, the empty area, the view scale and
// the placement steps, with their exact failure messages.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/model.h"
#include "support/engine_support.h"

namespace tiling {
namespace {

using test::ErrorOf;
using test::Placed;
using test::SetArea;
using test::SetTiles;
using test::TileDef;

// Exercises how an engine turns a tile table into a search set-up: the common unit, the supply
// table and the empty cell area, then single placements, the view scale and the pattern
// containers. The fixture gives each case a fresh table and an engine bound to it; a test writes
// rows and area into the table, calls a set-up step and reads the engine's accessors. Placement
// tests load the supply first and then reset the fill, since tiles are taken from the loaded rows
// and need an area to lie in. Failures are compared as message text, where an empty string means
// that nothing was thrown.
class EngineSetUp : public ::testing::TestWithParam<test::NamedFactory> {
 protected:
  // Declared before the engine, because members are initialised in this order and the factory call
  // below already uses the table.
  PlainTileTable table;
  std::unique_ptr<FillEngine> owned = GetParam().make(table);
  FillEngine& engine = *owned;

  // Every Supply entry, for comparisons of the whole table.
  std::vector<int64_t> AllSupply() const {
    std::vector<int64_t> all;
    for (int a = 1; a <= kMaxSide; ++a)
      for (int b = 1; b <= kMaxSide; ++b) all.push_back(engine.Supply(a, b));
    return all;
  }
  // A non-square size is entered under both orientations and so counts twice here: five 2 x 3
  // tiles give 10. A square has one entry and counts once.
  int64_t SupplyTotal() const {
    int64_t sum = 0;
    for (int64_t v : AllSupply()) sum += v;
    return sum;
  }
};

// ---- ComputeUnitSize ------------------------------------------------------------

TEST_P(EngineSetUp, UnitIsTheGcdOfAllSidesAndSetsTheSteps) {
  // The zero side takes part without changing the result: the gcd of 4, 6, 10 and 0 is 2.
  SetTiles(table, {{"A", 4, 6, 1}, {"B", 10, 0, 1}});
  // Both steps start at a value other than the expected unit, so that the write by the unit
  // computation shows.
  table.SetHeightStep(7);
  table.SetWidthStep(7);
  EXPECT_EQ(engine.ComputeUnitSize(), 2);
  EXPECT_EQ(table.HeightStep(), 2);
  EXPECT_EQ(table.WidthStep(), 2);
  EXPECT_EQ(engine.UnitSize(), 0) << "ComputeUnitSize does not store the unit";
}

TEST_P(EngineSetUp, UnitRewritesTheAreaValuesInNormalForm) {
  struct Case {
    const char* typed;
    const char* after;
  };
  // Leading blanks, leading zeros, a sign and a $ prefix for hexadecimal are read; a trailing
  // blank is not. Text that can't be read becomes 0 instead of an error, and so does 2147483648,
  // which is one past the 32-bit maximum.
  const Case cases[] = {{"007", "7"},        {" 12", "12"}, {"abc", "0"}, {"", "0"},     {"12 ", "0"},
                        {"2147483648", "0"}, {"-5", "-5"},  {"+9", "9"},  {"$10", "16"}, {"2147483647", "2147483647"}};
  // A unit near the 16-bit edge makes (value x unit) div unit leave 32 bits.
  SetTiles(table, {{"A", 32767, 32767, 1}});
  for (const Case& c : cases) {
    table.SetAreaHeightText(c.typed);
    table.SetAreaWidthText(std::string(c.typed));
    EXPECT_EQ(engine.ComputeUnitSize(), 32767);
    EXPECT_EQ(table.AreaHeightText(), c.after) << c.typed;
    EXPECT_EQ(table.AreaWidthText(), c.after) << c.typed;
  }
}

// The remainder takes the sign of the dividend, so Euclid's steps on -4 and -6 run -6 rem -4 = -2,
// then -4 rem -2 = 0, and end at -2 instead of 2.
TEST_P(EngineSetUp, UnitNegativeSidesKeepTheSignOfEuclid) {
  SetTiles(table, {{"A", -4, -6, 1}});
  EXPECT_EQ(engine.ComputeUnitSize(), -2);
  EXPECT_EQ(table.HeightStep(), -2);
}

TEST_P(EngineSetUp, UnitFailures) {
  using Rows = std::vector<PlainTileTable::Row>;
  // The unit computation reads every row, however many.
  Rows twenty(20, PlainTileTable::Row{"A", "1", "1", "1", "0"});
  // Index 19 is the twentieth tile row, well past the sixteen that a supply load accepts, so the
  // error proves that the unit computation reads that far.
  twenty[19][kColWidth] = "q";
  struct Case {
    const char* name;
    Rows rows;
    std::string message;
  };
  // Cells are read row by row, height before width, and the first bad one names itself in the
  // message. The last three units lie outside the signed 16-bit range; 65536 is the telling one,
  // since cut to 16 bits it would be 0 and end in a division by zero instead.
  const std::vector<Case> cases = {
      {"no tile row", {}, "Range check error"},
      {"bad height", {{"A", "x", "4", "1", "0"}}, "'x' is not a valid integer value"},
      {"bad width", {{"A", "4", "4 ", "1", "0"}}, "'4 ' is not a valid integer value"},
      {"width before the next row",
       {{"A", "4", "y", "1", "0"}, {"B", "x", "2", "1", "0"}},
       "'y' is not a valid integer value"},
      {"height before width", {{"A", "h", "w", "1", "0"}}, "'h' is not a valid integer value"},
      {"empty cell", {{"A", "", "2", "1", "0"}}, "'' is not a valid integer value"},
      {"bad cell past row 16", twenty, "'q' is not a valid integer value"},
      {"all sides zero", {{"A", "0", "0", "1", "0"}, {"B", "0", "0", "1", "0"}}, "Division by zero"},
      {"unit 32768", {{"A", "32768", "0", "1", "0"}}, "Range check error"},
      {"unit -32769", {{"A", "-32769", "0", "1", "0"}}, "Range check error"},
      {"unit 65536", {{"A", "65536", "131072", "1", "0"}}, "Range check error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One remaining row means no tile row, because tile rows are numbered from 1. This also
    // removes the rows of the previous case.
    table.SetRowCount(1);
    for (const auto& row : c.rows) table.AddRow(row);
    // Neither text is in normal form, so even a rewrite that keeps the value would show, as 7 or
    // 8.
    table.SetAreaHeightText("007");
    table.SetAreaWidthText("08");
    table.SetHeightStep(5);
    table.SetWidthStep(5);
    EXPECT_EQ(ErrorOf([&] { engine.ComputeUnitSize(); }), c.message);
    // No failure gets as far as writing an area value.
    EXPECT_EQ(table.AreaHeightText(), "007");
    EXPECT_EQ(table.AreaWidthText(), "08");
    // A unit of 0 lies within the 16-bit range and fails at the division instead, so the steps are
    // left unchecked for that case.
    if (c.message != "Division by zero") {
      // The up-downs are set only to a unit within their range.
      EXPECT_EQ(table.HeightStep(), 5);
      EXPECT_EQ(table.WidthStep(), 5);
    }
  }
}

TEST_P(EngineSetUp, UnitAtTheSixteenBitEdgesPasses) {
  // The other side is 0, which leaves the gcd at exactly this side, sign included.
  for (int32_t side : {32767, -32768, 1}) {
    SetTiles(table, {{"A", side, 0, 1}});
    EXPECT_EQ(engine.ComputeUnitSize(), side);
    EXPECT_EQ(table.WidthStep(), side);
  }
}

// ---- LoadSupply ---------------------------------------------------------------

TEST_P(EngineSetUp, SupplyCountsBothOrientationsOfANonSquareSize) {
  // At unit 2 the 4 x 6 tile becomes 2 x 3 cells. The five tiles are available in either
  // orientation, so both entries hold 5; they are the same tiles and not ten.
  SetTiles(table, {{"A", 4, 6, 5, "0000ff"}});
  engine.LoadSupply();
  EXPECT_EQ(engine.UnitSize(), 2);
  EXPECT_EQ(engine.TileCount(), 1);
  const TTileType& t = engine.Tiles()[1];
  EXPECT_EQ(t.Id, "A");
  EXPECT_EQ(t.Height, 2);
  EXPECT_EQ(t.Width, 3);
  EXPECT_EQ(t.Count, 5);
  EXPECT_EQ(t.Color, 255);
  EXPECT_EQ(engine.Supply(2, 3), 5);
  EXPECT_EQ(engine.Supply(3, 2), 5);
  EXPECT_EQ(SupplyTotal(), 10) << "no other entry is filled";
}

TEST_P(EngineSetUp, SupplySumsTypesOfOneSize) {
  // At unit 3 these are 2 x 3 and 3 x 2, one size turned. Each of the two entries therefore holds
  // 2 + 3 = 5.
  SetTiles(table, {{"A", 6, 9, 2}, {"B", 9, 6, 3}});
  engine.LoadSupply();
  EXPECT_EQ(engine.UnitSize(), 3);
  EXPECT_EQ(engine.Supply(2, 3), 5);
  EXPECT_EQ(engine.Supply(3, 2), 5);
  EXPECT_EQ(SupplyTotal(), 10);
}

TEST_P(EngineSetUp, SupplyAddsASquareOnce) {
  // Both orientations of a square share one entry, so adding once per orientation would give 8
  // here.
  SetTiles(table, {{"A", 3, 3, 4}});
  engine.LoadSupply();
  EXPECT_EQ(engine.UnitSize(), 3);
  EXPECT_EQ(engine.Supply(1, 1), 4);
  EXPECT_EQ(SupplyTotal(), 4);
}

TEST_P(EngineSetUp, SupplyIgnoresCountZeroAndIsRebuiltEachTime) {
  SetTiles(table, {{"A", 1, 2, 7}, {"B", 5, 5, 3}});
  engine.LoadSupply();
  EXPECT_EQ(engine.Supply(5, 5), 3);
  // The row with count 0 is still loaded as a tile type, which the tile count of 2 below shows; it
  // just adds nothing to the supply.
  SetTiles(table, {{"A", 1, 2, 0}, {"B", 2, 1, 4}});
  engine.LoadSupply();
  EXPECT_EQ(engine.Supply(1, 2), 4);
  EXPECT_EQ(engine.Supply(2, 1), 4);
  EXPECT_EQ(engine.Supply(5, 5), 0) << "entries of an earlier load are cleared";
  EXPECT_EQ(SupplyTotal(), 8);
  EXPECT_EQ(engine.TileCount(), 2);
  EXPECT_EQ(engine.Tiles()[1].Count, 0);
}

// 256 types of every size up to 16 x 16 and one of 1000 x 999, some of them sharing a
// size: each size holds the counts of every type of it, either way round, however
// many sizes there are; a size no type has holds none.
TEST_P(EngineSetUp, SupplyOfManySizesAndLongSides) {
  std::vector<TileDef> tiles;
  std::map<std::pair<int, int>, int64_t> expected;
  for (int k = 0; k < 255; ++k) {
    const int h = 1 + k % 16, w = 1 + (k / 16 + k % 5) % 16;
    tiles.push_back({"T" + std::to_string(k), h, w, k});
    expected[{h, w}] += k;
    if (h != w) expected[{w, h}] += k;
  }
  tiles.push_back({"Big", 1000, 999, 7});
  expected[{1000, 999}] += 7;
  expected[{999, 1000}] += 7;
  SetTiles(table, tiles);
  engine.LoadSupply();
  EXPECT_EQ(engine.TileCount(), 256);
  for (int a = 1; a <= 20; ++a)
    for (int b = 1; b <= 20; ++b) {
      const auto it = expected.find({a, b});
      EXPECT_EQ(engine.Supply(a, b), it == expected.end() ? 0 : it->second) << a << " x " << b;
    }
  EXPECT_EQ(engine.Supply(1000, 999), 7);
  EXPECT_EQ(engine.Supply(999, 1000), 7);
  EXPECT_EQ(engine.Supply(1000, 1000), 0);
  int64_t total = 0;
  for (const auto& [size, tilesOfSize] : expected) total += tilesOfSize;
  EXPECT_EQ(SupplyTotal(), total);
  EXPECT_EQ(ErrorOf([&] { (void)engine.Supply(1001, 1); }), "Range check error");
  EXPECT_EQ(ErrorOf([&] { (void)engine.Supply(1, 0); }), "Range check error");
}

TEST_P(EngineSetUp, SupplyKeepsLongIdsWhole) {
  // Ids are kept whole in the tile list; the cut to six characters happens when a tile is placed.
  SetTiles(table, {{"ABCDEFGHIJ", 1, 1, 1}});
  engine.LoadSupply();
  EXPECT_EQ(engine.Tiles()[1].Id, "ABCDEFGHIJ");
}

TEST_P(EngineSetUp, SupplyCountsAtTheThirtyTwoBitEdgeDoNotOverflow) {
  std::vector<TileDef> tiles;
  for (int k = 0; k < 256; ++k) tiles.push_back({"T" + std::to_string(k), 1, 1, INT32_MAX});
  SetTiles(table, tiles);
  engine.LoadSupply();
  EXPECT_EQ(engine.Supply(1, 1), int64_t{256} * INT32_MAX);

  SetTiles(table, {{"A", 1, 2, INT32_MIN}, {"B", 2, 1, INT32_MIN}});
  engine.LoadSupply();
  EXPECT_EQ(engine.Supply(1, 2), int64_t{2} * INT32_MIN);
}

TEST_P(EngineSetUp, SupplyFailures) {
  struct Case {
    const char* name;
    std::vector<TileDef> tiles;
    std::string message;
    int32_t unit;  // stored before the rows are read
  };
  const std::vector<Case> cases = {
      {"zero side next to a 2 x 4", {{"Z", 0, 4, 1}, {"A", 2, 4, 1}}, "Range check error", 2},
      {"1001 x 1", {{"A", 1001, 1, 1}}, "Range check error", 1},
      {"2002 x 2 at unit 2", {{"A", 2002, 2, 1}}, "Range check error", 2},
      {"1 x 1001", {{"A", 1, 1001, 1}}, "Range check error", 1},
      {"1000 x 1", {{"A", 1000, 1, 1}}, "", 1},
      {"2000 x 2000 at unit 2", {{"A", 2000, 2000, 1}}, "", 2000},
      {"negative side", {{"A", -2, 4, 1}}, "Range check error", -2},
      {"negative side at unit 1", {{"A", -1, 4, 1}, {"B", 1, 1, 1}}, "Range check error", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetTiles(table, c.tiles);
    EXPECT_EQ(ErrorOf([&] { engine.LoadSupply(); }), c.message);
    EXPECT_EQ(engine.UnitSize(), c.unit);
  }
}

TEST_P(EngineSetUp, SupplyStoresTheRowBeforeTheSideCheck) {
  SetTiles(table, {{"A", 2, 4, 3}, {"LONG", 2002, 2, 6, "FF"}});
  EXPECT_EQ(ErrorOf([&] { engine.LoadSupply(); }), "Range check error");
  EXPECT_EQ(engine.Supply(1, 2), 3) << "row 1 stays loaded";
  EXPECT_EQ(engine.Tiles()[2].Height, 1001);
  EXPECT_EQ(engine.Tiles()[2].Width, 1);
  EXPECT_EQ(engine.Tiles()[2].Count, 6);
  EXPECT_EQ(engine.Tiles()[2].Color, 255);
  EXPECT_EQ(SupplyTotal(), 6) << "nothing of row 2 in the supply";
}

TEST_P(EngineSetUp, SupplyCountCellFailsInColumnOrder) {
  SetTiles(table, {{"A", 2, 2, 1}});
  table.SetCell(kColCount, 1, "5 ");
  EXPECT_EQ(ErrorOf([&] { engine.LoadSupply(); }), "'5 ' is not a valid integer value");
  // A bad count is read before the sides are checked.
  SetTiles(table, {{"A", 1, 1001, 1}});
  table.SetCell(kColCount, 1, "zz");
  EXPECT_EQ(ErrorOf([&] { engine.LoadSupply(); }), "'zz' is not a valid integer value");
  // The colour cell never fails.
  SetTiles(table, {{"A", 1, 1, 1, "not a colour"}});
  table.SetCell(kColCount, 1, " 8");
  engine.LoadSupply();
  EXPECT_EQ(engine.Supply(1, 1), 8);
}

TEST_P(EngineSetUp, TwoHundredFiftySevenRowsFailAtRow257) {
  SetTiles(table, {{"X", 3, 3, 1}, {"Y", 3, 6, 1}});
  engine.LoadSupply();
  ASSERT_EQ(engine.TileCount(), 2);
  std::vector<TileDef> tiles;
  for (int k = 1; k <= 257; ++k) tiles.push_back({"T" + std::to_string(k), 1, 1, k});
  SetTiles(table, tiles);
  EXPECT_EQ(ErrorOf([&] { engine.LoadSupply(); }), "Range check error");
  EXPECT_EQ(engine.Supply(1, 1), 256 * 257 / 2) << "rows 1 to 256 are in the supply";
  EXPECT_EQ(engine.Tiles()[256].Id, "T256");
  EXPECT_EQ(engine.TileCount(), 2) << "the tile count of the last complete load stays";

  tiles.pop_back();
  SetTiles(table, tiles);
  engine.LoadSupply();
  EXPECT_EQ(engine.TileCount(), 256);
}

// ---- ResetFill ----------------------------------------------------------------

TEST_P(EngineSetUp, ResetFillCutsTheAreaToWholeCells) {
  struct Case {
    int64_t height, width, side;  // tile side, so the unit
    int32_t rows, cols;
  };
  const Case cases[] = {
      {4, 25, 2, 2, 12},           {1, 1, 2, 0, 0},           {5, 1, 2, 2, 0},       {60, 61, 2, 30, 30},
      {30, 30, 1, 30, 30},         {7, 3, 3, 2, 1},           {1000, 1, 1, 1000, 1}, {2000, 2001, 2, 1000, 1000},
      {1000, 1000, 1, 1000, 1000}, {3000, 999, 3, 1000, 333},
  };
  for (const Case& c : cases) {
    SetTiles(table, {{"A", c.side, c.side, 1}});
    SetArea(table, c.height, c.width);
    engine.ResetFill();
    EXPECT_EQ(engine.UnitSize(), c.side);
    EXPECT_EQ(engine.Rows(), c.rows) << c.height << " at " << c.side;
    EXPECT_EQ(engine.Cols(), c.cols) << c.width << " at " << c.side;
  }
}

TEST_P(EngineSetUp, ResetFillFailures) {
  struct Case {
    int64_t height, width;
    bool fails;
  };
  const Case cases[] = {
      {1001, 1, true},  {1, 1001, true},    {1000, 1000, false}, {-1, 1, true},
      {1, -1, true},    {1001, 1000, true}, {-1, 0, false},  // no column: the rows are not looked at
      {1001, 0, false}, {0, 0, false},      {31, 31, false},
  };
  SetTiles(table, {{"A", 1, 1, 1}});
  for (const Case& c : cases) {
    SetArea(table, c.height, c.width);
    EXPECT_EQ(ErrorOf([&] { engine.ResetFill(); }), c.fails ? "Range check error" : "") << c.height << " x " << c.width;
  }
}

TEST_P(EngineSetUp, ResetFillEmptiesTheAreaAndPatternButKeepsTheFreeCellPosition) {
  // Nine 1 x 1 tiles cover four cells whatever is drawn, which brings the search to its end at the
  // last cell.
  SetTiles(table, {{"A", 1, 1, 9}});
  SetArea(table, 2, 2);
  test::ScriptedRandom rng;
  test::SteppingHost host(rng);
  ASSERT_EQ(engine.RunSearch(host, 30), SearchOutcome::Covered);
  ASSERT_EQ(engine.FreeCol(), 2);
  ASSERT_EQ(engine.FreeRow(), 2);
  ASSERT_EQ(engine.Pattern().Count(), 4);

  engine.ResetFill();
  // The start position counts from 0 and the free cell from 1, so after a placement they differ by
  // one. A reset breaks that link: the start returns to 0 while the free cell stays at 2 until
  // something moves it.
  EXPECT_EQ(engine.StartCol(), 0);
  EXPECT_EQ(engine.StartRow(), 0);
  EXPECT_EQ(engine.FreeCol(), 2);
  EXPECT_EQ(engine.FreeRow(), 2);
  EXPECT_EQ(engine.Pattern().Count(), 0);
  for (int r = 1; r <= 2; ++r)
    for (int c = 1; c <= 2; ++c) EXPECT_FALSE(engine.Covered(r, c));
}

// ---- Placement steps of the plain engine --------------------------------------

class PlacementSteps : public ::testing::Test {
 protected:
  PlainTileTable table;
  ReferenceEngine engine{table};
};

TEST_F(PlacementSteps, PlaceTileRecordsAndScansFromTheTopLeft) {
  SetTiles(table, {{"ABCDEFGH", 1, 1, 9, "FF"}});
  SetArea(table, 2, 3);  // 3 across, 2 down
  engine.LoadSupply();
  engine.ResetFill();
  const TTileType t = engine.Tiles()[1];

  // The block size comes from the arguments, width first, and not from the tile, which is 1 x 1.
  // Column 1 is now covered in both rows, so the scan along row 1 stops at column 2.
  engine.PlaceTile(t, 1, 2);  // a 1-wide, 2-high block at the corner
  EXPECT_EQ(engine.StartCol(), 1);
  EXPECT_EQ(engine.StartRow(), 0);
  EXPECT_EQ(engine.FreeCol(), 2);
  EXPECT_EQ(engine.FreeRow(), 1);
  // This covers columns 2 and 3 of row 1. The scan goes on to row 2, passes the covered column 1
  // and stops at column 2.
  engine.PlaceTile(t, 2, 1);
  EXPECT_EQ(engine.StartCol(), 1);
  EXPECT_EQ(engine.StartRow(), 1);
  engine.PlaceTile(t, 2, 1);
  // Covered to the end: the scan stops on the last cell, covered or not.
  EXPECT_EQ(engine.StartCol(), 2);
  EXPECT_EQ(engine.StartRow(), 1);
  EXPECT_EQ(engine.FreeCol(), 3);
  EXPECT_EQ(engine.FreeRow(), 2);

  // A placement holds the 0-based corner, width, height, id and colour. The eight-letter id is cut
  // to its first six letters.
  const std::vector<TPlacedTile> expected = {Placed(0, 0, 1, 2, "ABCDEF", 255), Placed(1, 0, 2, 1, "ABCDEF", 255),
                                             Placed(1, 1, 2, 1, "ABCDEF", 255)};
  EXPECT_EQ(engine.Pattern().Placements, expected);
  for (int r = 1; r <= 2; ++r)
    for (int c = 1; c <= 3; ++c) EXPECT_TRUE(engine.Covered(r, c));
}

TEST_F(PlacementSteps, PlaceTileStopsOnAFreeLastCell) {
  SetTiles(table, {{"A", 1, 1, 9}});
  SetArea(table, 1, 3);
  engine.LoadSupply();
  engine.ResetFill();
  // Two of three cells are covered, so the scan ends on the last cell because it is free. The
  // position is the same as for a full area, and the covered flag alone tells the two apart.
  engine.PlaceTile(engine.Tiles()[1], 2, 1);
  EXPECT_EQ(engine.StartCol(), 2);
  EXPECT_EQ(engine.FreeCol(), 3);
  EXPECT_EQ(engine.FreeRow(), 1);
  EXPECT_FALSE(engine.Covered(1, 3));
}

TEST_F(PlacementSteps, TileFitsInsideTheAreaOnFreeCellsOnly) {
  SetTiles(table, {{"A", 1, 1, 9}});
  SetArea(table, 3, 4);  // 4 across, 3 down
  engine.LoadSupply();
  engine.ResetFill();
  struct Case {
    int32_t c, r;
    bool fits;
  };
  // The size is across, then down, measured from the current start cell. Sizes beyond the whole
  // 30-cell area must give a plain false, not a range error.
  for (const Case& k : {Case{1, 1, true}, Case{4, 3, true}, Case{5, 1, false}, Case{1, 4, false}, Case{20, 20, false},
                        Case{31, 31, false}})
    EXPECT_EQ(engine.TileFits(k.c, k.r), k.fits) << k.c << " x " << k.r;

  engine.PlaceTile(engine.Tiles()[1], 1, 2);  // column 1, rows 1-2 covered; start at column 2
  // Three columns are left from column 2, so 3 x 3 just fits and 4 x 1 runs over the right edge.
  // Column 1 is covered but lies outside these blocks.
  for (const Case& k : {Case{3, 3, true}, Case{3, 4, false}, Case{4, 1, false}, Case{1, 3, true}})
    EXPECT_EQ(engine.TileFits(k.c, k.r), k.fits) << k.c << " x " << k.r;
}

TEST_F(PlacementSteps, TryPlaceTileDrawsTheOrientationAndFallsBack) {
  SetTiles(table, {{"A", 2, 1, 9}, {"S", 2, 2, 1}});
  SetArea(table, 1, 3);  // one row: a 2-high tile fits only turned
  engine.LoadSupply();
  engine.ResetFill();
  // The tile is 2 high and 1 wide. Draw 0 tries it as listed, which fails in one row, and falls
  // back to the turned tile; draw 1 tries the turned tile at once. Both end as 2 x 1.
  for (uint64_t draw : {0u, 1u}) {
    engine.ResetFill();
    test::ScriptedRandom rng({draw});
    EXPECT_TRUE(engine.TryPlaceTile(engine.Tiles()[1], rng));
    // One draw from two values is made per attempt; the fallback doesn't draw again. Another draw
    // would shift the random sequence and so change the pattern a seed gives.
    EXPECT_EQ(rng.calls, std::vector<uint64_t>{2});
    ASSERT_EQ(engine.Pattern().Count(), 1);
    EXPECT_EQ(engine.Pattern().Placements[0].W, 2);
    EXPECT_EQ(engine.Pattern().Placements[0].H, 1);
  }
  // A square that does not fit has no other orientation to try.
  engine.ResetFill();
  test::ScriptedRandom rng({1});
  EXPECT_FALSE(engine.TryPlaceTile(engine.Tiles()[2], rng));
  EXPECT_EQ(engine.Pattern().Count(), 0);
  EXPECT_FALSE(engine.Covered(1, 1));
}

TEST_F(PlacementSteps, TryPlaceTileOrientationChoosesWhenBothFit) {
  SetTiles(table, {{"A", 1, 2, 9}});
  SetArea(table, 3, 3);
  engine.LoadSupply();
  // Draw 0 keeps the listed orientation, 2 wide and 1 high, and draw 1 turns it. The empty 3 x 3
  // area takes both, so no fallback hides the choice.
  for (auto [draw, w, h] : {std::tuple{0u, 2, 1}, std::tuple{1u, 1, 2}}) {
    engine.ResetFill();
    test::ScriptedRandom rng({draw});
    ASSERT_TRUE(engine.TryPlaceTile(engine.Tiles()[1], rng));
    EXPECT_EQ(engine.Pattern().Placements.at(0).W, w);
    EXPECT_EQ(engine.Pattern().Placements.at(0).H, h);
  }
}

// ---- The view scale rule ------------------------------------------------------

// One scale for both directions: the smaller axis decides, so squares stay square
// in a panel of any shape.
TEST(ViewScale, OneScaleForBothAxesFromTheSmallerOne) {
  struct Case {
    int64_t height, width;
    int32_t unit, panelW, panelH, cell;
    int32_t cells = 1;  // grid cells the cell pixels span
  };
  const Case cases[] = {
      {12, 8, 2, 429, 439, 70},       // the longer side is the height: 429 div 12 = 35 per unit
      {8, 12, 2, 429, 439, 70},       // ... or the width
      {10, 10, 1, 100, 50, 5},        // a wide panel: the height decides
      {10, 10, 1, 50, 100, 5},        // a tall panel: the width decides
      {25, 8, 2, 100, 100, 8},        // 25 is cut to 24 length units
      {12, 8, 2, 11, 439, 1},         // fewer pixels than length units: 11 div 6 cells
      {360, 300, 30, 438, 300, 25},   // the sample in cm on a wide panel: 300 div 12 cells
      {360, 300, 30, 1200, 900, 60},  // ... on a large one: 2 pixels per cm
      // Fewer pixels than cells: the cells of the longer side in the panel's smaller
      // extent, a cell smaller than a pixel.
      {3, 1, 1, 2, 2, 2, 3},
      {INT32_MAX, 1, 1, INT32_MAX, 5, 5, INT32_MAX},
      {1000, 600, 1, 429, 439, 429, 1000},
      {15000, 15000, 15, 800, 800, 800, 1000},  // 1,000 cells of 15 length units
      {1000, 1000, 1, 0, 439, 0},               // no panel: nothing to draw in
  };
  for (const Case& c : cases) {
    TDrawFrame frame{5, 6, -1, -1, 7};
    ApplyViewScale(frame, c.height, c.width, c.unit, c.panelW, c.panelH);
    EXPECT_EQ(frame, (TDrawFrame{5, 6, c.cell, c.cell, c.cells}))
        << c.height << " x " << c.width << " on " << c.panelW << " x " << c.panelH;
  }
}

TEST(ViewScale, ErrorsKeepTheFrame) {
  struct Case {
    int64_t height, width;
    int32_t unit;
    const char* message;
  };
  const Case cases[] = {
      {12, 8, 0, "Division by zero"},
      {1, 1, 2, "Division by zero"},  // the longer side under one unit
      {0, 0, 1, "Division by zero"},
      {int64_t{1} << 40, 1, 1, "Range check error"},
      {INT32_MIN, INT32_MIN, -1, "Range check error"},  // 2^31 cells
  };
  for (const Case& c : cases) {
    TDrawFrame frame{1, 2, 3, 4, 5};
    EXPECT_EQ(ErrorOf([&] { ApplyViewScale(frame, c.height, c.width, c.unit, 429, 439); }), c.message)
        << c.height << " x " << c.width << " unit " << c.unit;
    EXPECT_EQ(frame, (TDrawFrame{1, 2, 3, 4, 5}));
  }
}

// A frame of less than a pixel per cell puts each cell's start on the pixel its
// exact position falls in, so that tiles sharing a corner share its pixel; at a
// pixel or more per cell the positions are the plain products.
TEST(DrawFrame, PixelsOfCellsRoundDownAtAnyScale) {
  const TDrawFrame whole{10, 20, 7, 5};
  EXPECT_EQ(whole.X(3), 31);
  EXPECT_EQ(whole.Y(3), 35);
  EXPECT_EQ(whole.X(-2), -4);
  const TDrawFrame fine{10, 20, 3, 3, 7};  // 7 cells in 3 pixels
  const int64_t want[] = {0, 0, 0, 1, 1, 2, 2, 3, 3};
  for (int64_t c = 0; c <= 8; ++c) {
    EXPECT_EQ(fine.X(c), 10 + want[c]) << c;
    EXPECT_EQ(fine.Y(c), 20 + want[c]) << c;
  }
  EXPECT_EQ(fine.X(-1), 9);  // rounded down, not toward zero
  EXPECT_EQ((TDrawFrame{0, 0, -3, -3, 7}).X(1), -1);
  EXPECT_EQ((TDrawFrame{0, 0, 5, 5, 0}).X(2), 10);  // a Cells below 1 counts as 1
  EXPECT_EQ((TDrawFrame{0, 0, INT32_MAX, INT32_MAX, INT32_MAX}).X(INT32_MAX), INT32_MAX);
  // A column of two placements' extremes (Col + W beyond 32 bits) on a huge frame:
  // far outside any canvas, without overflow.
  EXPECT_GT((TDrawFrame{0, 0, INT32_MIN, INT32_MIN}).X(2 * int64_t{INT32_MIN}), int64_t{1} << 61);
  EXPECT_LT((TDrawFrame{0, 0, INT32_MAX, INT32_MAX}).X(2 * int64_t{INT32_MIN}), -(int64_t{1} << 61));

  EXPECT_FALSE(whole.CellBelow(5));
  EXPECT_TRUE(whole.CellBelow(6));  // the smaller side counts
  EXPECT_TRUE(fine.CellBelow(1));
  EXPECT_FALSE((TDrawFrame{0, 0, 7, 7, 7}).CellBelow(1));
  EXPECT_TRUE((TDrawFrame{0, 0, -2, 9}).CellBelow(3));
}

// ---- Patterns and tile arrays --------------------------------------------------

TEST(CopyPattern, CopiesEveryPlacementTheAreaAndTheExclusions) {
  TSavedfig source;
  // The 150 placements fill 30 columns by 5 rows, one cell each, matching the area set below.
  for (int i = 0; i < 150; ++i) source.Placements.push_back(Placed(i % 30, i / 30, 1, 1, "P" + std::to_string(i)));
  source.AreaW = 30;
  source.AreaH = 5;
  source.Exclusions = {{1, 2, 3, 4}, {0, 0, -1, 0}};
  TSavedfig dest;
  dest.Placements.push_back(Placed(9, 9, 9, 9, "OLD"));
  dest.AreaW = 1;
  // The target starts with more exclusions than the source has, so a copy that appended or
  // overwrote in place without shortening the list would leave extra entries.
  dest.Exclusions = {{7, 7, 7, 7}, {8, 8, 8, 8}, {9, 9, 9, 9}};
  CopyPattern(dest, source);
  EXPECT_EQ(dest.Count(), 150);
  EXPECT_EQ(dest, source);
}

TEST(TTileArray, IndexedOneTo256) {
  TTileArray tiles;
  tiles[1].Id = "first";
  tiles[256].Id = "last";
  EXPECT_EQ(std::as_const(tiles)[1].Id, "first");
  EXPECT_EQ(std::as_const(tiles)[256].Id, "last");
  for (int k : {0, 257, -1}) {
    EXPECT_EQ(ErrorOf([&] { (void)tiles[k]; }), "Range check error") << k;
    EXPECT_EQ(ErrorOf([&] { (void)std::as_const(tiles)[k]; }), "Range check error") << k;
  }
}

TEST(TSavedfig, NewPatternIsEmpty) {
  const TSavedfig p;
  EXPECT_EQ(p.Count(), 0);
  EXPECT_EQ(p.AreaW, 0);
  EXPECT_EQ(p.AreaH, 0);
  EXPECT_TRUE(p.Exclusions.empty());
}

// Runs each fixture case once per engine factory, which holds the engines to the same results and
// messages. The placement step tests are outside this and use the reference engine directly.
INSTANTIATE_TEST_SUITE_P(Engines, EngineSetUp, ::testing::ValuesIn(test::EngineFactories()), test::FactoryName);

}  // namespace
}  // namespace tiling
