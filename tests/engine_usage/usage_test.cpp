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

TEST(Usage, CountsAtThe32BitEdgeDoNotOverflow) {
  PlainTileTable table;
  table.AddTile("A", 1, 1, INT32_MIN);
  TSavedfig fig;
  fig.Placements = {{0, 0, 1, 1, "A", 0}};
  EXPECT_EQ(ComputeUsage(fig, table).rows[0].left, int64_t{INT32_MIN} - 1);
}
