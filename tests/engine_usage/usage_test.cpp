// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "engine/usage.h"

using namespace tiling;

TEST(Usage, CountsPlacementsByTheFirstRowOfTheirIdAndWhatIsLeft) {
  PlainTileTable table;
  table.AddTile("A", 1, 2, 5);
  table.AddTile("B", 2, 2, 1);
  table.AddTile("A", 1, 1, 9);  // a second row with the same Id is never matched
  table.AddRow({"C", "1", "1", "many", "0"});
  TSavedfig fig;
  fig.Placements = {{0, 0, 2, 1, "A", 0}, {2, 0, 2, 1, "A", 0}, {0, 1, 2, 2, "B", 0},
                    {2, 1, 2, 2, "B", 0}, {0, 3, 1, 1, "a", 0}, {1, 3, 1, 1, "C", 0}};
  const PatternUsage u = ComputeUsage(fig, table);
  ASSERT_EQ(u.rows.size(), 4u);
  struct Want {
    const char* id;
    int64_t used, left;
    bool known;
  } want[] = {{"A", 2, 3, true}, {"B", 2, -1, true}, {"A", 0, 9, true}, {"C", 1, -1, false}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(u.rows[i].row, static_cast<int>(i) + 1);
    EXPECT_EQ(u.rows[i].id, want[i].id);
    EXPECT_EQ(u.rows[i].used, want[i].used) << i;
    EXPECT_EQ(u.rows[i].left, want[i].left) << i;
    EXPECT_EQ(u.rows[i].countKnown, want[i].known) << i;
  }
  EXPECT_EQ(u.unmatched, 1);  // "a" differs from "A" in case only
}

// A pattern whose tiles were taken out of the counts when it was held: what is left
// is the count as it stands, not the count less the pattern's tiles a second time.
TEST(Usage, TilesTakenOutAlreadyLeaveTheCountsAsTheyAre) {
  PlainTileTable table;
  table.AddTile("A", 1, 1, 4);   // 6 held, 10 before
  table.AddTile("B", 1, 1, -1);  // 3 held, 2 before: a shortage that exists
  table.AddTile("C", 1, 1, 7);
  TSavedfig fig;
  for (int i = 0; i < 6; ++i) fig.Placements.push_back({i, 0, 1, 1, "A", 0});
  for (int i = 0; i < 3; ++i) fig.Placements.push_back({i, 1, 1, 1, "B", 0});
  const PatternUsage taken = ComputeUsage(fig, table, /*tilesTakenOut=*/true);
  EXPECT_TRUE(taken.tilesTakenOut);
  const int64_t left[] = {4, -1, 7};
  const int64_t used[] = {6, 3, 0};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(taken.rows[i].used, used[i]) << i;
    EXPECT_EQ(taken.rows[i].left, left[i]) << i;
  }
  EXPECT_EQ(ComputeUsage(fig, table).rows[0].left, 4 - 6);  // not taken out: what would be left
}

TEST(Usage, CountsAtThe32BitEdgeDoNotOverflow) {
  PlainTileTable table;
  table.AddTile("A", 1, 1, INT32_MIN);
  TSavedfig fig;
  fig.Placements = {{0, 0, 1, 1, "A", 0}};
  EXPECT_EQ(ComputeUsage(fig, table).rows[0].left, int64_t{INT32_MIN} - 1);
}

// A tile type's Id longer than a placement keeps: its placements record the first
// six characters, and they are this row's tiles. Only the whole-Id matching of the
// hold command finds no row for them.
TEST(Usage, ALongIdIsTheRowOfItsPlacements) {
  PlainTileTable table;
  table.AddTile("LONGNAME", 1, 2, 5);
  table.AddTile("LONG", 1, 2, 5);
  TSavedfig fig;
  fig.Placements = {{0, 0, 2, 1, "LONGNA", 0}, {2, 0, 2, 1, "LONGNA", 0}, {4, 0, 2, 1, "LONG", 0}};
  const PatternUsage u = ComputeUsage(fig, table);
  EXPECT_EQ(u.rows[0].used, 2);
  EXPECT_EQ(u.rows[0].left, 3);
  EXPECT_EQ(u.rows[1].used, 1);
  EXPECT_EQ(u.unmatched, 0);
  EXPECT_EQ(PlacedId("LONGNAME"), "LONGNA");
  EXPECT_EQ(PlacedId("SIXSIX"), "SIXSIX");

  UsageRule whole;
  whole.match = IdMatch::Whole;
  EXPECT_EQ(PlacementRows(fig, table, whole), (std::vector<int>{0, 0, 2}));
  // A row of the six characters itself after the long one: the whole Id finds it,
  // what the pattern uses is counted for the first row of the Id.
  table.AddTile("LONGNA", 1, 2, 5);
  EXPECT_EQ(PlacementRows(fig, table, whole), (std::vector<int>{3, 3, 2}));
  EXPECT_EQ(PlacementRows(fig, table, UsageRule{}), (std::vector<int>{1, 1, 2}));
}

// Rows of one Id are told apart by colour and size (with the pattern's unit), and
// rows of one type take placements up to their counts, in table order, before the
// first of them takes the rest.
TEST(Usage, RowsOfOneIdAreToldApartByColourSizeAndCount) {
  PlainTileTable table;
  table.AddTile("A", 10, 20, 9, "0000FF");  // 1 x 2 cells of 10, red
  table.AddTile("A", 10, 10, 9, "0000FF");  // 1 x 1, red
  table.AddTile("A", 10, 10, 2, "00FF00");  // 1 x 1, green: two of them
  table.AddTile("A", 10, 10, 1, "00ff00");  // the same type again: one more
  table.AddTile("B", 15, 10, 4, "0000FF");  // not a whole number of cells of 10
  const int32_t red = 0x0000FF, green = 0x00FF00;
  TSavedfig fig;
  fig.Placements = {{0, 0, 1, 2, "A", red},   {1, 0, 1, 1, "A", green}, {2, 0, 1, 1, "A", green},
                    {3, 0, 1, 1, "A", green}, {4, 0, 1, 1, "A", green}, {5, 0, 1, 1, "A", red},
                    {6, 0, 2, 2, "A", red},   {8, 0, 1, 1, "B", red},   {9, 0, 1, 1, "A", 7}};
  UsageRule rule;
  rule.unit = 10;
  // Lying either way; green goes to row 3 until its two are used, then row 4, then
  // back to row 3; a size or colour of no row goes to the Id's first row.
  EXPECT_EQ(PlacementRows(fig, table, rule), (std::vector<int>{1, 3, 3, 4, 3, 2, 1, 5, 1}));
  const PatternUsage u = ComputeUsage(fig, table, rule);
  const int64_t used[] = {3, 1, 3, 1, 1};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(u.rows[i].used, used[i]) << i;

  // Tiles taken out of the counts already: the counts no longer say what was there,
  // so each type's first row takes all of its kind.
  rule.tilesTakenOut = true;
  EXPECT_EQ(PlacementRows(fig, table, rule), (std::vector<int>{1, 3, 3, 3, 3, 2, 1, 5, 1}));
  // Without the unit, Ids alone: the first row of each.
  EXPECT_EQ(PlacementRows(fig, table, UsageRule{}), (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 5, 1}));
}
