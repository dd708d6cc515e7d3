// SPDX-License-Identifier: MIT
// The domino tilings of an area by Kasteleyn's method, for tile sets of one size of
// 1 x 2 (any number of types of it, each with tiles enough to cover the area alone)
// and no laying rule.
//
// Colour the cells like a chessboard: a domino tiling is a perfect matching of the
// black cells with the white ones along shared sides. Give every such pair a sign so
// that round every face of the planar graph of the free cells the signs multiply to
// -1 for a square of four cells (a face of 2l cells: (-1)^(l+1)); then the determinant
// of the black-by-white matrix of signs is plus or minus the number of matchings.
//
// A plain rectangle of m x n cells needs no matrix: Kasteleyn's product over
// j <= ceil(m/2), k <= ceil(n/2) of 4 cos^2(pi j/(m+1)) + 4 cos^2(pi k/(n+1)) is the
// count. It is worked out exactly modulo primes p = 1 modulo 2(m+1) and 2(n+1), where
// 2 cos(pi j/(m+1)) is z^j + z^-j for a root z of unity of that order.
//
// With cells left free the matrix has its rows and columns in row-major order of the
// cells, so it is banded (an entry lies within about half a row of the diagonal), and
// its determinant comes from Gaussian elimination inside the band modulo primes. The
// signs: +1 on every horizontal pair, (-1)^x on the vertical pairs of column x; this
// is right round every square and round every cycle with an even number of free cells
// inside. A cycle with an odd number of excluded cells inside needs one sign more, so
// every horizontal pair in column x is flipped once for each excluded cell below it in
// that column (as if a cut ran up from each excluded cell, crossed by a cycle once for
// each excluded cell it encloses).
#pragma once

#include <boost/multiprecision/cpp_int.hpp>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/frontier_count.h"

namespace tiling {

enum class DominoMethod {
  Product,      // Kasteleyn's product for a plain rectangle
  Determinant,  // the banded determinant
};

struct DominoResult {
  boost::multiprecision::cpp_int count;  // 0 unless end is Complete
  FrontierEnd end = FrontierEnd::Complete;
  DominoMethod method = DominoMethod::Product;
  int primes = 0;  // primes the count was made modulo
};

// The number of types that make a problem a domino count: each type that can lie in
// the area is 1 x 2 and has tiles enough to cover the area alone, and there is no
// laying rule. 0 when the problem is not one.
uint32_t DominoTypes(const FrontierProblem& problem);

// The tilings of the problem's area by dominoes of `types` types (each tiling's
// dominoes each of any type). The matrix may take about memoryBudget bytes (TooLarge
// past it); `interrupted` is called every 1024 rows of the elimination or so.
DominoResult CountDominoes(const FrontierProblem& problem, uint32_t types, size_t memoryBudget,
                           const std::function<bool()>& interrupted);

}  // namespace tiling
