// SPDX-License-Identifier: MIT
// The cells an exclusion takes: rounded outward to the grid, cut at the area's edge,
// and the check that a pattern covers exactly what is not excluded.
#include "engine/exclusions.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "support/engine_support.h"

namespace tiling {
namespace {

using test::ErrorOf;
using test::Placed;

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

std::string Show(const std::optional<CellRect>& r) {
  if (!r) return "none";
  return std::to_string(r->Col) + "," + std::to_string(r->Row) + " " + std::to_string(r->W) + "x" +
         std::to_string(r->H);
}

TEST(ExcludedCells, RoundOutwardAndCutAtTheEdge) {
  struct Case {
    const char* what;
    TExclusion e;
    int32_t unit;
    int64_t cols, rows;
    std::optional<CellRect> cells;
  };
  const std::vector<Case> cases = {
      {"on the grid lines", {10, 20, 30, 10}, 10, 8, 6, CellRect{1, 2, 3, 1}},
      {"inside one cell", {13, 24, 2, 3}, 10, 8, 6, CellRect{1, 2, 1, 1}},
      {"across grid lines: every cell touched inside", {15, 25, 10, 1}, 10, 8, 6, CellRect{1, 2, 2, 1}},
      {"one unit past a line takes the next cell", {9, 0, 2, 10}, 10, 8, 6, CellRect{0, 0, 2, 1}},
      {"unit 1: the rectangle itself", {2, 3, 4, 5}, 1, 30, 30, CellRect{2, 3, 4, 5}},
      {"partly left of and above the area", {-5, -15, 10, 20}, 10, 8, 6, CellRect{0, 0, 1, 1}},
      {"partly right of and below the area", {75, 55, 100, 100}, 10, 8, 6, CellRect{7, 5, 1, 1}},
      {"larger than the area", {-100, -100, 1000, 1000}, 10, 8, 6, CellRect{0, 0, 8, 6}},
      {"touching the left edge from outside", {-10, 0, 10, 10}, 10, 8, 6, std::nullopt},
      {"touching the right edge from outside", {80, 0, 10, 10}, 10, 8, 6, std::nullopt},
      {"wholly below", {0, 60, 10, 10}, 10, 8, 6, std::nullopt},
      // Width 25 at unit 2 is 12 cells: the last length unit lies outside the grid.
      {"in the length unit past the last cell", {24, 0, 1, 1}, 2, 25 / 2, 3, std::nullopt},
      {"no width", {10, 10, 0, 10}, 10, 8, 6, std::nullopt},
      {"no height", {10, 10, 10, 0}, 10, 8, 6, std::nullopt},
      {"negative width", {30, 10, -10, 10}, 10, 8, 6, std::nullopt},
      {"negative height", {10, 30, 10, -20}, 10, 8, 6, std::nullopt},
      {"unit 0", {0, 0, 10, 10}, 0, 8, 6, std::nullopt},
      {"negative unit", {0, 0, 10, 10}, -10, 8, 6, std::nullopt},
      {"area of no cells", {0, 0, 10, 10}, 10, 0, 6, std::nullopt},
      // Sums past 32 bits must neither wrap nor overflow.
      {"left + width past 2^31", {kMax - 5, 0, kMax, 1}, 1, 30, 30, std::nullopt},
      {"from the lowest left all the way", {kMin, kMin, kMax, kMax}, 3, 30, 30, std::nullopt},
      {"from far left into the area", {kMin + 10, 0, kMax, 4}, 1, 30, 30, CellRect{0, 0, 9, 4}},
      {"the widest rectangle", {-1, -1, kMax, kMax}, 32767, 30, 30, CellRect{0, 0, 30, 30}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Show(ExcludedCells(c.e, c.unit, c.cols, c.rows)), Show(c.cells)) << c.what;
  }
}

TEST(ExcludedCells, ListsKeepTheirOrderAndLeaveOutEmptyOnes) {
  const std::vector<TExclusion> list = {{0, 0, 2, 2}, {50, 50, 1, 1}, {1, 1, 2, 2}, {3, 0, 0, 5}};
  EXPECT_EQ(ExcludedCellRects(list, 1, 4, 4), (std::vector<CellRect>{{0, 0, 2, 2}, {1, 1, 2, 2}}));

  // The bits of overlapping rectangles, and nothing outside the area.
  const ExcludedRows rows = ExcludedCellRows(list, 1, 4, 4);
  EXPECT_EQ(rows[0], 0b0011u);
  EXPECT_EQ(rows[1], 0b0111u);
  EXPECT_EQ(rows[2], 0b0110u);
  EXPECT_EQ(rows[3], 0u);
  EXPECT_EQ(ExcludedCount(rows), 7);
  EXPECT_TRUE(AnyExcluded(rows));
  EXPECT_FALSE(AnyExcluded(ExcludedCellRows({}, 1, 4, 4)));

  // The full 30 x 30 area in bits, and no more than that.
  const ExcludedRows all = ExcludedCellRows(std::vector<TExclusion>{{0, 0, 30, 30}}, 1, 30, 30);
  EXPECT_EQ(all[29], (1u << 30) - 1u);
  EXPECT_EQ(ExcludedCount(all), 900);
  EXPECT_EQ(ErrorOf([] { ExcludedCellRows({}, 1, 31, 1); }), "Range check error");
  EXPECT_EQ(ErrorOf([] { ExcludedCellRows({}, 1, 1, 31); }), "Range check error");
}

// Past one word of a row: the cells of rectangles across word edges, cell by cell.
TEST(CellMask, RectanglesAcrossWordEdges) {
  const std::vector<TExclusion> list = {{60, 2, 70, 3}, {0, 0, 1, 1}, {127, 9, 1, 1}, {190, 0, 50, 2}};
  const CellMask mask = ExcludedCellMask(list, 1, 200, 10);
  EXPECT_EQ(mask.Cols(), 200);
  EXPECT_EQ(mask.Rows(), 10);
  EXPECT_EQ(mask.WordsPerRow(), 4);
  int64_t count = 0;
  for (int r = 0; r < 10; ++r)
    for (int c = 0; c < 200; ++c) {
      const bool in =
          (c >= 60 && c < 130 && r >= 2 && r < 5) || (c == 0 && r == 0) || (c == 127 && r == 9) || (c >= 190 && r < 2);
      EXPECT_EQ(mask.Test(c, r), in) << c << "," << r;
      count += in ? 1 : 0;
    }
  EXPECT_EQ(mask.Count(), count);
  EXPECT_TRUE(mask.Any());
  // Nothing past the area's last column, in the last word of a row.
  EXPECT_EQ(mask.Word(0, 3) >> (200 - 192), 0u);
  // None at all: a mask that holds no words, equal to one that holds zeros.
  CellMask none(200, 10);
  EXPECT_FALSE(none.Any());
  EXPECT_EQ(none.Count(), 0);
  EXPECT_EQ(none, ExcludedCellMask(std::vector<TExclusion>{{500, 500, 1, 1}}, 1, 200, 10));
  EXPECT_FALSE(none == mask);
  // The largest area, and no more than that.
  EXPECT_EQ(ExcludedCellMask(std::vector<TExclusion>{{0, 0, 1000, 1000}}, 1, 1000, 1000).Count(), 1000000);
  EXPECT_EQ(ErrorOf([] { ExcludedCellMask({}, 1, 1001, 1); }), "Range check error");
  EXPECT_EQ(ErrorOf([] { ExcludedCellMask({}, 1, 1, 1001); }), "Range check error");
  // The 30 x 30 rows the exhaustive search keeps, from a mask that fits them.
  const std::vector<TExclusion> small = {{0, 0, 1, 1}, {25, 2, 10, 1}};
  const ExcludedRows rows = ExcludedRowsOf(ExcludedCellMask(small, 1, 30, 30));
  EXPECT_EQ(rows, ExcludedCellRows(small, 1, 30, 30));
  EXPECT_EQ(rows[2], ((1u << 30) - 1u) & ~((1u << 25) - 1u));
  EXPECT_EQ(ErrorOf([&] { ExcludedRowsOf(mask); }), "Range check error");
}

TEST(CoversArea, EveryCellButTheExcludedOnesExactlyOnce) {
  // An L-shaped room: 3 x 3 cells less its top-right 2 x 2 (length unit 10).
  TSavedfig room;
  room.Exclusions = {{10, 0, 20, 20}};
  room.Placements = {Placed(0, 0, 1, 2, "A"), Placed(0, 2, 3, 1, "B")};
  EXPECT_TRUE(CoversArea(room, 10, 3, 3));

  struct Case {
    const char* what;
    std::vector<TPlacedTile> placements;
  };
  const std::vector<Case> wrong = {
      {"a free cell left", {Placed(0, 0, 1, 2, "A"), Placed(0, 2, 2, 1, "B")}},
      {"over an excluded cell", {Placed(0, 0, 2, 2, "A"), Placed(0, 2, 3, 1, "B")}},
      {"two tiles on one cell", {Placed(0, 0, 1, 3, "A"), Placed(0, 2, 3, 1, "B")}},
      {"past the area's edge", {Placed(0, 0, 1, 2, "A"), Placed(0, 2, 4, 1, "B")}},
      {"left of the area", {Placed(-1, 0, 2, 2, "A"), Placed(0, 2, 3, 1, "B")}},
      {"a tile of no size", {Placed(0, 0, 1, 2, "A"), Placed(0, 2, 3, 1, "B"), Placed(2, 2, 0, 1, "C")}},
  };
  for (const Case& c : wrong) {
    TSavedfig p = room;
    p.Placements = c.placements;
    EXPECT_FALSE(CoversArea(p, 10, 3, 3)) << c.what;
  }

  // Without its exclusion the same tiles leave the corner free.
  TSavedfig whole = room;
  whole.Exclusions.clear();
  EXPECT_FALSE(CoversArea(whole, 10, 3, 3));
  // An area wholly excluded is covered by no tile; an area of no cells too.
  TSavedfig none;
  none.Exclusions = {{0, 0, 30, 30}};
  EXPECT_TRUE(CoversArea(none, 10, 3, 3));
  EXPECT_TRUE(CoversArea(TSavedfig{}, 10, 0, 0));
  EXPECT_EQ(ErrorOf([] { CoversArea(TSavedfig{}, 1, 1001, 1); }), "Range check error");
}

// An area of 150 x 3 cells: tiles across the edges of a row's words, a hole over one.
TEST(CoversArea, RowsOfSeveralWords) {
  TSavedfig wide;
  wide.Exclusions = {{63, 1, 2, 1}};
  wide.Placements = {Placed(0, 0, 100, 1, "A"), Placed(100, 0, 50, 1, "B"), Placed(0, 1, 63, 1, "C"),
                     Placed(65, 1, 85, 1, "D"), Placed(0, 2, 150, 1, "E")};
  EXPECT_TRUE(CoversArea(wide, 1, 150, 3));
  TSavedfig over = wide;
  over.Placements[2].W = 64;
  EXPECT_FALSE(CoversArea(over, 1, 150, 3)) << "over the excluded cell at column 63";
  TSavedfig gap = wide;
  gap.Placements[1].W = 49;
  EXPECT_FALSE(CoversArea(gap, 1, 150, 3)) << "the last cell of the first row free";
  TSavedfig past = wide;
  past.Placements[4].W = 151;
  EXPECT_FALSE(CoversArea(past, 1, 150, 3));
}

// The check for areas of any size agrees with the grid's on every small case, and
// tells covers of large areas, overlapping parts left free among them.
TEST(CoversAreaOfAnySize, AgreesWithTheGridAndHandlesLargeAreas) {
  TSavedfig room;
  room.Exclusions = {{10, 0, 20, 20}};
  const std::vector<std::vector<TPlacedTile>> tilings = {
      {Placed(0, 0, 1, 2, "A"), Placed(0, 2, 3, 1, "B")},
      {Placed(0, 0, 1, 2, "A"), Placed(0, 2, 2, 1, "B")},
      {Placed(0, 0, 2, 2, "A"), Placed(0, 2, 3, 1, "B")},
      {Placed(0, 0, 1, 3, "A"), Placed(0, 2, 3, 1, "B")},
      {Placed(0, 0, 1, 2, "A"), Placed(0, 2, 4, 1, "B")},
      {Placed(-1, 0, 2, 2, "A"), Placed(0, 2, 3, 1, "B")},
      {Placed(0, 0, 1, 2, "A"), Placed(0, 2, 3, 1, "B"), Placed(2, 2, 0, 1, "C")},
      {Placed(0, 2, 3, 1, "B"), Placed(0, 0, 1, 2, "A")},  // out of order
      {Placed(0, 0, 1, 1, "A"), Placed(0, 1, 1, 1, "A"), Placed(0, 2, 1, 1, "A"), Placed(1, 2, 2, 1, "B")},
  };
  for (bool excluded : {true, false}) {
    for (size_t i = 0; i < tilings.size(); ++i) {
      TSavedfig p = room;
      if (!excluded) p.Exclusions.clear();
      p.Placements = tilings[i];
      EXPECT_EQ(CoversAreaOfAnySize(p, 10, 3, 3), CoversArea(p, 10, 3, 3)) << i << (excluded ? " excluded" : "");
    }
  }
  EXPECT_TRUE(CoversAreaOfAnySize(TSavedfig{}, 10, 0, 0));
  EXPECT_FALSE(CoversAreaOfAnySize(TSavedfig{}, 10, -1, 3));

  // 1,000 x 1,000 cells of dominoes, two overlapping parts left free in a corner.
  TSavedfig big;
  big.Exclusions = {{0, 0, 4, 2}, {2, 0, 4, 2}};  // unit 1: columns 0..5 of rows 0..1
  for (int r = 0; r < 1000; ++r)
    for (int c = (r < 2 ? 6 : 0); c < 1000; c += 2) big.Placements.push_back(Placed(c, r, 2, 1, "D"));
  EXPECT_TRUE(CoversAreaOfAnySize(big, 1, 1000, 1000));
  TSavedfig gap = big;
  gap.Placements.erase(gap.Placements.begin() + 123456);
  EXPECT_FALSE(CoversAreaOfAnySize(gap, 1, 1000, 1000));
  TSavedfig overlap = big;
  overlap.Placements[4000].Col -= 1;
  EXPECT_FALSE(CoversAreaOfAnySize(overlap, 1, 1000, 1000));
  TSavedfig overExcluded = big;
  overExcluded.Placements.push_back(Placed(4, 1, 2, 1, "D"));
  EXPECT_FALSE(CoversAreaOfAnySize(overExcluded, 1, 1000, 1000));
}

}  // namespace
}  // namespace tiling
