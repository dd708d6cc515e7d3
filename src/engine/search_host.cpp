#include "engine/search_host.h"

#include <algorithm>
#include <chrono>

namespace tiling {

namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

void Xoshiro256::Seed(uint64_t seed) {
  uint64_t x = seed;
  for (auto& word : s) word = SplitMix(x);
}

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool DeadEndClock::WithinLimit(double start, int32_t maxRunSecs) {
  if (start != start_) {
    // A new search: read at once.
    start_ = start;
    unread_ = 0;
    interval_ = 1;
    last_ = start;
  }
  if (unread_ > 0) {
    --unread_;
    return true;
  }
  constexpr double kPace = 25e-6;  // time between two readings
  constexpr double kGuard = 2e-3;  // before the limit every dead end reads
  constexpr int32_t kMostUnread = 63;
  const double now = SteadySeconds();
  const double perDeadEnd = (now - last_) / interval_;
  last_ = now;
  const double elapsed = now - start;
  const auto limit = static_cast<double>(maxRunSecs);
  int32_t next = 1;
  if (limit - elapsed > kGuard) {
    // At most twice as many as last time, so that one quick interval counts little.
    const int32_t most = std::min(kMostUnread + 1, 2 * interval_);
    next = perDeadEnd * most <= kPace ? most : std::max(1, static_cast<int32_t>(kPace / perDeadEnd));
  }
  interval_ = next;
  unread_ = next - 1;
  return elapsed <= limit;
}

}  // namespace tiling
