// SPDX-License-Identifier: MIT
// Domino tilings by Kasteleyn's method against the frontier count: plain rectangles
// by the product, areas with parts left free by the determinant, and when each applies.
#include <gtest/gtest.h>

#include <boost/multiprecision/cpp_int.hpp>
#include <random>
#include <string>
#include <vector>

#include "engine/domino_count.h"
#include "engine/frontier_count.h"

namespace tiling::test {
namespace {

using BigCount = boost::multiprecision::cpp_int;

const std::function<bool()> kNever = [] { return false; };
constexpr size_t kBudget = size_t{1} << 30;

FrontierProblem Area(int32_t rows, int32_t cols) {
  FrontierProblem p;
  p.rows = rows;
  p.cols = cols;
  p.tiles = {{1, 2, rows * cols}};
  return p;
}

std::string Picture(const FrontierProblem& p) {
  std::string s;
  for (int32_t r = 0; r < p.rows; ++r) {
    for (int32_t c = 0; c < p.cols; ++c)
      s += !p.excluded.empty() && p.excluded[static_cast<size_t>(r * p.cols + c)] != 0 ? '#' : '.';
    s += '\n';
  }
  return s;
}

// Many small areas with parts left free, some of them holes inside the area with an
// odd number of cells, whose cycles need a sign of their own: the determinant counts
// what the frontier counts.
TEST(DominoCount, TheDeterminantAgreesWithTheFrontierOnAreasWithHoles) {
  std::mt19937_64 draw(424242);
  const auto below = [&](uint64_t n) { return static_cast<int32_t>(draw() % n); };
  int tileable = 0;
  for (int i = 0; i < 600; ++i) {
    FrontierProblem p = Area(2 + below(7), 2 + below(7));
    p.excluded.assign(static_cast<size_t>(p.rows * p.cols), 0);
    for (int k = 1 + below(5); k > 0; --k) {
      const int32_t r = below(static_cast<uint64_t>(p.rows));
      const int32_t c = below(static_cast<uint64_t>(p.cols));
      const int32_t h = 1 + below(2);
      const int32_t w = 1 + below(3);
      for (int32_t y = r; y < std::min(p.rows, r + h); ++y)
        for (int32_t x = c; x < std::min(p.cols, c + w); ++x) p.excluded[static_cast<size_t>(y * p.cols + x)] = 1;
    }
    const DominoResult byMatrix = CountDominoes(p, 1, kBudget, kNever);
    const FrontierResult byFrontier = CountByFrontier(p, kBudget, kNever, FrontierWalk::Hashed);
    ASSERT_EQ(byMatrix.end, FrontierEnd::Complete);
    EXPECT_EQ(byMatrix.count, byFrontier.count) << "case " << i << "\n" << Picture(p);
    if (byFrontier.count != 0) {
      ++tileable;
      EXPECT_EQ(byMatrix.method, DominoMethod::Determinant);
    }
  }
  EXPECT_GT(tileable, 150);  // the cases say something
}

// The product on plain rectangles against the determinant of the same area (drawn as
// one row more, left free) and against the frontier, either way round, odd sides too.
TEST(DominoCount, TheProductAgreesWithTheDeterminant) {
  for (int32_t rows = 1; rows <= 9; ++rows)
    for (int32_t cols : {1, 2, 5, 8, 13}) {
      const FrontierProblem plain = Area(rows, cols);
      FrontierProblem padded = Area(rows + 1, cols);
      padded.excluded.assign(static_cast<size_t>((rows + 1) * cols), 0);
      for (int32_t c = 0; c < cols; ++c) padded.excluded[static_cast<size_t>(rows * cols + c)] = 1;
      const DominoResult product = CountDominoes(plain, 1, kBudget, kNever);
      const DominoResult matrix = CountDominoes(padded, 1, kBudget, kNever);
      EXPECT_EQ(product.method, DominoMethod::Product);
      EXPECT_EQ(matrix.method, DominoMethod::Determinant);
      EXPECT_EQ(product.count, matrix.count) << rows << " x " << cols;
      EXPECT_EQ(product.count, CountByFrontier(plain, kBudget, kNever).count) << rows << " x " << cols;
    }
}

// Long strips and large squares, past every limit of the window: 2 x n by Fibonacci,
// 3 x n by a(n) = 4 a(n-2) - a(n-4), 100 x 100 and 300 x 300 by their size (the
// tilings per cell tend to exp(G/pi), G Catalan's constant).
TEST(DominoCount, LargeAreas) {
  BigCount a = 1;  // 2 x (n - 1)
  BigCount b = 1;  // 2 x n
  for (int n = 2; n <= 1000; ++n) {
    const BigCount c = a + b;
    a = b;
    b = c;
  }
  EXPECT_EQ(CountDominoes(Area(2, 1000), 1, kBudget, kNever).count, b);
  BigCount t0 = 1;
  BigCount t2 = 3;
  for (int n = 4; n <= 1000; n += 2) {
    const BigCount t4 = 4 * t2 - t0;
    t0 = t2;
    t2 = t4;
  }
  EXPECT_EQ(CountDominoes(Area(1000, 3), 1, kBudget, kNever).count, t2);
  for (int32_t n : {100, 300}) {
    const DominoResult r = CountDominoes(Area(n, n), 1, kBudget, kNever);
    ASSERT_EQ(r.end, FrontierEnd::Complete);
    const double bits = static_cast<double>(msb(r.count));
    EXPECT_NEAR(bits / (n * n), 0.2915609 / std::log(2.0), 0.01) << n;
  }
}

TEST(DominoCount, TypesOfOneSizeMultiplyEachDomino) {
  // 2 x 3: 3 tilings of 3 dominoes, each of 3 types.
  EXPECT_EQ(CountDominoes(Area(2, 3), 3, kBudget, kNever).count, 81);
  FrontierProblem p = Area(3, 3);
  p.excluded.assign(9, 0);
  p.excluded[4] = 1;  // the middle cell: 2 tilings of the ring, 4 dominoes each
  EXPECT_EQ(CountDominoes(p, 2, kBudget, kNever).count, 32);
}

TEST(DominoCount, WhenTheMethodApplies) {
  struct Case {
    const char* name;
    std::vector<FrontierTile> tiles;
    bool rule;
    uint32_t types;
  };
  const Case cases[] = {
      {"one type", {{1, 2, 8}}, false, 1},
      {"either way round", {{2, 1, 8}, {1, 2, 9}}, false, 2},
      {"too few of a type", {{1, 2, 8}, {1, 2, 7}}, false, 0},
      {"another size", {{1, 2, 8}, {1, 1, 16}}, false, 0},
      {"another size that never fits", {{1, 2, 8}, {5, 5, 1}}, false, 1},
      {"a type with no tiles", {{1, 2, 8}, {1, 1, 0}}, false, 1},
      {"a laying rule", {{1, 2, 8}}, true, 0},
      {"no domino", {{1, 1, 16}}, false, 0},
  };
  for (const Case& c : cases) {
    FrontierProblem p = Area(4, 4);
    p.tiles = c.tiles;
    p.avoidFourCorners = c.rule;
    EXPECT_EQ(DominoTypes(p), c.types) << c.name;
  }
}

TEST(DominoCount, EndsOnTheMemoryAndTheCallback) {
  FrontierProblem holes = Area(40, 40);
  holes.excluded.assign(1600, 0);
  holes.excluded[20 * 40 + 20] = holes.excluded[20 * 40 + 21] = 1;
  for (const FrontierProblem& p : {Area(40, 40), holes}) {
    EXPECT_EQ(CountDominoes(p, 1, 64, kNever).end, FrontierEnd::TooLarge);
    int calls = 0;
    const DominoResult r = CountDominoes(p, 1, kBudget, [&] { return ++calls == 2; });
    EXPECT_EQ(r.end, FrontierEnd::Interrupted);
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(calls, 2);
  }
}

}  // namespace
}  // namespace tiling::test
