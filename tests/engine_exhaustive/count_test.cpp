// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <boost/math/constants/constants.hpp>
#include <boost/multiprecision/cpp_bin_float.hpp>
#include <boost/multiprecision/cpp_int.hpp>
#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "engine/cut_edges.h"
#include "engine/exhaustive.h"
#include "engine/reference_engine.h"
#include "support/engine_support.h"

namespace tiling::test {
namespace {

using BigCount = boost::multiprecision::cpp_int;

TilingCount Count(PlainTileTable& table, const LayingRules& rules = {}, TimeLimit limit = std::nullopt,
                  SteppingHost* hostIn = nullptr, size_t memoryBudget = kCountMemoryBudget,
                  const std::vector<TExclusion>& exclusions = {}, TCutMode cut = TCutMode::None) {
  ReferenceEngine engine(table);
  engine.SetLayingRules(rules);
  engine.SetExclusions(exclusions);
  engine.SetCutEdges(cut);
  SteppingHost local;
  SteppingHost& host = hostIn != nullptr ? *hostIn : local;
  return CountTilings(engine, host, limit, nullptr, memoryBudget);
}

// Kasteleyn's product for the domino tilings of m x n, in 150-digit floating point,
// rounded to the nearest whole number.
BigCount KasteleynDominoes(int m, int n) {
  using Float = boost::multiprecision::number<boost::multiprecision::cpp_bin_float<150>>;
  const Float& pi = boost::math::constants::pi<Float>();
  Float product = 1;
  for (int j = 1; j <= (m + 1) / 2; ++j)
    for (int k = 1; k <= (n + 1) / 2; ++k) {
      const Float a = cos(pi * j / (m + 1));
      const Float b = cos(pi * k / (n + 1));
      product *= 4 * a * a + 4 * b * b;
    }
  return round(product).convert_to<BigCount>();
}

// A transfer over rows for tiles at most 2 rows high, with a state of its own: the
// cells of the next row that tiles of this row hang down into.
struct Piece {
  int w;
  int h;     // 1 or 2
  int ways;  // tile types that make this shape
};

BigCount RowTransfer(int cols, int rows, const std::vector<Piece>& pieces) {
  std::vector<BigCount> cur(size_t{1} << cols);
  cur[0] = 1;
  for (int r = 0; r < rows; ++r) {
    std::vector<BigCount> next(cur.size());
    for (uint32_t mask = 0; mask < cur.size(); ++mask) {
      if (cur[mask] == 0) continue;
      std::function<void(int, uint32_t, uint64_t)> fill = [&](int c, uint32_t below, uint64_t ways) {
        while (c < cols && ((mask >> c) & 1u) != 0) ++c;
        if (c == cols) {
          next[below] += cur[mask] * ways;
          return;
        }
        for (const Piece& p : pieces) {
          if (c + p.w > cols || (p.h == 2 && r + 1 >= rows)) continue;
          const uint32_t cells = ((1u << p.w) - 1) << c;
          if ((mask & cells) != 0) continue;
          fill(c + p.w, p.h == 2 ? below | cells : below, ways * static_cast<uint64_t>(p.ways));
        }
      };
      fill(0, 0, 1);
    }
    cur = std::move(next);
  }
  return cur[0];
}

const BigCount kTwoTo128 = BigCount(1) << 128;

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
  EXPECT_EQ(n.ToString(), std::to_string(c.tilings)) << c.rows << " x " << c.cols;
}

INSTANTIATE_TEST_SUITE_P(Rectangles, DominoCount,
                         ::testing::Values(DominoCase{1, 1, 0}, DominoCase{1, 2, 1}, DominoCase{2, 2, 2},
                                           DominoCase{2, 3, 3}, DominoCase{3, 2, 3}, DominoCase{3, 3, 0},
                                           DominoCase{3, 4, 11}, DominoCase{4, 4, 36}, DominoCase{2, 10, 89},
                                           DominoCase{5, 6, 1183}, DominoCase{6, 6, 6728}, DominoCase{8, 8, 12988816},
                                           DominoCase{10, 10, 258584046368ull}, DominoCase{3, 30, 299303201},
                                           DominoCase{30, 3, 299303201}));

// Domino tilings against Kasteleyn's product, up to counts far past 2^128, either way
// round and with an odd side.
struct AreaSize {
  int rows;
  int cols;
};

class DominoProduct : public ::testing::TestWithParam<AreaSize> {};

TEST_P(DominoProduct, MatchesKasteleynsFormula) {
  const AreaSize& a = GetParam();
  PlainTileTable table = MakeTable(a.rows, a.cols, {{"D", 1, 2, a.rows * a.cols / 2}});
  const TilingCount n = Count(table);
  ASSERT_TRUE(n.complete);
  EXPECT_NE(n.method, CountMethod::Search);
  EXPECT_EQ(n.count, KasteleynDominoes(a.rows, a.cols)) << a.rows << " x " << a.cols;
}

INSTANTIATE_TEST_SUITE_P(Rectangles, DominoProduct,
                         ::testing::Values(AreaSize{7, 8}, AreaSize{9, 9}, AreaSize{11, 12}, AreaSize{16, 16},
                                           AreaSize{13, 30}, AreaSize{30, 12}, AreaSize{14, 30}));

TEST(CountTilings, DominoCountsPastTwoTo128) {
  // The formula itself against the known count of 16 x 16.
  EXPECT_EQ(KasteleynDominoes(16, 16), BigCount("2444888770250892795802079170816"));
  PlainTileTable table = MakeTable(30, 14, {{"D", 1, 2, 210}});
  const TilingCount n = Count(table);
  ASSERT_TRUE(n.complete);
  EXPECT_GT(n.count, kTwoTo128);
  EXPECT_EQ(n.count, KasteleynDominoes(30, 14));
  EXPECT_EQ(n.ToString(), KasteleynDominoes(30, 14).str());
}

// Tile sets of pieces at most 2 high in one orientation, against the row transfer.
// Every count covers the area on its own, so none binds.
struct TransferCase {
  const char* name;
  int rows;
  int cols;
  std::vector<TileDef> tiles;
  std::vector<Piece> pieces;
};

class TransferCount : public ::testing::TestWithParam<TransferCase> {};

TEST_P(TransferCount, MatchesTheRowTransfer) {
  const TransferCase& c = GetParam();
  PlainTileTable table = MakeTable(c.rows, c.cols, c.tiles);
  const TilingCount n = Count(table);
  ASSERT_TRUE(n.complete);
  // The pieces read the same both ways, so the transfer runs along the shorter side.
  EXPECT_EQ(n.count, RowTransfer(std::min(c.cols, c.rows), std::max(c.cols, c.rows), c.pieces));
}

const std::vector<Piece> kMonomerDimer = {{1, 1, 1}, {2, 1, 1}, {1, 2, 1}};
const std::vector<Piece> kSquares = {{1, 1, 1}, {2, 2, 1}};

INSTANTIATE_TEST_SUITE_P(
    Sets, TransferCount,
    ::testing::Values(
        // About 10^69 tilings.
        TransferCase{"MonomerDimer8x30", 30, 8, {{"M", 1, 1, 240}, {"D", 1, 2, 120}}, kMonomerDimer},
        TransferCase{"MonomerDimer30x9", 9, 30, {{"M", 1, 1, 270}, {"D", 2, 1, 135}}, kMonomerDimer},
        TransferCase{"Squares12x30", 12, 30, {{"S", 1, 1, 360}, {"Q", 2, 2, 90}}, kSquares},
        // Past 30 cells down, across and both.
        TransferCase{"MonomerDimer6x45", 45, 6, {{"M", 1, 1, 270}, {"D", 1, 2, 135}}, kMonomerDimer},
        TransferCase{"MonomerDimer41x5", 5, 41, {{"M", 1, 1, 205}, {"D", 2, 1, 103}}, kMonomerDimer},
        TransferCase{"Squares7x120", 120, 7, {{"S", 1, 1, 840}, {"Q", 2, 2, 210}}, kSquares},
        // Two rows of dominoes: each domino is one of two types.
        TransferCase{"TwoDominoRows7x10",
                     7,
                     10,
                     {{"M", 1, 1, 70}, {"A", 1, 2, 35}, {"B", 2, 1, 35}},
                     {{1, 1, 1}, {2, 1, 2}, {1, 2, 2}}},
        TransferCase{"AllFour10x20",
                     10,
                     20,
                     {{"M", 1, 1, 200}, {"D", 1, 2, 100}, {"Q", 2, 2, 50}},
                     {{1, 1, 1}, {2, 1, 1}, {1, 2, 1}, {2, 2, 1}}}),
    [](const ::testing::TestParamInfo<TransferCase>& param) { return param.param.name; });

// Long strips past the old 30 cells: 2 x n dominoes are Fibonacci numbers, 3 x n follow
// a(n) = 4 a(n - 2) - a(n - 4) (both by the product), and 2 x n of dominoes and 1 x 1
// tiles follow m(n) = 3 m(n - 1) + m(n - 2) - m(n - 3) (by the frontier); each strip
// counted lying and standing.
TEST(CountTilings, LongStripsFollowTheirRecurrences) {
  std::vector<BigCount> two(202), three(202), mixed(202);
  two[0] = two[1] = 1;
  for (size_t n = 2; n < two.size(); ++n) two[n] = two[n - 1] + two[n - 2];
  three[0] = 1;
  three[2] = 3;
  for (size_t n = 4; n < three.size(); n += 2) three[n] = 4 * three[n - 2] - three[n - 4];
  mixed[0] = 1;
  mixed[1] = 2;
  mixed[2] = 7;
  for (size_t n = 3; n < mixed.size(); ++n) mixed[n] = 3 * mixed[n - 1] + mixed[n - 2] - mixed[n - 3];
  struct Strip {
    int across;
    std::vector<TileDef> tiles;
    const std::vector<BigCount>& counts;
    CountMethod method;
  };
  for (const int n : {31, 64, 65, 100, 200}) {
    const Strip strips[] = {{2, {{"D", 1, 2, n}}, two, CountMethod::Product},
                            {3, {{"D", 1, 2, 3 * n / 2}}, three, CountMethod::Product},
                            {2, {{"D", 1, 2, n}, {"M", 1, 1, 2 * n}}, mixed, CountMethod::Frontier}};
    for (const Strip& strip : strips) {
      if (strip.across * n % 2 != 0 && strip.tiles.size() == 1) continue;
      for (const auto& [rows, cols] : {std::pair{strip.across, n}, std::pair{n, strip.across}}) {
        PlainTileTable table = MakeTable(rows, cols, strip.tiles);
        const TilingCount count = Count(table);
        ASSERT_TRUE(count.complete) << rows << " x " << cols;
        EXPECT_EQ(count.count, strip.counts[static_cast<size_t>(n)]) << rows << " x " << cols;
        EXPECT_EQ(count.method, strip.method) << rows << " x " << cols;
      }
    }
  }
}

TEST(CountTilings, SquaresOfSidesOneAndTwo) {
  // n x n by 1 x 1 and 2 x 2 squares (OEIS A063443), each value also made by the
  // row transfer; 12 x 30 passes 2^128.
  const char* known[] = {"1", "2", "5", "35", "314", "6427", "202841", "12727570", "1355115601", "269718819131"};
  for (int n = 1; n <= 10; ++n) {
    PlainTileTable table = MakeTable(n, n, {{"S", 1, 1, n * n}, {"Q", 2, 2, n * n}});
    const TilingCount count = Count(table);
    ASSERT_TRUE(count.complete);
    EXPECT_EQ(count.count, BigCount(known[n - 1])) << n;
    EXPECT_EQ(RowTransfer(n, n, kSquares), BigCount(known[n - 1])) << n;
  }
  PlainTileTable wide = MakeTable(12, 30, {{"S", 1, 1, 360}, {"Q", 2, 2, 90}});
  EXPECT_GT(Count(wide).count, kTwoTo128);
}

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
// Exclusions (unit 1) leave their cells out. `cut`, `areaW` and `areaH` are the grid
// and the area a pattern records (the smallest cut piece is judged on them).
uint64_t BruteForce(int cols, int rows, const std::vector<TileDef>& tiles, const LayingRules& rules,
                    const std::vector<TExclusion>& exclusions = {}, const TCutGrid& cut = {}, int32_t areaW = 0,
                    int32_t areaH = 0) {
  std::vector<int> grid(static_cast<size_t>(cols * rows), 0);
  for (const TExclusion& e : exclusions)
    for (int r = std::max(e.Top, 0); r < std::min(e.Top + e.Height, rows); ++r)
      for (int c = std::max(e.Left, 0); c < std::min(e.Left + e.Width, cols); ++c)
        grid[static_cast<size_t>(r * cols + c)] = 2;
  std::vector<int64_t> left;
  for (const TileDef& t : tiles) left.push_back(std::max<int64_t>(t.count, 0));
  TSavedfig pattern;
  pattern.Cut = cut;
  pattern.AreaW = areaW;
  pattern.AreaH = areaH;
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
  const std::vector<LayingRules> ruleSets = {{},
                                             {true, 0},
                                             {false, 1},
                                             {false, 2},
                                             {false, 3},
                                             {true, 2},
                                             {true, 3},
                                             {false, 100},
                                             {false, 0, true},
                                             {false, 0, false, true},
                                             {true, 0, true},
                                             {false, 2, false, true},
                                             {true, 3, false, true},
                                             {false, 0, true, true}};
  bool someRuleBites = false;
  const uint64_t plain = BruteForce(c.cols, c.rows, c.tiles, {});
  for (const LayingRules& rules : ruleSets) {
    PlainTileTable table = MakeTable(c.rows, c.cols, c.tiles);
    const uint64_t expected = BruteForce(c.cols, c.rows, c.tiles, rules);
    // By the frontier, and by the search that counts when the frontier has no room.
    for (const size_t budget : {kCountMemoryBudget, size_t{1}}) {
      const TilingCount n = Count(table, rules, std::nullopt, nullptr, budget);
      ASSERT_TRUE(n.complete);
      EXPECT_EQ(n.method == CountMethod::Search, budget == 1);
      EXPECT_EQ(n.count, expected) << "four corners " << rules.avoidFourCorners << ", joint " << rules.maxJointLength
                                   << ", apart " << rules.apartSizes << rules.apartTypes << ", by "
                                   << CountMethodName(n.method);
    }
    if (expected != plain) someRuleBites = true;
  }
  EXPECT_TRUE(someRuleBites);  // the case says something about the rules
}

INSTANTIATE_TEST_SUITE_P(
    Areas, RuleCount,
    ::testing::Values(RuleCase{"Dominoes4x4", 4, 4, {{"D", 1, 2, 8}}}, RuleCase{"Dominoes5x4", 5, 4, {{"D", 1, 2, 10}}},
                      RuleCase{"Mixed4x5", 4, 5, {{"M", 1, 1, 6}, {"D", 1, 2, 6}, {"Q", 2, 2, 2}}},
                      RuleCase{"Bricks5x6", 5, 6, {{"B", 1, 3, 10}, {"D", 1, 2, 4}, {"M", 1, 1, 2}}},
                      RuleCase{"TwoRows3x4", 3, 4, {{"A", 1, 2, 3}, {"B", 2, 1, 3}}},
                      // Two types of each size, one of them short: types apart is not sizes apart.
                      RuleCase{
                          "TwoTypesEach3x4", 3, 4, {{"A", 1, 2, 2}, {"B", 2, 1, 6}, {"M", 1, 1, 3}, {"N", 1, 1, 12}}},
                      RuleCase{"TwoByThree6x12", 6, 12, {{"T", 2, 3, 12}}}),
    [](const ::testing::TestParamInfo<RuleCase>& param) { return param.param.name; });

// Counts that bind: the tiles left are part of the state. Each case against the plain
// enumeration, and each case's stock does cut the count.
struct StockCase {
  const char* name;
  int rows;
  int cols;
  std::vector<TileDef> tiles;
};

class StockCount : public ::testing::TestWithParam<StockCase> {};

TEST_P(StockCount, AgreesWithThePlainEnumeration) {
  const StockCase& c = GetParam();
  PlainTileTable table = MakeTable(c.rows, c.cols, c.tiles);
  const TilingCount n = Count(table);
  ASSERT_TRUE(n.complete);
  const uint64_t expected = BruteForce(c.cols, c.rows, c.tiles, {});
  EXPECT_EQ(n.count, expected);
  // The case says something about the stock: with tiles to spare there are more.
  std::vector<TileDef> plenty = c.tiles;
  for (TileDef& t : plenty) t.count = c.rows * c.cols;
  PlainTileTable spare = MakeTable(c.rows, c.cols, plenty);
  EXPECT_LT(expected, Count(spare).count);
}

INSTANTIATE_TEST_SUITE_P(
    Sets, StockCount,
    ::testing::Values(
        StockCase{"FourKinds4x5", 4, 5, {{"M", 1, 1, 4}, {"D", 1, 2, 5}, {"Q", 2, 2, 2}, {"T", 1, 3, 1}}},
        StockCase{"FewSquares4x5", 4, 5, {{"M", 1, 1, 2}, {"D", 1, 2, 20}}},
        // One row binds, the other of the same size does not.
        StockCase{"SameSizeRows4x4", 4, 4, {{"A", 1, 2, 2}, {"B", 2, 1, 8}}},
        // Three types of one size, and how many tiles of it a tiling uses decides in how
        // many ways they can take their types.
        StockCase{"ThreeTypesOfOneSize3x4", 3, 4, {{"M", 1, 1, 3}, {"N", 1, 1, 2}, {"O", 1, 1, 1}, {"D", 1, 2, 6}}},
        // Exactly enough area: every tile is used.
        StockCase{"NoSlack4x5", 4, 5, {{"L", 1, 3, 2}, {"Q", 2, 2, 2}, {"M", 1, 1, 6}}},
        StockCase{"BigAndSmall4x6", 4, 6, {{"B", 2, 3, 1}, {"D", 1, 2, 3}, {"M", 1, 1, 24}}}),
    [](const ::testing::TestParamInfo<StockCase>& param) { return param.param.name; });

TEST(CountTilings, LeavesTheCountToTheSearchWhenTheFrontierOutgrowsItsMemory) {
  const std::vector<TileDef> tiles = {{"M", 1, 1, 4}, {"D", 1, 2, 8}, {"Q", 2, 2, 2}};
  for (const LayingRules& rules : {LayingRules{}, LayingRules{true, 3}}) {
    PlainTileTable table = MakeTable(4, 6, tiles);
    const TilingCount byFrontier = Count(table, rules);
    const TilingCount bySearch = Count(table, rules, std::nullopt, nullptr, /*memoryBudget=*/1);
    ASSERT_TRUE(byFrontier.complete);
    ASSERT_TRUE(bySearch.complete);
    EXPECT_EQ(byFrontier.method, CountMethod::Frontier);
    EXPECT_EQ(bySearch.method, CountMethod::Search);
    EXPECT_EQ(byFrontier.count, bySearch.count);
    EXPECT_EQ(byFrontier.count, BruteForce(6, 4, tiles, rules));
  }
  // The search gets what is left of the time limit. Every reading of the clock is a
  // second later: the start, the frontier's end (1 s gone, 2 s left), the search's
  // start, then a reading every 1024 states; the third of those finds 3 s gone (with
  // the whole limit of 3 s left it would take a fourth).
  PlainTileTable big = MakeTable(12, 12, {{"M", 1, 1, 144}, {"D", 1, 2, 72}});
  SteppingHost host;
  host.tick = 0;
  host.step = 1.0;
  const TilingCount cut = Count(big, {}, 3.0, &host, 1);
  EXPECT_EQ(cut.method, CountMethod::Search);
  EXPECT_FALSE(cut.complete);
  EXPECT_EQ(host.processed, 3);
}

TEST(CountTilings, FrontierAndSearchAgreeOnSmallRandomSets) {
  // Small areas and tile sets of every kind (limited and plenty stock, two rows of one
  // size, tiles that never fit, with and without laying rules), drawn from a fixed
  // seed: the frontier, the search and the plain enumeration count alike.
  std::mt19937_64 draw(20240615);
  const auto below = [&](uint64_t n) { return static_cast<int64_t>(draw() % n); };
  for (int i = 0; i < 150; ++i) {
    const int rows = static_cast<int>(1 + below(5));
    const int cols = static_cast<int>(1 + below(5));
    std::vector<TileDef> tiles;
    const int64_t types = 1 + below(4);
    for (int64_t k = 0; k < types; ++k)
      tiles.push_back({"T" + std::to_string(k), 1 + below(3), 1 + below(3), below(3) == 0 ? 100 : below(6)});
    // Sides with a common factor would make the grid unit larger than 1, which the
    // plain enumeration does not know.
    int64_t unit = 0;
    for (const TileDef& t : tiles) unit = std::gcd(unit, std::gcd(t.height, t.width));
    if (unit != 1) tiles.push_back({"U", 1, 1, 0});
    LayingRules rules;
    const int64_t which = below(4);
    rules.avoidFourCorners = which == 1 || which == 3;
    if (which >= 2) rules.maxJointLength = 1 + below(4);
    PlainTileTable table = MakeTable(rows, cols, tiles);
    const TilingCount byFrontier = Count(table, rules);
    const TilingCount bySearch = Count(table, rules, std::nullopt, nullptr, 1);
    ASSERT_TRUE(byFrontier.complete && bySearch.complete) << "case " << i;
    EXPECT_EQ(byFrontier.count, bySearch.count) << "case " << i;
    EXPECT_EQ(byFrontier.count, BruteForce(cols, rows, tiles, rules)) << "case " << i;
  }
}

TEST(CountTilings, TilesKeptApartAreCountedExactly) {
  // Small areas with parts left free, stock that binds and two types of a size, each
  // rule of keeping tiles apart alone and with the others, drawn from a fixed seed: the
  // frontier, the search and the plain enumeration count alike, and the rules bite.
  std::mt19937_64 draw(20270102);
  const auto below = [&](uint64_t n) { return static_cast<int64_t>(draw() % n); };
  int bites = 0;
  for (int i = 0; i < 120; ++i) {
    const int rows = static_cast<int>(1 + below(5));
    const int cols = static_cast<int>(1 + below(5));
    std::vector<TileDef> tiles;
    const int64_t types = 1 + below(4);
    for (int64_t k = 0; k < types; ++k)
      tiles.push_back({"T" + std::to_string(k), 1 + below(2), 1 + below(3), below(3) == 0 ? 100 : below(7)});
    if (below(2) == 0) tiles.push_back({"S", tiles[0].width, tiles[0].height, 1 + below(6)});  // a size twice
    int64_t unit = 0;
    for (const TileDef& t : tiles) unit = std::gcd(unit, std::gcd(t.height, t.width));
    if (unit != 1) tiles.push_back({"U", 1, 1, 0});
    std::vector<TExclusion> exclusions;
    if (below(2) == 0)
      exclusions.push_back({static_cast<int32_t>(below(static_cast<uint64_t>(cols))),
                            static_cast<int32_t>(below(static_cast<uint64_t>(rows))),
                            static_cast<int32_t>(1 + below(2)), static_cast<int32_t>(1 + below(2))});
    LayingRules rules;
    (below(2) == 0 ? rules.apartSizes : rules.apartTypes) = true;
    if (below(4) == 0) rules.avoidFourCorners = true;
    if (below(4) == 0) rules.maxJointLength = 1 + below(3);
    PlainTileTable table = MakeTable(rows, cols, tiles);
    const TilingCount byFrontier = Count(table, rules, std::nullopt, nullptr, kCountMemoryBudget, exclusions);
    const TilingCount bySearch = Count(table, rules, std::nullopt, nullptr, 1, exclusions);
    ASSERT_TRUE(byFrontier.complete && bySearch.complete) << "case " << i;
    EXPECT_EQ(byFrontier.method, CountMethod::Frontier) << "case " << i;
    EXPECT_EQ(byFrontier.count, bySearch.count) << "case " << i;
    const uint64_t expected = BruteForce(cols, rows, tiles, rules, exclusions);
    EXPECT_EQ(byFrontier.count, expected) << "case " << i;
    if (expected != BruteForce(cols, rows, tiles, {}, exclusions)) ++bites;
  }
  EXPECT_GT(bites, 30);
}

TEST(CountTilings, TheSmallestCutPieceIsCountedExactly) {
  // Small areas off a grid of 10, cut at the right and bottom or centred, with a
  // smallest piece from 1 to 25 and now and then a laying rule or stock that binds,
  // drawn from a fixed seed: the frontier, the search and the plain enumeration of the
  // cells (every tiling checked on the grid) count alike, and the limit bites.
  std::mt19937_64 draw(20270103);
  const auto below = [&](uint64_t n) { return static_cast<int64_t>(draw() % n); };
  int bites = 0;
  for (int i = 0; i < 120; ++i) {
    const int rows = static_cast<int>(1 + below(3));
    const int cols = static_cast<int>(1 + below(4));
    const auto areaW = static_cast<int32_t>(cols * 10 - below(10));
    const auto areaH = static_cast<int32_t>(rows * 10 - below(10));
    const TCutMode mode = below(2) == 0 ? TCutMode::End : TCutMode::Centre;
    std::vector<TileDef> cells;  // in grid cells
    const int64_t types = 1 + below(3);
    for (int64_t k = 0; k < types; ++k)
      cells.push_back({"T" + std::to_string(k), 1 + below(3), 1 + below(3), below(3) == 0 ? below(6) : 100});
    cells.push_back({"U", 1, 1, below(2) == 0 ? 0 : 100});  // a grid of 10 whatever the sides
    std::vector<TileDef> lengths = cells;
    for (TileDef& t : lengths) {
      t.height *= 10;
      t.width *= 10;
    }
    LayingRules rules;
    rules.minCut = 1 + below(25);
    if (below(4) == 0) rules.avoidFourCorners = true;
    if (below(4) == 0) rules.apartSizes = true;
    SCOPED_TRACE("case " + std::to_string(i) + ": " + std::to_string(areaW) + " x " + std::to_string(areaH) +
                 (mode == TCutMode::End ? " end" : " centre") + " limit " + std::to_string(rules.minCut));
    PlainTileTable table = MakeTable(areaH, areaW, lengths);
    const TilingCount byFrontier = Count(table, rules, std::nullopt, nullptr, kCountMemoryBudget, {}, mode);
    const TilingCount bySearch = Count(table, rules, std::nullopt, nullptr, 1, {}, mode);
    ASSERT_TRUE(byFrontier.complete && bySearch.complete);
    EXPECT_EQ(byFrontier.count, bySearch.count);
    const TCutGrid grid = CutGridOf(mode, areaW, areaH, 10);
    const uint64_t expected = BruteForce(cols, rows, cells, rules, {}, grid, areaW, areaH);
    EXPECT_EQ(byFrontier.count, expected);
    LayingRules noLimit = rules;
    noLimit.minCut = 0;
    if (expected != BruteForce(cols, rows, cells, noLimit, {}, grid, areaW, areaH)) ++bites;
  }
  EXPECT_GT(bites, 30);
}

// Counts that look at the clock many times, one for each method that looks: the
// frontier (dominoes and squares) and the determinant (dominoes round a pillar).
struct SlowCount {
  const char* name;
  int64_t side;
  std::vector<TileDef> tiles;
  std::vector<TExclusion> exclusions;
  CountMethod method;
};

const std::vector<SlowCount>& SlowCounts() {
  static const std::vector<SlowCount> counts = {
      {"frontier", 10, {{"D", 1, 2, 50}, {"S", 1, 1, 100}}, {}, CountMethod::Frontier},
      {"determinant", 30, {{"D", 1, 2, 450}}, {{14, 14, 2, 1}}, CountMethod::Determinant},
  };
  return counts;
}

TEST(CountTilings, StopsIncompleteAtTheLimit) {
  for (const SlowCount& c : SlowCounts()) {
    PlainTileTable table = MakeTable(c.side, c.side, c.tiles);
    const TilingCount all = Count(table, {}, std::nullopt, nullptr, kCountMemoryBudget, c.exclusions);
    ASSERT_TRUE(all.complete) << c.name;
    EXPECT_EQ(all.method, c.method) << c.name;
    SteppingHost host;
    host.tick = 1.0;
    const TilingCount n = Count(table, {}, 2, &host, kCountMemoryBudget, c.exclusions);
    EXPECT_FALSE(n.complete) << c.name;
    EXPECT_LT(n.count, all.count) << c.name;
    EXPECT_EQ(host.processed, 3) << c.name;
  }
}

TEST(CountTilings, StopsIncompleteOnTheStopRequest) {
  for (const SlowCount& c : SlowCounts()) {
    PlainTileTable table = MakeTable(c.side, c.side, c.tiles);
    SteppingHost host;
    host.stopAfter = 1;
    const TilingCount n = Count(table, {}, std::nullopt, &host, kCountMemoryBudget, c.exclusions);
    EXPECT_FALSE(n.complete) << c.name;
    EXPECT_EQ(host.processed, 1) << c.name;
  }
}

}  // namespace
}  // namespace tiling::test
