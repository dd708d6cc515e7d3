// The engine suite: the reference and the fast engine side by side on a fixed set
// of instances, in one run. For each instance it prints the placements per second
// of both engines and their ratio, and the median time to the first complete tiling
// over a fixed set of seeds.
//
//   engine_suite [--seconds=S] [--seeds=N] [--cap=C]
//
// --seconds: time spent measuring each engine's placement rate per instance, in
//            ten slices taken in turns with the other engine (2.0)
// --seeds:   seeds for the time to the first complete tiling (9)
// --cap:     longest run per seed, seconds; a median above it prints as "> cap" (5)
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/fill_engine.h"
#include "engine/search_command.h"
#include "engine/tiletable.h"
#include "suite.h"

namespace {

using tiling::FillEngine;
using tiling::PlainTileTable;
using tiling::SearchOutcome;

using bench::Arg;
using bench::BenchHost;
using bench::FormatTime;
using bench::Instance;
using bench::LoadInstance;
using bench::Seconds;
using bench::Suite;

using Factory = std::unique_ptr<FillEngine> (*)(tiling::TileTable&);

// Placements per second of one engine, measured in slices: the two engines take
// turns, so that a change in the machine's load falls on both alike.
class RateMeter {
 public:
  RateMeter(const Instance& in, Factory make) {
    LoadInstance(table_, in);
    engine_ = make(table_);
  }
  // Searches, seed after seed, for about `slice` seconds.
  void Run(double slice) {
    const double start = Seconds();
    double elapsed = 0;
    BenchHost host;
    tiling::SearchRequest request;
    tiling::TDrawFrame view;
    while (elapsed < slice) {
      request.seed = ++seed_;
      request.maxSeconds = static_cast<int32_t>(std::max(0.0, slice - elapsed));
      placements_ += tiling::Search(*engine_, host, request, view).fill.placements;
      elapsed = Seconds() - start;
    }
    seconds_ += elapsed;
  }
  double Rate() const { return static_cast<double>(placements_) / seconds_; }

 private:
  PlainTileTable table_;
  std::unique_ptr<FillEngine> engine_;
  uint64_t seed_ = 0;
  uint64_t placements_ = 0;
  double seconds_ = 0;
};

// Median seconds to the first complete tiling; runs that hit the cap count as
// infinitely long.
double MedianTimeToTiling(const Instance& in, Factory make, int seeds, int cap) {
  PlainTileTable table;
  LoadInstance(table, in);
  auto engine = make(table);
  std::vector<double> times;
  BenchHost host;
  tiling::SearchRequest request;
  request.maxSeconds = cap;
  tiling::TDrawFrame view;
  for (int s = 1; s <= seeds; ++s) {
    request.seed = 1000 + static_cast<uint64_t>(s);
    const double start = Seconds();
    const SearchOutcome o = tiling::Search(*engine, host, request, view).outcome;
    const double t = Seconds() - start;
    times.push_back(o == SearchOutcome::Covered ? t : 1e300);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = Arg(argc, argv, "--seconds", 2.0);
  const int seeds = std::max(1, static_cast<int>(Arg(argc, argv, "--seeds", 9)));
  const int cap = std::max(1, static_cast<int>(Arg(argc, argv, "--cap", 5)));

  std::printf(
      "| Instance | Reference placements/s | Fast placements/s | Ratio | Reference median to tiling | "
      "Fast median to tiling |\n");
  std::printf("|---|---:|---:|---:|---:|---:|\n");
  double worst = 1e300;
  for (const Instance& in : Suite()) {
    RateMeter refMeter(in, &tiling::MakeReferenceEngine);
    RateMeter fastMeter(in, &tiling::MakeFastEngine);
    constexpr int kSlices = 10;
    for (int i = 0; i < kSlices; ++i) {
      refMeter.Run(seconds / kSlices);
      fastMeter.Run(seconds / kSlices);
    }
    const double ref = refMeter.Rate();
    const double fast = fastMeter.Rate();
    const double refMedian = MedianTimeToTiling(in, &tiling::MakeReferenceEngine, seeds, cap);
    const double fastMedian = MedianTimeToTiling(in, &tiling::MakeFastEngine, seeds, cap);
    worst = std::min(worst, fast / ref);
    std::printf("| %s | %.3g | %.3g | %.1fx | %s | %s |\n", in.name, ref, fast, fast / ref,
                FormatTime(refMedian, cap).c_str(), FormatTime(fastMedian, cap).c_str());
    std::fflush(stdout);
  }
  std::printf("\nSmallest ratio: %.1fx (seeds %d, cap %d s, %.1f s per rate)\n", worst, seeds, cap, seconds);
  std::printf("The search through the main window: bench/window_bench (needs the Qt build).\n");
  return 0;
}
