// SPDX-License-Identifier: MIT
// The frontier count on plain inputs, past the window's limits: every way of keeping
// the states gives the same count, counts of long strips follow their recurrences,
// and the count ends as it should on its memory and its callback.
#include <gtest/gtest.h>

#include <boost/multiprecision/cpp_int.hpp>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/frontier_count.h"

namespace tiling::test {
namespace {

using BigCount = boost::multiprecision::cpp_int;

const std::function<bool()> kNever = [] { return false; };
constexpr size_t kBudget = size_t{1} << 30;

FrontierResult CountBy(const FrontierProblem& p, FrontierWalk walk, size_t budget = kBudget) {
  return CountByFrontier(p, budget, kNever, walk);
}

FrontierProblem Problem(int32_t rows, int32_t cols, std::vector<FrontierTile> tiles) {
  FrontierProblem p;
  p.rows = rows;
  p.cols = cols;
  p.tiles = std::move(tiles);
  return p;
}

// Domino tilings of 2 x n and 3 x n strips, for n up to 200, either way round, by every
// walk: 2 x n gives the Fibonacci numbers, 3 x n (n even) follows a(n) = 4 a(n-2) -
// a(n-4). The counts pass 2^128 long before n = 200.
TEST(FrontierCount, StripsOfDominoesFollowTheirRecurrences) {
  std::vector<BigCount> two(201);
  std::vector<BigCount> three(201);
  two[0] = two[1] = 1;
  for (size_t n = 2; n <= 200; ++n) two[n] = two[n - 1] + two[n - 2];
  three[0] = 1;
  three[2] = 3;
  for (size_t n = 4; n <= 200; n += 2) three[n] = 4 * three[n - 2] - three[n - 4];
  ASSERT_GT(two[200], BigCount(1) << 128);
  for (int32_t n : {1, 2, 3, 7, 30, 31, 64, 65, 100, 199, 200}) {
    for (FrontierWalk walk : {FrontierWalk::Auto, FrontierWalk::Hashed, FrontierWalk::Sorted, FrontierWalk::Dense}) {
      for (const bool across : {false, true}) {
        const FrontierProblem p2 = across ? Problem(2, n, {{1, 2, 1000}}) : Problem(n, 2, {{1, 2, 1000}});
        const FrontierProblem p3 = across ? Problem(3, n, {{1, 2, 1000}}) : Problem(n, 3, {{1, 2, 1000}});
        const FrontierResult r2 = CountBy(p2, walk);
        const FrontierResult r3 = CountBy(p3, walk);
        ASSERT_EQ(r2.end, FrontierEnd::Complete);
        ASSERT_EQ(r3.end, FrontierEnd::Complete);
        EXPECT_EQ(r2.count, two[static_cast<size_t>(n)]) << "2 x " << n << " walk " << static_cast<int>(walk);
        EXPECT_EQ(r3.count, three[static_cast<size_t>(n)]) << "3 x " << n << " walk " << static_cast<int>(walk);
      }
    }
  }
}

// Plain problems of every kind the walks handle apart: several types of one size,
// squares of several sizes, long tiles, cells left free, frontiers past one key word.
struct WalkCase {
  const char* name;
  FrontierProblem problem;
  bool dense = true;  // its array fits: no walk falls back
};

std::vector<WalkCase> WalkCases() {
  std::vector<WalkCase> cases = {
      {"MonomerDimer9x9", Problem(9, 9, {{1, 1, 100}, {1, 2, 100}})},
      {"ThreeDominoTypes6x7", Problem(6, 7, {{1, 2, 50}, {2, 1, 50}, {1, 2, 50}, {1, 1, 50}})},
      {"SquaresOneTwoThree10x10", Problem(10, 10, {{1, 1, 100}, {2, 2, 100}, {3, 3, 100}})},
      {"Bars1x4and1x2_8x8", Problem(8, 8, {{1, 4, 100}, {1, 2, 100}})},
      {"TwoByThree6x12", Problem(6, 12, {{2, 3, 100}})},
      {"ThreeSizes7x9", Problem(7, 9, {{1, 3, 100}, {2, 2, 100}, {1, 1, 100}})},
      {"BarsLong", Problem(66, 3, {{1, 3, 300}, {1, 1, 300}})},
      // 34 columns of 3 bits each: keys of two words, and no array could hold them.
      {"SquaresWide", Problem(34, 34, {{2, 2, 1000}, {4, 4, 1000}}), false},
  };
  // Cells left free: a pillar, a notch in the border, a lone cell in a corner.
  FrontierProblem holes = Problem(9, 10, {{1, 2, 100}, {1, 1, 100}, {2, 2, 100}});
  holes.excluded.assign(90, 0);
  for (int c : {3, 4, 13, 14, 9, 80, 81, 82}) holes.excluded[static_cast<size_t>(c)] = 1;
  cases.push_back({"Holes9x10", holes});
  FrontierProblem tall = Problem(14, 5, {{1, 3, 100}, {1, 2, 100}});
  tall.excluded.assign(70, 0);
  for (int c : {12, 17, 22, 45}) tall.excluded[static_cast<size_t>(c)] = 1;
  cases.push_back({"HolesTall", tall});
  return cases;
}

TEST(FrontierCount, EveryWalkCountsAlike) {
  for (const WalkCase& c : WalkCases()) {
    const FrontierResult hashed = CountBy(c.problem, FrontierWalk::Hashed);
    ASSERT_EQ(hashed.end, FrontierEnd::Complete) << c.name;
    EXPECT_EQ(hashed.walk, FrontierWalk::Hashed) << c.name;
    EXPECT_GT(hashed.count, 1) << c.name;
    for (FrontierWalk walk : {FrontierWalk::Sorted, FrontierWalk::Dense, FrontierWalk::Auto}) {
      const FrontierResult r = CountBy(c.problem, walk);
      ASSERT_EQ(r.end, FrontierEnd::Complete) << c.name;
      EXPECT_EQ(r.count, hashed.count) << c.name << " walk " << static_cast<int>(walk);
      if (walk != FrontierWalk::Auto) {
        EXPECT_EQ(r.walk, walk == FrontierWalk::Dense && !c.dense ? FrontierWalk::Sorted : walk) << c.name;
      }
    }
  }
}

// Small random plain problems with cells left free: all walks agree.
TEST(FrontierCount, EveryWalkCountsAlikeOnRandomAreas) {
  std::mt19937_64 draw(20250101);
  const auto below = [&](uint64_t n) { return static_cast<int32_t>(draw() % n); };
  for (int i = 0; i < 200; ++i) {
    FrontierProblem p = Problem(1 + below(7), 1 + below(7), {});
    const int types = 1 + below(3);
    for (int t = 0; t < types; ++t) p.tiles.push_back({1 + below(3), 1 + below(3), 100});
    if (below(2) == 0) {
      p.excluded.assign(static_cast<size_t>(p.rows * p.cols), 0);
      for (int k = below(5); k > 0; --k)
        p.excluded[static_cast<size_t>(below(static_cast<uint64_t>(p.rows * p.cols)))] = 1;
    }
    const FrontierResult hashed = CountBy(p, FrontierWalk::Hashed);
    for (FrontierWalk walk : {FrontierWalk::Sorted, FrontierWalk::Dense}) {
      const FrontierResult r = CountBy(p, walk);
      ASSERT_EQ(r.end, FrontierEnd::Complete) << "case " << i;
      EXPECT_EQ(r.count, hashed.count) << "case " << i << " walk " << static_cast<int>(walk);
    }
  }
}

// Tiles whose count binds and laying rules are kept by the hashed walk alone, whatever
// is asked for.
TEST(FrontierCount, BoundStockAndRulesAreHashed) {
  FrontierProblem stock = Problem(4, 5, {{1, 1, 2}, {1, 2, 20}});
  FrontierProblem rules = Problem(6, 6, {{1, 2, 18}});
  rules.avoidFourCorners = true;
  for (FrontierWalk walk : {FrontierWalk::Sorted, FrontierWalk::Dense}) {
    const FrontierResult s = CountBy(stock, walk);
    EXPECT_EQ(s.walk, FrontierWalk::Hashed);
    EXPECT_EQ(s.count, CountBy(stock, FrontierWalk::Hashed).count);
    const FrontierResult r = CountBy(rules, walk);
    EXPECT_EQ(r.walk, FrontierWalk::Hashed);
    EXPECT_EQ(r.count, 2);  // the 6 x 6 domino tilings without a four-corner joint
  }
}

// As many primes as the count needs: a count past 2^(62 k) takes more than k primes,
// and every residue is used (the count is exact, checked by the recurrence above and
// here by its size).
TEST(FrontierCount, TakesAsManyPrimesAsTheCountNeeds) {
  const FrontierResult small = CountBy(Problem(2, 10, {{1, 2, 100}}), FrontierWalk::Auto);
  EXPECT_EQ(small.count, 89);
  EXPECT_EQ(small.primes, 1);
  const FrontierResult big = CountBy(Problem(2, 400, {{1, 2, 1000}}), FrontierWalk::Auto);
  EXPECT_GT(big.count, BigCount(1) << 270);  // Fibonacci(401) is about 2^277
  EXPECT_GE(big.primes, 5);
}

TEST(FrontierCount, EndsWhenTheMemoryRunsOut) {
  const FrontierProblem p = Problem(8, 8, {{1, 1, 100}, {1, 2, 100}});
  for (FrontierWalk walk : {FrontierWalk::Hashed, FrontierWalk::Sorted, FrontierWalk::Dense}) {
    const FrontierResult r = CountBy(p, walk, 1024);
    EXPECT_EQ(r.end, FrontierEnd::TooLarge) << static_cast<int>(walk);
    EXPECT_EQ(r.count, 0);
  }
  // A dense array that would not fit leaves the states sorted (few of them here).
  const FrontierProblem sparse = Problem(12, 12, {{2, 2, 100}, {2, 4, 100}});
  const FrontierResult sorted = CountBy(sparse, FrontierWalk::Dense, size_t{1} << 20);
  EXPECT_EQ(sorted.end, FrontierEnd::Complete);
  EXPECT_EQ(sorted.walk, FrontierWalk::Sorted);
  EXPECT_GT(sorted.count, 1);
  EXPECT_EQ(sorted.count, CountBy(sparse, FrontierWalk::Hashed).count);
}

TEST(FrontierCount, EndsWhenTheCallbackSaysSo) {
  const FrontierProblem p = Problem(12, 12, {{1, 1, 200}, {1, 2, 200}});
  for (FrontierWalk walk : {FrontierWalk::Hashed, FrontierWalk::Sorted, FrontierWalk::Dense}) {
    int calls = 0;
    const FrontierResult r = CountByFrontier(
        p, kBudget, [&] { return ++calls == 5; }, walk);
    EXPECT_EQ(r.end, FrontierEnd::Interrupted) << static_cast<int>(walk);
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(calls, 5);
  }
}

TEST(FrontierCount, RefusesWhatIsNoProblem) {
  FrontierProblem negative = Problem(-1, 3, {{1, 1, 1}});
  FrontierProblem side = Problem(3, 3, {{0, 1, 1}});
  FrontierProblem mask = Problem(3, 3, {{1, 1, 9}});
  mask.excluded.assign(8, 0);
  for (const FrontierProblem& p : {negative, side, mask})
    EXPECT_THROW(CountByFrontier(p, kBudget, kNever), std::invalid_argument);
  // No cells: one tiling, the empty one; no tile that fits: none.
  EXPECT_EQ(CountBy(Problem(0, 5, {{1, 2, 1}}), FrontierWalk::Auto).count, 1);
  EXPECT_EQ(CountBy(Problem(2, 2, {{3, 1, 9}}), FrontierWalk::Auto).count, 0);
}

}  // namespace
}  // namespace tiling::test
