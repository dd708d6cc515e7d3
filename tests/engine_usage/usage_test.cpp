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
