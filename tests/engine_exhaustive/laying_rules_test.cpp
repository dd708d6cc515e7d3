// SPDX-License-Identifier: MIT
#include "engine/laying_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/errors.h"

namespace tiling::test {
namespace {

TSavedfig Pattern(const std::vector<std::array<int, 4>>& tiles) {  // {col, row, w, h}
  TSavedfig p;
  for (const auto& t : tiles) p.Placements.push_back(TPlacedTile{t[0], t[1], t[2], t[3], "T", 0});
  return p;
}

struct CheckCase {
  const char* name;
  int cols;
  int rows;
  int unit;
  std::vector<std::array<int, 4>> tiles;
  LayingRules rules;
  bool obeys;
};

class RuleChecker : public ::testing::TestWithParam<CheckCase> {};

TEST_P(RuleChecker, JudgesThePattern) {
  const CheckCase& c = GetParam();
  EXPECT_EQ(ObeysLayingRules(Pattern(c.tiles), c.cols, c.rows, c.unit, c.rules), c.obeys);
}

// 2 x 2 squares of 1 x 1: one four-corner point in the middle. Stacked 1 x 2 bricks in
// 2 x 2: one horizontal joint of 2 cells. Running bond of 1 x 2 bricks in 4 x 2: no
// four-corner point, joints of 1 cell vertically and a horizontal one of 4 cells less
// the offsets... see each case.
const std::vector<std::array<int, 4>> kFourSquares = {{0, 0, 1, 1}, {1, 0, 1, 1}, {0, 1, 1, 1}, {1, 1, 1, 1}};
const std::vector<std::array<int, 4>> kStacked = {{0, 0, 2, 1}, {0, 1, 2, 1}};
// Rows of a 4 x 3 area: [0..2)[2..4) / [0..1)[1..3)[3..4) / [0..2)[2..4)
const std::vector<std::array<int, 4>> kBond = {{0, 0, 2, 1}, {2, 0, 2, 1}, {0, 1, 1, 1}, {1, 1, 2, 1},
                                               {3, 1, 1, 1}, {0, 2, 2, 1}, {2, 2, 2, 1}};

INSTANTIATE_TEST_SUITE_P(
    Patterns, RuleChecker,
    ::testing::Values(CheckCase{"NoRules", 2, 2, 1, kFourSquares, {}, true},
                      CheckCase{"FourSquares", 2, 2, 1, kFourSquares, {true, 0}, false},
                      // Three tiles around the middle point: a T joint, allowed.
                      CheckCase{"TJoint", 2, 2, 1, {{0, 0, 2, 1}, {0, 1, 1, 1}, {1, 1, 1, 1}}, {true, 0}, true},
                      // Border points never count: one tile, or a joint ending on the border.
                      CheckCase{"SingleTile", 3, 3, 1, {{0, 0, 3, 3}}, {true, 1}, true},
                      // The joint between stacked bricks is 2 cells, 2 x unit long.
                      CheckCase{"StackedLimitTwo", 2, 2, 1, kStacked, {false, 2}, true},
                      CheckCase{"StackedLimitOne", 2, 2, 1, kStacked, {false, 1}, false},
                      CheckCase{"StackedUnitThreeLimitSix", 2, 2, 3, kStacked, {false, 6}, true},
                      CheckCase{"StackedUnitThreeLimitFive", 2, 2, 3, kStacked, {false, 5}, false},
                      // A limit under one unit allows no interior joint at all.
                      CheckCase{"LimitUnderOneUnit", 2, 2, 3, kStacked, {false, 2}, false},
                      // Running bond: the horizontal joints run the full width of 4 cells (crossing
                      // vertical joints do not break them), the vertical ones are 1 cell.
                      CheckCase{"BondFourCorners", 4, 3, 1, kBond, {true, 0}, true},
                      CheckCase{"BondLimitFour", 4, 3, 1, kBond, {true, 4}, true},
                      CheckCase{"BondLimitThree", 4, 3, 1, kBond, {false, 3}, false},
                      // An incomplete fill: only what is placed is judged.
                      CheckCase{"PartialFill", 3, 3, 1, {{0, 0, 1, 1}, {1, 0, 1, 1}}, {true, 1}, true},
                      CheckCase{"Overlap", 2, 2, 1, {{0, 0, 2, 1}, {1, 0, 1, 2}}, {}, false},
                      CheckCase{"OutsideArea", 2, 2, 1, {{1, 1, 2, 1}}, {}, false}),
    [](const ::testing::TestParamInfo<CheckCase>& param) { return param.param.name; });

// Tiles kept apart: neighbours share a piece of an edge; a tile's type is its Id and
// colour. {col, row, w, h, tile} with tiles A (1 x 2, "A", red), B (1 x 2, "B", red),
// C (2 x 1 turned A: "A", red) and D ("A", blue).
struct ApartCase {
  const char* name;
  std::vector<std::array<int, 5>> tiles;  // tile 0 A, 1 B, 2 D
  LayingRules rules;
  bool obeys;
};

TEST(RuleChecker, KeepsLikeTilesApart) {
  const LayingRules sizes{false, 0, true};
  const LayingRules types{false, 0, false, true};
  const ApartCase cases[] = {
      // Two 2 x 1 side by side, A and B: one size, two types.
      {"SideBySideSizes", {{0, 0, 2, 1, 0}, {0, 1, 2, 1, 1}}, sizes, false},
      {"SideBySideTypes", {{0, 0, 2, 1, 0}, {0, 1, 2, 1, 1}}, types, true},
      // A upright beside A turned: the same size either way round, and the same type.
      {"TurnedSize", {{0, 0, 1, 2, 0}, {1, 0, 2, 1, 0}}, sizes, false},
      {"TurnedType", {{0, 0, 1, 2, 0}, {1, 0, 2, 1, 0}}, types, false},
      // Same Id, other colour: another type.
      {"OtherColour", {{0, 0, 2, 1, 0}, {0, 1, 2, 1, 2}}, types, true},
      // Meeting at a corner only: no neighbours.
      {"CornerOnly", {{0, 0, 2, 1, 0}, {2, 1, 2, 1, 0}}, sizes, true},
      // A piece of an edge is enough.
      {"PieceOfAnEdge", {{0, 0, 2, 1, 0}, {1, 1, 2, 1, 0}}, types, false},
      {"NoRule", {{0, 0, 2, 1, 0}, {0, 1, 2, 1, 0}}, {}, true},
  };
  const std::pair<std::string, int32_t> kinds[] = {{"A", 0x0000FF}, {"B", 0x0000FF}, {"A", 0xFF0000}};
  for (const ApartCase& c : cases) {
    TSavedfig p;
    for (const auto& t : c.tiles) {
      const auto& [id, color] = kinds[t[4]];
      p.Placements.push_back(TPlacedTile{t[0], t[1], t[2], t[3], id, color});
    }
    EXPECT_EQ(ObeysLayingRules(p, 4, 2, 1, c.rules), c.obeys) << c.name;
  }
}

TEST(LayingRuleTracker, KeepsLikeTilesApartOnEverySide) {
  // A 2 x 1 of type 1 in the middle of a 4 x 3 area, tested around it in any order.
  LayingRuleTracker sizes;
  sizes.Reset(4, 3, 1, LayingRules{false, 0, true});
  ASSERT_TRUE(sizes.Active());
  sizes.Place(1, 1, 2, 1, 1);
  EXPECT_TRUE(sizes.Breaks(0, 0, 2, 1));   // above, overlapping half
  EXPECT_TRUE(sizes.Breaks(3, 0, 1, 2));   // right, turned
  EXPECT_FALSE(sizes.Breaks(1, 2, 1, 1));  // 1 x 1 below: another size
  EXPECT_TRUE(sizes.Breaks(0, 1, 1, 2));   // left, turned
  EXPECT_FALSE(sizes.Breaks(3, 2, 1, 1));  // diagonal corner
  EXPECT_FALSE(sizes.Breaks(0, 0, 1, 1));  // corner only, other size anyway
  EXPECT_FALSE(sizes.Breaks(3, 2, 1, 1, 1));
  sizes.Remove(1, 1, 2, 1);
  EXPECT_FALSE(sizes.Breaks(0, 0, 2, 1));

  LayingRuleTracker types;
  types.Reset(4, 3, 1, LayingRules{false, 0, false, true});
  EXPECT_TRUE(types.TypesMatter());
  types.Place(1, 1, 2, 1, 1);
  EXPECT_FALSE(types.Breaks(1, 0, 2, 1, 2));  // same size, other type
  EXPECT_TRUE(types.Breaks(1, 0, 2, 1, 1));
  EXPECT_TRUE(types.BreaksType(1, 2, 1, 1, 1));  // below: the type, whatever the size
  EXPECT_FALSE(types.BreaksType(1, 2, 1, 1, 2));
  EXPECT_FALSE(types.Breaks(1, 0, 2, 1));  // no type given: only the other rules
  // Both rules: sizes apart keeps types apart.
  LayingRuleTracker both;
  both.Reset(4, 3, 1, LayingRules{false, 0, true, true});
  EXPECT_FALSE(both.TypesMatter());
  both.Place(1, 1, 2, 1, 1);
  EXPECT_TRUE(both.Breaks(1, 0, 2, 1, 2));
}

TEST(LayingRules, MaxJointCells) {
  EXPECT_EQ(MaxJointCells({}, 5), -1);
  EXPECT_EQ(MaxJointCells({false, -4}, 5), -1);
  EXPECT_EQ(MaxJointCells({false, 14}, 5), 2);
  EXPECT_EQ(MaxJointCells({false, 4}, 5), 0);
  EXPECT_EQ(MaxJointCells({false, 1000}, 1), 1000);
  EXPECT_EQ(MaxJointCells({false, 5000}, 2), 1000);
  EXPECT_THROW(MaxJointCells({false, 3}, 0), Error);
}

TEST(LayingRuleTracker, FourCornersAreJudgedOnceAllFourCellsAreCovered) {
  LayingRuleTracker tracker;
  tracker.Reset(3, 2, 1, LayingRules{true, 0});
  EXPECT_TRUE(tracker.Active());
  tracker.Place(0, 0, 1, 1);
  tracker.Place(1, 0, 1, 1);
  tracker.Place(0, 1, 1, 1);
  // Any tile on cell (1, 1) completes point (1, 1) with three other tiles.
  EXPECT_TRUE(tracker.Breaks(1, 1, 1, 1));
  EXPECT_TRUE(tracker.Breaks(1, 1, 2, 1));
  // After the last tile is removed the point has a free cell: nothing to judge yet.
  tracker.Remove(0, 1, 1, 1);
  EXPECT_FALSE(tracker.CoveredCell(0, 1));
  EXPECT_FALSE(tracker.Breaks(1, 1, 1, 1));
  // A bottom tile under both top cells makes it a T joint.
  tracker.Place(0, 1, 2, 1);
  EXPECT_FALSE(tracker.Breaks(2, 0, 1, 1));
  EXPECT_FALSE(tracker.Breaks(2, 1, 1, 1));
}

TEST(LayingRuleTracker, JointRunsAreMeasuredAcrossTheirWholeLine) {
  LayingRuleTracker tracker;
  tracker.Reset(3, 2, 1, LayingRules{false, 2});
  tracker.Place(0, 0, 1, 1);
  tracker.Place(1, 0, 1, 1);
  tracker.Place(0, 1, 2, 1);
  // Cell (2, 0) next: its bottom edge is not judged while (2, 1) is free.
  EXPECT_FALSE(tracker.Breaks(2, 0, 1, 1));
  tracker.Place(2, 0, 1, 1);
  // The last cell closes the joint at y = 1 to 3 cells; a limit of 2 forbids it.
  EXPECT_TRUE(tracker.Breaks(2, 1, 1, 1));
  LayingRuleTracker wide;
  wide.Reset(3, 2, 1, LayingRules{false, 3});
  wide.Place(0, 0, 1, 1);
  wide.Place(1, 0, 1, 1);
  wide.Place(0, 1, 2, 1);
  wide.Place(2, 0, 1, 1);
  EXPECT_FALSE(wide.Breaks(2, 1, 1, 1));
  // In units of 2, a limit of 5 lengths is 2 cells.
  LayingRuleTracker units;
  units.Reset(3, 2, 2, LayingRules{false, 5});
  units.Place(0, 0, 1, 1);
  units.Place(1, 0, 1, 1);
  units.Place(0, 1, 2, 1);
  units.Place(2, 0, 1, 1);
  EXPECT_TRUE(units.Breaks(2, 1, 1, 1));
}

TEST(LayingRuleTracker, InactiveWithoutRules) {
  LayingRuleTracker tracker;
  tracker.Reset(2, 2, 1, {});
  EXPECT_FALSE(tracker.Active());
  tracker.Place(0, 0, 1, 1);
  tracker.Place(1, 0, 1, 1);
  tracker.Place(0, 1, 1, 1);
  EXPECT_FALSE(tracker.Breaks(1, 1, 1, 1));
}

TEST(LayingRuleTracker, RefusesBadAreasAndBlocks) {
  LayingRuleTracker tracker;
  EXPECT_THROW(tracker.Reset(1001, 2, 1, {}), Error);
  EXPECT_THROW(tracker.Reset(2, -1, 1, {}), Error);
  tracker.Reset(2, 2, 1, {});
  EXPECT_THROW(tracker.Place(1, 0, 2, 1), Error);
  EXPECT_THROW(tracker.Place(0, 0, 0, 1), Error);
}

}  // namespace
}  // namespace tiling::test
