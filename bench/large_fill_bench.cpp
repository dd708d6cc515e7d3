// SPDX-License-Identifier: MIT
// The random fill on large areas: each engine searches each instance through the
// search command once per seed, from a fresh engine, and the program prints the
// median and the slowest time to the cover (set-up, fill and pattern included) and
// the placements of the pattern. An instance not covered within the limit shows
// its time as "> C s".
//
//   large_fill_bench [--seeds=N] [--cap=C] [--reference=0|1]
//
// --seeds:     searches of each engine on each instance (11)
// --cap:       run-time limit of each search in seconds (2)
// --reference: also time the reference engine (1)
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/fill_engine.h"
#include "engine/search_command.h"
#include "engine/tiletable.h"
#include "suite.h"

namespace {

struct Engine {
  const char* name;
  std::unique_ptr<tiling::FillEngine> (*make)(tiling::TileTable&);
};

}  // namespace

int main(int argc, char** argv) {
  const int seeds = std::max(1, static_cast<int>(bench::Arg(argc, argv, "--seeds", 11)));
  const int cap = std::max(1, static_cast<int>(bench::Arg(argc, argv, "--cap", 2)));
  const bool reference = bench::Arg(argc, argv, "--reference", 1) != 0;
  // The sample's tile sizes (60 x 60, 30 x 60, 30 x 30 twice, 90 x 90: a grid unit
  // of 30) with stock for the whole area of each.
  auto sample = [](int cells) {
    const int n = cells * cells;
    return std::vector<bench::TileSpec>{
        {"L", 60, 60, n / 4}, {"R", 30, 60, n / 2}, {"S", 30, 30, n}, {"G", 30, 30, n}, {"W", 90, 90, n / 9}};
  };
  const std::vector<bench::Instance> instances = {
      {"200x200 cells, the sample's sizes", 6000, 6000, sample(200)},
      {"1000x1000 cells, the sample's sizes", 30000, 30000, sample(1000)},
      {"120x80 cells, 20x20 and 30x30 at unit 10, and 10x10",
       800,
       1200,
       {{"A", 20, 20, 2400}, {"B", 30, 30, 1067}, {"C", 10, 10, 9600}}},
  };
  std::vector<Engine> engines = {{"fast", &tiling::MakeFastEngine}};
  if (reference) engines.push_back({"reference", &tiling::MakeReferenceEngine});
  std::printf("%d seeds, limit %d s.\n\n", seeds, cap);
  std::printf("| Instance | Engine | Median time to cover | Slowest | Covered | Placements (median) |\n");
  std::printf("|---|---|---:|---:|---:|---:|\n");
  for (const bench::Instance& in : instances) {
    for (const Engine& engine : engines) {
      std::vector<double> times;
      std::vector<size_t> placements;
      int covered = 0;
      for (int seed = 1; seed <= seeds; ++seed) {
        tiling::PlainTileTable table;
        bench::LoadInstance(table, in);
        auto e = engine.make(table);
        bench::BenchHost host;
        tiling::SearchRequest request;
        request.seed = static_cast<uint64_t>(seed);
        request.maxSeconds = cap;
        tiling::TDrawFrame view;
        const double start = bench::Seconds();
        const tiling::SearchResult r = tiling::Search(*e, host, request, view);
        const double t = bench::Seconds() - start;
        const bool ok = r.outcome == tiling::SearchOutcome::Covered;
        covered += ok ? 1 : 0;
        times.push_back(ok ? t : 1e300);
        placements.push_back(e->Pattern().Placements.size());
      }
      std::sort(times.begin(), times.end());
      std::sort(placements.begin(), placements.end());
      std::printf("| %s | %s | %s | %s | %d/%d | %zu |\n", in.name, engine.name,
                  bench::FormatTime(times[times.size() / 2], cap).c_str(), bench::FormatTime(times.back(), cap).c_str(),
                  covered, seeds, placements[placements.size() / 2]);
      std::fflush(stdout);
    }
  }
  return 0;
}
