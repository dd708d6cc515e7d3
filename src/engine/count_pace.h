// SPDX-License-Identifier: MIT
// How the counts look at their callback: once 1024 units of work more are done (states
// looked at, rows of a matrix eliminated), at most once for each batch the count
// reports, so that a count calls it at a steady pace however its batches fall.
#pragma once

#include <cstdint>
#include <functional>

namespace tiling {

// Thrown by CountPace::Add when the callback asked the count to end.
struct CountInterrupted {};

class CountPace {
 public:
  explicit CountPace(const std::function<bool()>& interrupted) : interrupted_(interrupted) {}
  void Add(uint64_t units) {
    done_ += units;
    if (done_ < next_) return;
    next_ = done_ + 1024;
    if (interrupted_()) throw CountInterrupted{};
  }

 private:
  const std::function<bool()>& interrupted_;
  uint64_t done_ = 0;
  uint64_t next_ = 1024;
};

}  // namespace tiling
