// The exhaustive search beside the random fill, and the tiling count.
//
//   exhaustive_bench [--seeds=N] [--cap=C]
//
// For each instance of the engine suite (bench/suite.h, and a few more) it prints the median
// time to the first complete tiling of the random fill and of the exhaustive search
// over the same seeds, and how the exhaustive search ended; then the time it takes to
// prove that an area has no tiling, and the time to count the tilings of rectangles by
// 1 x 2 tiles.
//
// --seeds: seeds per instance and method (7)
// --cap:   run-time limit of each search in seconds; a median run that reaches it
//          prints as "> cap" (5)
#include <algorithm>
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

using tiling::PlainTileTable;
using tiling::SearchOutcome;

using bench::BenchHost;
using bench::FormatTime;
using bench::Instance;
using bench::LoadInstance;
using bench::Seconds;

// The engine suite, then the instances that show what the exhaustive search is for.
const std::vector<Instance>& Suite() {
  static const std::vector<Instance> suite = [] {
    std::vector<Instance> list = bench::Suite();
    list.push_back({"30x30 2x3 only", 30, 30, {{"T", 2, 3, 150}}});
    list.push_back({"9x7 exact stock", 7, 9, {{"A", 2, 3, 5}, {"B", 1, 4, 4}, {"C", 3, 3, 1}, {"D", 1, 1, 8}}});
    list.push_back(
        {"30x30 3x5 4x4 2x7 1x1", 30, 30, {{"P", 5, 3, 20}, {"Q", 4, 4, 20}, {"R", 2, 7, 30}, {"S", 1, 1, 50}}});
    return list;
  }();
  return suite;
}

// Areas with no tiling: the exhaustive search proves it; the random fill only gives up.
const std::vector<Instance>& Impossible() {
  static const std::vector<Instance> list = {
      {"3x1 1x2", 1, 3, {{"D", 1, 2, 10}}},
      {"5x5 2x2 x6 + 1x1", 5, 5, {{"Q", 2, 2, 6}, {"M", 1, 1, 1}}},
      {"10x10 1x4", 10, 10, {{"L", 1, 4, 25}}},
      {"12x12 2x3 no four corners", 12, 12, {{"T", 2, 3, 24}}},
      {"20x20 1x2 no 4 corners, joint 2", 20, 20, {{"D", 1, 2, 200}}},
  };
  return list;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Median time to a covered area with the random fill; runs that give up count as
// infinitely long.
double RandomFillTime(const Instance& in, int seeds, int cap) {
  PlainTileTable table;
  LoadInstance(table, in);
  auto engine = tiling::MakeFastEngine(table);
  std::vector<double> times;
  BenchHost host;
  tiling::SearchRequest request;
  request.maxSeconds = cap;
  tiling::TDrawFrame view;
  for (int s = 1; s <= seeds; ++s) {
    request.seed = 1000 + static_cast<uint64_t>(s);
    const double start = Seconds();
    const auto o = tiling::Search(*engine, host, request, view).outcome;
    times.push_back(o == tiling::SearchOutcome::Covered ? Seconds() - start : 1e300);
  }
  return Median(times);
}

struct ExhaustiveTime {
  double median;
  int covered;
  int exhausted;
  int timedOut;
};

ExhaustiveTime ExhaustiveRun(const Instance& in, int seeds, int cap, const tiling::LayingRules& rules) {
  PlainTileTable table;
  LoadInstance(table, in);
  auto engine = tiling::MakeReferenceEngine(table);
  ExhaustiveTime r{0, 0, 0, 0};
  std::vector<double> times;
  BenchHost host;
  tiling::SearchRequest request;
  request.method = tiling::SearchMethod::Exhaustive;
  request.rules = rules;
  request.maxSeconds = cap;
  tiling::TDrawFrame view;
  for (int s = 1; s <= seeds; ++s) {
    request.seed = 1000 + static_cast<uint64_t>(s);
    const double start = Seconds();
    const SearchOutcome o = tiling::Search(*engine, host, request, view).outcome;
    const double t = Seconds() - start;
    if (o == SearchOutcome::Covered) ++r.covered;
    if (o == SearchOutcome::Exhausted) ++r.exhausted;
    if (o == SearchOutcome::GaveUp) ++r.timedOut;
    times.push_back(o == SearchOutcome::GaveUp ? 1e300 : t);
  }
  r.median = Median(times);
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  const int seeds = std::max(1, static_cast<int>(bench::Arg(argc, argv, "--seeds", 7)));
  const int cap = std::max(1, static_cast<int>(bench::Arg(argc, argv, "--cap", 5)));

  std::printf("Time to the first tiling, median of %d seeds, limit %d s\n\n", seeds, cap);
  std::printf("| %-28s | %12s | %12s | %-22s |\n", "instance", "random fill", "exhaustive", "exhaustive ended");
  std::printf("|%s|%s|%s|%s|\n", std::string(30, '-').c_str(), std::string(14, '-').c_str(),
              std::string(14, '-').c_str(), std::string(24, '-').c_str());
  for (const Instance& in : Suite()) {
    const double rf = RandomFillTime(in, seeds, cap);
    const ExhaustiveTime ex = ExhaustiveRun(in, seeds, cap, {});
    char ended[64];
    std::snprintf(ended, sizeof ended, "%d covered, %d timed out", ex.covered, ex.timedOut);
    std::printf("| %-28s | %12s | %12s | %-22s |\n", in.name, FormatTime(rf, cap).c_str(),
                FormatTime(ex.median, cap).c_str(), ended);
    std::fflush(stdout);
  }

  std::printf("\nProof that no tiling exists (exhaustive search, median of %d seeds)\n\n", seeds);
  std::printf("| %-34s | %12s | %-10s |\n", "instance", "time", "ended");
  std::printf("|%s|%s|%s|\n", std::string(36, '-').c_str(), std::string(14, '-').c_str(), std::string(12, '-').c_str());
  for (const Instance& in : Impossible()) {
    tiling::LayingRules rules;
    if (std::strstr(in.name, "no four corners") != nullptr) rules.avoidFourCorners = true;
    if (std::strstr(in.name, "joint 2") != nullptr) rules = tiling::LayingRules{true, 2};
    const ExhaustiveTime ex = ExhaustiveRun(in, seeds, cap, rules);
    std::printf("| %-34s | %12s | %-10s |\n", in.name, FormatTime(ex.median, cap).c_str(),
                ex.exhausted == seeds ? "exhausted" : "not always");
    std::fflush(stdout);
  }

  std::printf("\nCounting the tilings of m x n by 1 x 2 tiles\n\n");
  std::printf("| %-7s | %30s | %12s |\n", "area", "tilings", "time");
  std::printf("|%s|%s|%s|\n", std::string(9, '-').c_str(), std::string(32, '-').c_str(), std::string(14, '-').c_str());
  const int sizes[][2] = {{4, 4}, {6, 6}, {8, 8}, {10, 10}, {12, 12}, {8, 30}};
  for (const auto& sz : sizes) {
    PlainTileTable table;
    table.AddTile("D", 1, 2, sz[0] * sz[1] / 2);
    table.SetAreaHeightText(std::to_string(sz[0]));
    table.SetAreaWidthText(std::to_string(sz[1]));
    auto engine = tiling::MakeReferenceEngine(table);
    BenchHost host;
    tiling::SearchRequest request;
    request.method = tiling::SearchMethod::Count;
    request.maxSeconds = 60;
    tiling::TDrawFrame view;
    const double start = Seconds();
    const tiling::TilingCount n = tiling::Search(*engine, host, request, view).count;
    const double t = Seconds() - start;
    char area[16];
    std::snprintf(area, sizeof area, "%dx%d", sz[0], sz[1]);
    std::string text = n.ToString();
    if (!n.complete) text = (n.overflow ? "overflow" : "incomplete");
    std::printf("| %-7s | %30s | %12s |\n", area, text.c_str(), FormatTime(t, 60).c_str());
    std::fflush(stdout);
  }
  return 0;
}
