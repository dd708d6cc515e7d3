// SPDX-License-Identifier: MIT
#include "engine/search_host.h"

#include <algorithm>
#include <chrono>

namespace tiling {

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void DeadEndPace::Restart(double now) {
  last_ = now;
  interval_ = 1;
  unread_ = 0;
}

void DeadEndPace::Read(double now, bool stretch) {
  constexpr double kPace = 25e-6;  // time between two readings
  constexpr int32_t kMost = 64;
  const double perDeadEnd = (now - last_) / interval_;
  last_ = now;
  int32_t next = 1;
  if (stretch) {
    // At most twice as many as last time, so that one quick interval counts little.
    const int32_t most = std::min(kMost, 2 * interval_);
    next = perDeadEnd * most <= kPace ? most : std::max(1, static_cast<int32_t>(kPace / perDeadEnd));
  }
  interval_ = next;
  unread_ = next - 1;
}

}  // namespace tiling
