// SPDX-License-Identifier: MIT
// The benchmark suite shared by engine_suite and exhaustive_bench: the instances,
// how a table is loaded with one, a host over the steady clock, and time formatting.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "document/format.h"
#include "engine/search_host.h"
#include "engine/tiletable.h"

namespace bench {

struct TileSpec {
  const char* id;
  int height;
  int width;
  int count;
};

struct Instance {
  const char* name;
  int height;  // length units
  int width;
  std::vector<TileSpec> tiles;  // none: the shipped sample.til, read through the tile file reader
};

// The engine suite. The first instance is the shipped sample.til.
inline const std::vector<Instance>& Suite() {
  static const std::vector<Instance> suite = {
      {"sample.til (patio 360x300)", 0, 0, {}},
      {"30x30 1x2 2x2 1x3", 30, 30, {{"D", 1, 2, 450}, {"Q", 2, 2, 225}, {"T", 1, 3, 300}}},
      {"12x12 1x2", 12, 12, {{"D", 1, 2, 72}}},
      {"20x20 4x5 2x3 (rare)", 20, 20, {{"B", 4, 5, 20}, {"S", 2, 3, 67}}},
      {"30x30 2x3 3x5", 30, 30, {{"S", 2, 3, 150}, {"B", 3, 5, 60}}},
  };
  return suite;
}

inline double Seconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Lets no events through (its dead ends are quiet) and has a stop flag nobody sets,
// as tilefill's host; the searches seed its generator through their requests.
class BenchHost final : public tiling::SearchHost {
 public:
  tiling::RandomSource& Rng() override { return rng_; }
  double Now() override { return tiling::SteadySeconds(); }
  bool WithinLimit(double start, int32_t maxRunSecs) override { return clock_.WithinLimit(start, maxRunSecs); }
  void ClearStopRequest() override { stop_.store(false, std::memory_order_relaxed); }
  bool StopRequested() override { return stop_.load(std::memory_order_relaxed); }
  const std::atomic<bool>* StopFlag() override { return &stop_; }
  bool QuietDeadEnds() override { return true; }

 private:
  tiling::DefaultRandom rng_;
  tiling::DeadEndClock clock_;
  std::atomic<bool> stop_{false};
};

inline void LoadInstance(tiling::PlainTileTable& table, const Instance& in) {
  if (in.tiles.empty()) {
    tiling::ApplyTileFile(tiling::LoadTileFile(TILEAREA_SAMPLE_TIL), table);
    return;
  }
  for (const TileSpec& t : in.tiles) table.AddTile(t.id, t.height, t.width, t.count);
  table.SetAreaHeightText(std::to_string(in.height));
  table.SetAreaWidthText(std::to_string(in.width));
}

// A time for the tables; 1e300 and above stands for a run that hit the cap.
inline std::string FormatTime(double t, int cap) {
  char buf[32];
  if (t > 1e299)
    std::snprintf(buf, sizeof buf, "> %d s", cap);
  else if (t < 1e-3)
    std::snprintf(buf, sizeof buf, "%.1f us", t * 1e6);
  else if (t < 1)
    std::snprintf(buf, sizeof buf, "%.2f ms", t * 1e3);
  else
    std::snprintf(buf, sizeof buf, "%.2f s", t);
  return buf;
}

// The value of a --name=value argument, or `fallback` when it is not given.
inline double Arg(int argc, char** argv, const char* name, double fallback) {
  const size_t n = std::strlen(name);
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], name, n) == 0 && argv[i][n] == '=') return std::atof(argv[i] + n + 1);
  return fallback;
}

}  // namespace bench
