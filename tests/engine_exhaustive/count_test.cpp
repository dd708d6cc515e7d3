#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/exhaustive.h"
#include "engine/reference_engine.h"
#include "support/engine_support.h"

namespace tiling::test {
namespace {

TilingCount Count(PlainTileTable& table, const LayingRules& rules = {}, double maxSeconds = -1,
                  SteppingHost* hostIn = nullptr) {
  ReferenceEngine engine(table);
  SteppingHost local;
  SteppingHost& host = hostIn != nullptr ? *hostIn : local;
  return CountTilings(engine, host, maxSeconds, rules);
}

// Tilings of m x n by 1 x 2 tiles (enough of them), known numbers.
struct DominoCase {
  int64_t rows;
  int64_t cols;
  uint64_t tilings;
};

class DominoCount : public ::testing::TestWithParam<DominoCase> {};

TEST_P(DominoCount, MatchesTheKnownNumber) {
  const DominoCase& c = GetParam();
  PlainTileTable table = MakeTable(c.rows, c.cols, {{"D", 1, 2, c.rows * c.cols / 2}});
  const TilingCount n = Count(table);
  EXPECT_TRUE(n.complete);
  EXPECT_FALSE(n.overflow);
  EXPECT_EQ(n.ToString(), std::to_string(c.tilings)) << c.rows << " x " << c.cols;
}

INSTANTIATE_TEST_SUITE_P(Rectangles, DominoCount,
                         ::testing::Values(DominoCase{1, 1, 0}, DominoCase{1, 2, 1}, DominoCase{2, 2, 2},
                                           DominoCase{2, 3, 3}, DominoCase{3, 2, 3}, DominoCase{3, 3, 0},
                                           DominoCase{3, 4, 11}, DominoCase{4, 4, 36}, DominoCase{2, 10, 89},
                                           DominoCase{5, 6, 1183}, DominoCase{6, 6, 6728}, DominoCase{8, 8, 12988816},
                                           DominoCase{10, 10, 258584046368ull}, DominoCase{3, 30, 299303201},
                                           DominoCase{30, 3, 299303201}));

// Counts for tile sets with more than one type, and what tells tilings apart.
struct SetCase {
  const char* name;
  int64_t height;
  int64_t width;
  std::vector<TileDef> tiles;
  uint64_t tilings;
};

class SetCount : public ::testing::TestWithParam<SetCase> {};

TEST_P(SetCount, CountsEveryTiling) {
  const SetCase& c = GetParam();
  PlainTileTable table = MakeTable(c.height, c.width, c.tiles);
  const TilingCount n = Count(table);
  EXPECT_TRUE(n.complete);
  EXPECT_EQ(n.ToString(), std::to_string(c.tilings));
}

INSTANTIATE_TEST_SUITE_P(Sets, SetCount,
                         ::testing::Values(
                             // Two rows of the same size are two tile types: each of the 2 domino tilings
                             // of 2 x 2 can take its two tiles from either row.
                             SetCase{"TwoRowsOneEach", 2, 2, {{"A", 1, 2, 1}, {"B", 2, 1, 1}}, 4},
                             SetCase{"TwoRowsPlenty", 2, 2, {{"A", 1, 2, 2}, {"B", 1, 2, 2}}, 8},
                             // A square tile is placed one way only.
                             SetCase{"Squares", 2, 2, {{"M", 1, 1, 4}}, 1},
                             SetCase{"TooFewSquares", 2, 2, {{"M", 1, 1, 3}}, 0},
                             // 1 x 3 by a domino and monominoes: 1+2, 2+1, and 1+1+1 when three are left.
                             SetCase{"StripOneMonomino", 1, 3, {{"M", 1, 1, 1}, {"D", 1, 2, 5}}, 2},
                             SetCase{"StripThreeMonominoes", 1, 3, {{"M", 1, 1, 3}, {"D", 1, 2, 5}}, 3},
                             // Fibonacci: tilings of a strip of 30 by 1 x 1 and 1 x 2 tiles.
                             SetCase{"FibonacciStrip", 30, 1, {{"M", 1, 1, 30}, {"D", 2, 1, 15}}, 1346269},
                             // Units: 4 x 6 lengths with unit 2 is a 2 x 3 cell area of dominoes.
                             SetCase{"UnitTwo", 4, 6, {{"D", 2, 4, 3}}, 3},
                             SetCase{"EmptyArea", 0, 4, {{"D", 1, 2, 3}}, 1},
                             SetCase{"NegativeCount", 2, 2, {{"D", 1, 2, -1}, {"M", 1, 1, 4}}, 1}),
                         [](const ::testing::TestParamInfo<SetCase>& param) { return param.param.name; });

// An independent, plain enumeration of every tiling at the first free cell, checked
// by the whole-pattern rule checker: the incremental rule test during the count must
// keep exactly the tilings that obey the rules.
uint64_t BruteForce(int cols, int rows, const std::vector<TileDef>& tiles, const LayingRules& rules) {
  std::vector<int> grid(static_cast<size_t>(cols * rows), 0);
  std::vector<int64_t> left;
  for (const TileDef& t : tiles) left.push_back(std::max<int64_t>(t.count, 0));
  TSavedfig pattern;
  uint64_t found = 0;
  auto fits = [&](int c0, int r0, int w, int h) {
    if (c0 + w > cols || r0 + h > rows) return false;
    for (int r = r0; r < r0 + h; ++r)
      for (int c = c0; c < c0 + w; ++c)
        if (grid[static_cast<size_t>(r * cols + c)] != 0) return false;
    return true;
  };
  auto mark = [&](int c0, int r0, int w, int h, int v) {
    for (int r = r0; r < r0 + h; ++r)
      for (int c = c0; c < c0 + w; ++c) grid[static_cast<size_t>(r * cols + c)] = v;
  };
  std::function<void()> step = [&] {
    int first = 0;
    while (first < cols * rows && grid[static_cast<size_t>(first)] != 0) ++first;
    if (first == cols * rows) {
      if (ObeysLayingRules(pattern, cols, rows, 1, rules)) ++found;
      return;
    }
    const int c0 = first % cols;
    const int r0 = first / cols;
    for (size_t t = 0; t < tiles.size(); ++t) {
      if (left[t] == 0) continue;
      const int h = static_cast<int>(tiles[t].height);
      const int w = static_cast<int>(tiles[t].width);
      for (int o = 0; o < (h == w ? 1 : 2); ++o) {
        const int pw = o == 0 ? w : h;
        const int ph = o == 0 ? h : w;
        if (!fits(c0, r0, pw, ph)) continue;
        mark(c0, r0, pw, ph, 1);
        --left[t];
        pattern.Placements.push_back(TPlacedTile{c0, r0, pw, ph, tiles[t].id, 0});
        step();
        pattern.Placements.pop_back();
        ++left[t];
        mark(c0, r0, pw, ph, 0);
      }
    }
  };
  step();
  return found;
}

struct RuleCase {
  const char* name;
  int rows;
  int cols;
  std::vector<TileDef> tiles;
};

class RuleCount : public ::testing::TestWithParam<RuleCase> {};

TEST_P(RuleCount, AgreesWithTheWholePatternChecker) {
  const RuleCase& c = GetParam();
  const std::vector<LayingRules> ruleSets = {{},         {true, 0}, {false, 1}, {false, 2},
                                             {false, 3}, {true, 2}, {true, 3},  {false, 100}};
  bool someRuleBites = false;
  for (const LayingRules& rules : ruleSets) {
    PlainTileTable table = MakeTable(c.rows, c.cols, c.tiles);
    const TilingCount n = Count(table, rules);
    ASSERT_TRUE(n.complete);
    const uint64_t expected = BruteForce(c.cols, c.rows, c.tiles, rules);
    EXPECT_EQ(n.ToString(), std::to_string(expected))
        << "four corners " << rules.avoidFourCorners << ", joint " << rules.maxJointLength;
    if (expected != BruteForce(c.cols, c.rows, c.tiles, {})) someRuleBites = true;
  }
  EXPECT_TRUE(someRuleBites);  // the case says something about the rules
}

INSTANTIATE_TEST_SUITE_P(
    Areas, RuleCount,
    ::testing::Values(RuleCase{"Dominoes4x4", 4, 4, {{"D", 1, 2, 8}}}, RuleCase{"Dominoes5x4", 5, 4, {{"D", 1, 2, 10}}},
                      RuleCase{"Mixed4x5", 4, 5, {{"M", 1, 1, 6}, {"D", 1, 2, 6}, {"Q", 2, 2, 2}}},
                      RuleCase{"Bricks5x6", 5, 6, {{"B", 1, 3, 10}, {"D", 1, 2, 4}, {"M", 1, 1, 2}}},
                      RuleCase{"TwoRows3x4", 3, 4, {{"A", 1, 2, 3}, {"B", 2, 1, 3}}},
                      RuleCase{"TwoByThree6x12", 6, 12, {{"T", 2, 3, 12}}}),
    [](const ::testing::TestParamInfo<RuleCase>& param) { return param.param.name; });

TEST(CountTilings, StopsIncompleteAtTheLimit) {
  PlainTileTable table = MakeTable(10, 10, {{"D", 1, 2, 50}});
  SteppingHost host;
  host.tick = 1.0;
  const TilingCount n = Count(table, {}, 2.0, &host);
  EXPECT_FALSE(n.complete);
  EXPECT_FALSE(n.overflow);
  EXPECT_LT(n.count, static_cast<unsigned __int128>(258584046368ull));
  EXPECT_EQ(host.processed, 3);
}

TEST(CountTilings, StopsIncompleteOnTheStopRequest) {
  PlainTileTable table = MakeTable(10, 10, {{"D", 1, 2, 50}});
  SteppingHost host;
  host.stopAfter = 1;
  const TilingCount n = Count(table, {}, -1, &host);
  EXPECT_FALSE(n.complete);
}

TEST(CountTilings, ReportsOverflowInsteadOfWrapping) {
  // Monomer-dimer tilings of 8 x 30: about 10^69.
  PlainTileTable table = MakeTable(30, 8, {{"M", 1, 1, 1000}, {"D", 1, 2, 1000}});
  const TilingCount n = Count(table);
  EXPECT_TRUE(n.overflow);
  EXPECT_FALSE(n.complete);
  EXPECT_EQ(n.count, std::numeric_limits<unsigned __int128>::max());
}

TEST(CountTilings, CountToString) {
  EXPECT_EQ(CountToString(0), "0");
  EXPECT_EQ(CountToString(7), "7");
  EXPECT_EQ(CountToString(static_cast<unsigned __int128>(10000000000000000000ull) * 10u), "100000000000000000000");
  EXPECT_EQ(CountToString(std::numeric_limits<unsigned __int128>::max()), "340282366920938463463374607431768211455");
}

}  // namespace
}  // namespace tiling::test
