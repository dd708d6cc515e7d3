// SPDX-License-Identifier: MIT
// Arithmetic modulo primes just below 2^62, for counts that are made modulo several
// primes and joined into one exact integer at the end (the Chinese remainder theorem).
//
// Residues are kept in [0, p). With p < 2^62 the sum of up to four residues fits into
// 64 bits, so an addition needs one compare and no carry.
#pragma once

#include <boost/multiprecision/cpp_int.hpp>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tiling {

using BigCount = boost::multiprecision::cpp_int;

inline uint64_t AddMod(uint64_t a, uint64_t b, uint64_t p) {
  // a + b - p as a signed number, p added back when it is below 0: no branch, so that a
  // loop of additions vectorizes.
  const auto s = static_cast<int64_t>(a + b - p);
  return static_cast<uint64_t>(s + ((s >> 63) & static_cast<int64_t>(p)));
}

inline uint64_t SubMod(uint64_t a, uint64_t b, uint64_t p) { return a >= b ? a - b : a + p - b; }

inline uint64_t MulMod(uint64_t a, uint64_t b, uint64_t p) {
  return static_cast<uint64_t>(static_cast<unsigned __int128>(a) * b % p);
}

uint64_t PowMod(uint64_t a, uint64_t e, uint64_t p);
// The inverse of a modulo the prime p (a not a multiple of p).
uint64_t InverseMod(uint64_t a, uint64_t p);

// Multiplication by one fixed factor w modulo p, with w's share of 2^64 worked out
// once (Shoup's method): two multiplications and a compare a product.
struct FixedFactor {
  uint64_t w = 0;
  uint64_t share = 0;  // floor(w * 2^64 / p)
  uint64_t p = 1;
  FixedFactor() = default;
  FixedFactor(uint64_t factor, uint64_t prime)
      : w(factor % prime),
        share(static_cast<uint64_t>((static_cast<unsigned __int128>(factor % prime) << 64) / prime)),
        p(prime) {}
  uint64_t Times(uint64_t a) const {
    const uint64_t q = static_cast<uint64_t>((static_cast<unsigned __int128>(share) * a) >> 64);
    const uint64_t r = w * a - q * p;  // the true value lies in [0, 2p)
    return r >= p ? r - p : r;
  }
};

// Montgomery form modulo an odd p < 2^62, for long runs of general products.
class Montgomery {
 public:
  explicit Montgomery(uint64_t p);
  uint64_t To(uint64_t a) const { return Reduce(static_cast<unsigned __int128>(a % p_) * r2_); }
  uint64_t From(uint64_t a) const { return Reduce(a); }
  uint64_t Mul(uint64_t a, uint64_t b) const { return Reduce(static_cast<unsigned __int128>(a) * b); }
  uint64_t Add(uint64_t a, uint64_t b) const { return AddMod(a, b, p_); }
  uint64_t Prime() const { return p_; }

 private:
  uint64_t Reduce(unsigned __int128 t) const {
    const uint64_t m = static_cast<uint64_t>(t) * inv_;
    const uint64_t u = static_cast<uint64_t>((t + static_cast<unsigned __int128>(m) * p_) >> 64);
    return u >= p_ ? u - p_ : u;
  }
  uint64_t p_;
  uint64_t inv_ = 0;  // p * inv = 1 modulo 2^64
  uint64_t r2_ = 0;   // 2^128 modulo p
};

// Whether n is prime (exact for every 64-bit n).
bool IsPrime(uint64_t n);

// The primes below 2^62 from the largest down, as many as it takes for their product
// to pass 2^bits (at least one).
std::vector<uint64_t> PrimesForBits(double bits);

// Primes below 2^62 that leave 1 divided by `modulus`, from the largest down, as many
// as it takes for their product to pass 2^bits.
std::vector<uint64_t> PrimesOneModulo(uint64_t modulus, double bits);

// The integer x in [0, P) with x = residues[i] modulo primes[i], P the product of the
// primes (distinct). With `isSigned`, the one in (-P/2, P/2] instead.
BigCount JoinResidues(std::span<const uint64_t> residues, std::span<const uint64_t> primes, bool isSigned = false);

// BigCount modulo p.
uint64_t Reduce(const BigCount& n, uint64_t p);

}  // namespace tiling
