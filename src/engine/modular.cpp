// SPDX-License-Identifier: MIT
#include "engine/modular.h"

#include <cmath>
#include <mutex>

namespace tiling {

// Square-and-multiply: result * a^e modulo p stays the same through the loop. For e = 5 (binary
// 101) the result takes in a, then a^4.
uint64_t PowMod(uint64_t a, uint64_t e, uint64_t p) {
  uint64_t result = 1 % p;
  a %= p;
  while (e != 0) {
    if ((e & 1u) != 0) result = MulMod(result, a, p);
    a = MulMod(a, a, p);
    e >>= 1;
  }
  return result;
}

// Fermat's little theorem: a^(p-2) * a = 1 modulo a prime p, so a composite p gives a wrong answer
// without any error.
uint64_t InverseMod(uint64_t a, uint64_t p) { return PowMod(a, p - 2, p); }

Montgomery::Montgomery(uint64_t p) : p_(p) {
  uint64_t inv = p;  // right in the lowest 3 bits; each step doubles them
  // Correct bits go 3, 6, 12, 24, 48, 96: four steps would fall short of 64.
  for (int i = 0; i < 5; ++i) inv *= 2 - p * inv;
  // Negated so that in the member Reduce the low 64 bits of t + m * p cancel and the shift divides
  // exactly.
  inv_ = 0 - inv;
  // 2^64 modulo p, though 2^64 itself does not fit; the second % p turns a sum of p into 0.
  const uint64_t r1 = (~uint64_t{0} % p + 1) % p;
  r2_ = static_cast<uint64_t>(static_cast<unsigned __int128>(r1) * r1 % p);
}

// Miller-Rabin; these twelve bases are known to decide every 64-bit n. For n = 41, d = 5 and s =
// 3: 2^5 = 32, whose square is 40 = n - 1, so base 2 passes.
bool IsPrime(uint64_t n) {
  if (n < 2) return false;
  static constexpr uint64_t kBases[] = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37};
  for (uint64_t b : kBases) {
    if (n % b == 0) return n == b;
  }
  uint64_t d = n - 1;
  int s = 0;
  while ((d & 1u) == 0) {
    d >>= 1;
    ++s;
  }
  for (uint64_t b : kBases) {
    uint64_t x = PowMod(b, d, n);
    if (x == 1 || x == n - 1) continue;
    bool composite = true;
    for (int r = 1; r < s; ++r) {
      x = MulMod(x, x, n);
      if (x == n - 1) {
        composite = false;
        break;
      }
    }
    if (composite) return false;
  }
  return true;
}

namespace {

constexpr uint64_t kPrimeCeiling = uint64_t{1} << 62;

// The primes found so far below 2^62, from the largest down; found once per process.
std::mutex primesMutex;
std::vector<uint64_t> primesFound;
uint64_t nextCandidate = kPrimeCeiling - 1;

}  // namespace

std::vector<uint64_t> PrimesForBits(double bits) {
  std::vector<uint64_t> primes;
  std::lock_guard<std::mutex> lock(primesMutex);
  double have = 0;
  for (size_t i = 0; primes.empty() || have <= bits; ++i) {
    // Runs under the lock, as the list and nextCandidate must move together; later calls reuse
    // what is found here.
    while (i >= primesFound.size()) {
      while (!IsPrime(nextCandidate)) nextCandidate -= 2;
      primesFound.push_back(nextCandidate);
      nextCandidate -= 2;
    }
    primes.push_back(primesFound[i]);
    have += std::log2(static_cast<double>(primesFound[i]));
  }
  return primes;
}

// May return fewer primes than bits asks for, even none, when k runs down to 0. The modulus must
// not be 0.
std::vector<uint64_t> PrimesOneModulo(uint64_t modulus, double bits) {
  std::vector<uint64_t> primes;
  double have = 0;
  // Candidates k * modulus + 1 below 2^62, k from the largest down.
  for (uint64_t k = (kPrimeCeiling - 2) / modulus; k > 0 && (primes.empty() || have <= bits); --k) {
    const uint64_t p = k * modulus + 1;
    if (!IsPrime(p)) continue;
    primes.push_back(p);
    have += std::log2(static_cast<double>(p));
  }
  return primes;
}

BigCount JoinResidues(std::span<const uint64_t> residues, std::span<const uint64_t> primes, bool isSigned) {
  const size_t k = primes.size();
  // Garner's mixed-radix digits: x = v0 + v1 p0 + v2 p0 p1 + ...
  std::vector<uint64_t> digits(k);
  for (size_t i = 0; i < k; ++i) {
    const uint64_t p = primes[i];
    uint64_t below = 0;  // the digits before i, as a number, modulo p
    uint64_t radix = 1;  // p0 ... p(i-1) modulo p
    // Horner's rule from the highest digit down; a digit is below its own prime, not necessarily
    // below p, hence the % p.
    for (size_t j = i; j-- > 0;) below = AddMod(MulMod(below, primes[j] % p, p), digits[j] % p, p);
    for (size_t j = 0; j < i; ++j) radix = MulMod(radix, primes[j] % p, p);
    // Residues 2, 3 for primes 5, 7: the second digit is (3 - 2) * 3 = 3, and x = 2 + 3 * 5 = 17.
    digits[i] = MulMod(SubMod(residues[i] % p, below, p), InverseMod(radix, p), p);
  }
  BigCount x = 0;
  for (size_t i = k; i-- > 0;) {
    x *= primes[i];
    x += digits[i];
  }
  if (isSigned) {
    BigCount product = 1;
    for (uint64_t p : primes) product *= p;
    // With product 35, 17 stays and 18 becomes -17.
    if (2 * x > product) x -= product;
  }
  return x;
}

uint64_t Reduce(const BigCount& n, uint64_t p) { return static_cast<uint64_t>(n % p); }

}  // namespace tiling
