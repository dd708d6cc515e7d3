// SPDX-License-Identifier: MIT
// The random generators of the engine: the interface a search draws through, the
// generator every front end uses, and SplitMix64, which seeds it and mixes the hashes
// of the exhaustive search's states.
#pragma once

#include <cstdint>

namespace tiling {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // A whole number drawn uniformly from 0 to n - 1; n is at least 1.
  virtual uint64_t Random(uint64_t n) = 0;
  // Starts the sequence of draws again from `seed`.
  virtual void Seed(uint64_t seed) = 0;
};

// SplitMix64: the next output of the sequence whose state is `x`, which it moves on.
inline uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// A well-mixed 64-bit value of x: the first output of SplitMix64 from the state x.
inline uint64_t Mix64(uint64_t x) { return SplitMix64(x); }

// xoshiro256** with multiply-shift reduction, as a plain value: the fast engine
// keeps a copy of it in registers while it fills.
struct Xoshiro256 {
  uint64_t s[4]{};

  // The four words of state: the first four outputs of SplitMix64 from `seed`.
  void Seed(uint64_t seed) {
    uint64_t x = seed;
    for (auto& word : s) word = SplitMix64(x);
  }
  uint64_t Next() {
    const uint64_t result = Rotl(s[1] * 5, 7) * 9;
    const uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
  }
  // A whole number from 0 to n - 1; n is at least 1.
  uint64_t Below(uint64_t n) { return Scale(Next(), n); }
  // The number Below(n) makes of the output x.
  static uint64_t Scale(uint64_t x, uint64_t n) {
    return static_cast<uint64_t>((static_cast<unsigned __int128>(x) * n) >> 64);
  }

 private:
  static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
};

// The generator every front end uses: Xoshiro256 seeded by SplitMix64. Every
// generator of the program is one of these, seeded through its constructor or Seed.
class DefaultRandom final : public RandomSource {
 public:
  explicit DefaultRandom(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed) override { g_.Seed(seed); }
  uint64_t Next() { return g_.Next(); }
  uint64_t Random(uint64_t n) override { return g_.Below(n); }
  Xoshiro256& Generator() { return g_; }

 private:
  Xoshiro256 g_;
};

}  // namespace tiling
