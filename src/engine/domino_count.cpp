// SPDX-License-Identifier: MIT
#include "engine/domino_count.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "engine/count_pace.h"
#include "engine/modular.h"

namespace tiling {

namespace {

// Thrown when the matrix would not fit.
struct OutOfBudget {};

using Pace = CountPace;

// The area mirrored so that its rows are the shorter side, and its free cells.
struct Board {
  int32_t cols = 0;
  int32_t rows = 0;
  std::vector<uint8_t> excluded;  // [r * cols + c]
  int64_t free = 0;
  // A position outside the board counts as not free, so callers may probe the neighbours of an
  // edge cell without a bounds check of their own.
  bool Free(int32_t r, int32_t c) const {
    return r >= 0 && r < rows && c >= 0 && c < cols && excluded[static_cast<size_t>(r * cols + c)] == 0;
  }
};

Board MakeBoard(const FrontierProblem& problem) {
  if (problem.cols < 0 || problem.rows < 0) throw std::invalid_argument("domino count: negative area");
  // The product is taken in size_t after the sign check, so neither side can turn into a huge
  // unsigned number.
  const size_t cells = static_cast<size_t>(problem.cols) * static_cast<size_t>(problem.rows);
  if (!problem.excluded.empty() && problem.excluded.size() != cells)
    throw std::invalid_argument("domino count: exclusion mask of the wrong size");
  Board b;
  // Transposing an area does not change its number of tilings, and a short row keeps the matrix
  // band narrow. An area of 8 columns and 3 rows becomes a board with cols = 3 and rows = 8.
  const bool mirrored = problem.cols > problem.rows;
  b.cols = mirrored ? problem.rows : problem.cols;
  b.rows = mirrored ? problem.cols : problem.rows;
  b.excluded.assign(cells, 0);
  if (!problem.excluded.empty())
    for (int32_t r = 0; r < b.rows; ++r)
      for (int32_t c = 0; c < b.cols; ++c) {
        // On a mirrored board, cell (r, c) is the problem's cell in row c and column r, while the
        // problem's mask is still laid out with problem.cols cells to a row.
        const size_t from = mirrored
                                ? static_cast<size_t>(c) * static_cast<size_t>(problem.cols) + static_cast<size_t>(r)
                                : static_cast<size_t>(r) * static_cast<size_t>(problem.cols) + static_cast<size_t>(c);
        b.excluded[static_cast<size_t>(r * b.cols + c)] = problem.excluded[from] != 0 ? 1 : 0;
      }
  b.free = static_cast<int64_t>(cells) - std::count(b.excluded.begin(), b.excluded.end(), uint8_t{1});
  return b;
}

// The distinct prime factors of n.
std::vector<uint64_t> PrimeFactors(uint64_t n) {
  std::vector<uint64_t> factors;
  // Each prime is divided out completely, so no composite q can divide what remains. For n = 12, 2
  // is stored and n drops to 3; the loop ends because 2 * 2 > 3, and the 3 left over is itself the
  // last prime factor.
  for (uint64_t q = 2; q * q <= n; ++q) {
    if (n % q != 0) continue;
    factors.push_back(q);
    while (n % q == 0) n /= q;
  }
  if (n > 1) factors.push_back(n);
  return factors;
}

// A root of unity of order exactly `order` modulo p (p = 1 modulo order).
uint64_t RootOfUnity(uint64_t order, uint64_t p) {
  const std::vector<uint64_t> factors = PrimeFactors(order);
  for (uint64_t a = 2;; ++a) {
    // By Fermat's little theorem z^order = 1, so the order of z divides `order`. It is smaller
    // only if z^(order / q) = 1 for some prime factor q; for order 12 the tests are z^6 and z^4. A
    // primitive root passes them, so the search ends for a prime p.
    const uint64_t z = PowMod(a, (p - 1) / order, p);
    if (std::all_of(factors.begin(), factors.end(), [&](uint64_t q) { return PowMod(z, order / q, p) != 1; })) return z;
  }
}

// Kasteleyn's product for the rows x cols rectangle, modulo each prime.
std::vector<uint64_t> ProductResidues(int64_t rows, int64_t cols, const std::vector<uint64_t>& primes, uint64_t order,
                                      Pace& pace) {
  std::vector<uint64_t> residues;
  // ceil(n / 2). For odd n the middle j has cosine 0 and still belongs in the product: with rows =
  // 3 and cols = 2 the squares are {2, 0} and {1}, giving (2 + 1) * (0 + 1) = 3 tilings.
  const auto half = [](int64_t n) { return static_cast<size_t>((n + 1) / 2); };
  for (uint64_t p : primes) {
    const Montgomery mg(p);
    // One root serves both sides, since `order` is a multiple of 2(n + 1) for each. For sides 3
    // and 2 the order is lcm(8, 6) = 24, and w is z^3 for the first and z^4 for the second.
    const uint64_t z = RootOfUnity(order, p);
    // The squares of 2 cos(pi j / (n + 1)) = w^j + w^-j for j = 1..ceil(n/2), with w
    // of order 2(n + 1).
    const auto squares = [&](int64_t n) {
      const uint64_t w = mg.To(PowMod(z, order / static_cast<uint64_t>(2 * (n + 1)), p));
      // w is in Montgomery form, so it is converted back before the ordinary inverse is taken and
      // the result is converted again.
      const uint64_t wInv = mg.To(InverseMod(mg.From(w), p));
      std::vector<uint64_t> out;
      uint64_t up = mg.To(1);
      uint64_t down = up;
      for (size_t j = 1; j <= half(n); ++j) {
        up = mg.Mul(up, w);
        down = mg.Mul(down, wInv);
        const uint64_t c = mg.Add(up, down);
        out.push_back(mg.Mul(c, c));
      }
      return out;
    };
    const std::vector<uint64_t> a = squares(rows);
    const std::vector<uint64_t> b = squares(cols);
    uint64_t product = mg.To(1);
    for (uint64_t x : a) {
      for (uint64_t y : b) product = mg.Mul(product, mg.Add(x, y));
      pace.Add(b.size());
    }
    residues.push_back(mg.From(product));
  }
  return residues;
}

// The black-by-white matrix of signs, as a band: row i holds the columns
// i - lower .. i + lower + upper (room for the rows that pivoting moves up).
class BandMatrix {
 public:
  BandMatrix(const Board& b, size_t memoryBudget) {
    // Cells in row-major order, black ones ((r + c) even) and white ones numbered apart.
    std::vector<int64_t> number(b.excluded.size(), -1);
    // Each colour has its own count from 0: black numbers become matrix rows, white ones columns.
    // The matrix is square only with as many whites as blacks, which CountDominoes checks before
    // building it.
    int64_t blacks = 0;
    int64_t whites = 0;
    for (int32_t r = 0; r < b.rows; ++r)
      for (int32_t c = 0; c < b.cols; ++c)
        if (b.Free(r, c)) number[static_cast<size_t>(r * b.cols + c)] = ((r + c) % 2 == 0) ? blacks++ : whites++;
    n_ = blacks;
    // Excluded cells below each cell in its column.
    std::vector<int32_t> excludedBelow(b.excluded.size(), 0);
    // Summed upward from the bottom row, which keeps 0. In a column of 5 cells with rows 2 and 4
    // excluded, the values from row 0 down are 2, 2, 1, 1, 0.
    for (int32_t c = 0; c < b.cols; ++c)
      for (int32_t r = b.rows - 2; r >= 0; --r)
        excludedBelow[static_cast<size_t>(r * b.cols + c)] =
            excludedBelow[static_cast<size_t>((r + 1) * b.cols + c)] + (b.Free(r + 1, c) ? 0 : 1);
    for (int32_t r = 0; r < b.rows; ++r)
      for (int32_t c = 0; c < b.cols; ++c) {
        if ((r + c) % 2 != 0 || !b.Free(r, c)) continue;
        const int64_t row = number[static_cast<size_t>(r * b.cols + c)];
        const auto add = [&](int32_t r2, int32_t c2) {
          if (!b.Free(r2, c2)) return;
          // A vertical pair: (-1)^column. A horizontal one: flipped once for each
          // excluded cell below its left cell.
          const bool negative =
              c2 == c ? c % 2 != 0 : excludedBelow[static_cast<size_t>(r * b.cols + std::min(c, c2))] % 2 != 0;
          entries_.push_back({row, number[static_cast<size_t>(r2 * b.cols + c2)], negative});
        };
        add(r, c - 1);
        add(r, c + 1);
        add(r - 1, c);
        add(r + 1, c);
      }
    for (const Entry& e : entries_) {
      lower_ = std::max(lower_, e.row - e.col);
      upper_ = std::max(upper_, e.col - e.row);
    }
    // A pivot row may come from up to lower_ rows further down and brings its entries along, so
    // lower_ more columns are needed on the right. With lower_ = 2 and upper_ = 3, row 12 reaches
    // column 15; moved to row 10 it still fits, as that row holds columns 8..15.
    width_ = 2 * lower_ + upper_ + 1;
    // Multiplied in 128 bits so that the size cannot wrap below the budget, and compared before
    // the band is allocated.
    const auto bytes = static_cast<unsigned __int128>(n_) * static_cast<uint64_t>(width_) * sizeof(uint64_t);
    if (bytes > memoryBudget) throw OutOfBudget{};
    band_.resize(static_cast<size_t>(n_ * width_));
  }

  // The determinant modulo p.
  uint64_t Determinant(uint64_t p, Pace& pace) {
    // Elimination overwrites the band, so it is refilled from entries_ for each prime; -1 is
    // stored as p - 1.
    std::fill(band_.begin(), band_.end(), 0);
    for (const Entry& e : entries_) At(e.row, e.col) = e.negative ? p - 1 : 1;
    uint64_t det = 1;
    bool negate = false;
    for (int64_t j = 0; j < n_; ++j) {
      // Rows below j + lower_ have nothing in column j. Arithmetic modulo p is exact, so the first
      // nonzero entry serves as pivot, whatever its size.
      const int64_t last = std::min(n_ - 1, j + lower_);
      int64_t pivot = j;
      while (pivot <= last && At(pivot, j) == 0) ++pivot;
      // With no pivot the matrix is singular modulo p and the residue is 0.
      if (pivot > last) return 0;
      const int64_t end = std::min(n_ - 1, j + lower_ + upper_);
      if (pivot != j) {
        // Columns left of j were already cleared in both rows, so the swap starts at j. Each swap
        // flips the determinant's sign.
        for (int64_t col = j; col <= end; ++col) std::swap(At(pivot, col), At(j, col));
        negate = !negate;
      }
      const uint64_t a = At(j, j);
      det = MulMod(det, a, p);
      const uint64_t inv = InverseMod(a, p);
      for (int64_t i = j + 1; i <= last; ++i) {
        const uint64_t x = At(i, j);
        if (x == 0) continue;
        const FixedFactor f(MulMod(x, inv, p), p);
        // Neighbouring columns of one row are adjacent in band_, so plain pointers can walk both
        // rows from column j.
        uint64_t* to = &At(i, j);
        const uint64_t* from = &At(j, j);
        for (int64_t col = 0; col <= end - j; ++col) to[col] = SubMod(to[col], f.Times(from[col]), p);
      }
      pace.Add(static_cast<uint64_t>(last - j + 1));
    }
    // A zero stays zero, because p - 0 would fall outside 0..p - 1.
    return negate && det != 0 ? p - det : det;
  }

  int64_t Size() const { return n_; }

 private:
  struct Entry {
    int64_t row;
    int64_t col;
    bool negative;
  };
  // The diagonal sits at offset lower_ of each row. col must lie within row - lower_ .. row +
  // lower_ + upper_, or the index lands in another row's storage.
  uint64_t& At(int64_t row, int64_t col) { return band_[static_cast<size_t>(row * width_ + col - row + lower_)]; }

  int64_t n_ = 0;
  int64_t lower_ = 0;
  int64_t upper_ = 0;
  int64_t width_ = 1;
  std::vector<Entry> entries_;
  std::vector<uint64_t> band_;
};

}  // namespace

uint32_t DominoTypes(const FrontierProblem& problem) {
  if (problem.avoidFourCorners || problem.maxJointCells >= 0 || problem.apartSizes || problem.apartTypes ||
      problem.pieces.Active())
    return 0;
  int64_t free = int64_t{problem.cols} * problem.rows;
  for (uint8_t e : problem.excluded) free -= e != 0 ? 1 : 0;
  uint32_t types = 0;
  for (const FrontierTile& t : problem.tiles) {
    if (t.count <= 0) continue;
    // A type that fits in neither orientation can never be laid, so it is passed over rather than
    // disqualifying the problem.
    const bool fits = (t.w <= problem.cols && t.h <= problem.rows) || (t.h <= problem.cols && t.w <= problem.rows);
    if (!fits) continue;
    const bool domino = (t.h == 1 && t.w == 2) || (t.h == 2 && t.w == 1);
    // A tiling uses free / 2 dominoes: with 14 free cells each type needs at least 7 tiles. Only
    // then can types be chosen freely per domino.
    if (!domino || t.count < free / 2) return 0;
    ++types;
  }
  return types;
}

DominoResult CountDominoes(const FrontierProblem& problem, uint32_t types, size_t memoryBudget,
                           const std::function<bool()>& interrupted) {
  const Board b = MakeBoard(problem);
  DominoResult result;
  const bool plain = std::none_of(b.excluded.begin(), b.excluded.end(), [](uint8_t e) { return e != 0; });
  result.method = plain ? DominoMethod::Product : DominoMethod::Determinant;
  int64_t blacks = 0;
  for (int32_t r = 0; r < b.rows; ++r)
    for (int32_t c = 0; c < b.cols; ++c)
      if ((r + c) % 2 == 0 && b.Free(r, c)) ++blacks;
  // An area with nothing to cover has one tiling, the empty one. This is tested before types == 0,
  // so it holds without any type too.
  if (b.free == 0) {
    result.count = 1;
    return result;
  }
  // Every domino covers one black and one white cell, so unequal colours leave no tiling; a 3 x 3
  // area has 5 black cells against 4 white.
  if (2 * blacks != b.free || types == 0) {
    result.count = 0;
    return result;
  }
  Pace pace(interrupted);
  // Each tiling is its sequence of choices of a domino's side at the first free cell:
  // at most 2^(free / 2). The determinant has a sign, so its primes pass twice that.
  const double bits = static_cast<double>(b.free / 2) + 1;
  try {
    BigCount matchings;
    if (plain) {
      // The product keeps the squared cosines of both sides and a residue per prime.
      const double bytes = (static_cast<double>(b.rows + b.cols) / 2 + 1 + bits / 61) * sizeof(uint64_t);
      if (bytes > static_cast<double>(memoryBudget)) throw OutOfBudget{};
      const auto order = static_cast<uint64_t>(std::lcm(2 * (int64_t{b.rows} + 1), 2 * (int64_t{b.cols} + 1)));
      const std::vector<uint64_t> primes = PrimesOneModulo(order, bits);
      result.primes = static_cast<int>(primes.size());
      matchings = JoinResidues(ProductResidues(b.rows, b.cols, primes, order, pace), primes);
    } else {
      BandMatrix matrix(b, memoryBudget);
      const std::vector<uint64_t> primes = PrimesForBits(bits + 1);
      result.primes = static_cast<int>(primes.size());
      std::vector<uint64_t> residues;
      // The matrix is built once and reused; residues must stay in the order of the primes for the
      // join.
      for (uint64_t p : primes) residues.push_back(matrix.Determinant(p, pace));
      matchings = abs(JoinResidues(residues, primes, /*isSigned=*/true));
    }
    // Each of the free / 2 dominoes takes its type independently: a 2 x 2 area with 2 types has 2
    // * 2^2 = 8 tilings.
    result.count = matchings * boost::multiprecision::pow(BigCount(types), static_cast<unsigned>(b.free / 2));
  } catch (const OutOfBudget&) {
    result = DominoResult{};
    result.end = FrontierEnd::TooLarge;
  } catch (const CountInterrupted&) {
    // Unlike the TooLarge case, an interrupted count still reports which method was running; the
    // count and the number of primes are cleared.
    const DominoMethod method = result.method;
    result = DominoResult{};
    result.method = method;
    result.end = FrontierEnd::Interrupted;
  }
  return result;
}

}  // namespace tiling
