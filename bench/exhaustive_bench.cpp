// SPDX-License-Identifier: MIT
// The exhaustive search beside the random fill, and the tiling count.
//
//   exhaustive_bench [--seeds=N] [--cap=C] [--count-cap=S] [--only=search|proof|large|count] [--watch]
//
// For each instance of the engine suite (bench/suite.h, and a few more) it prints the median
// time to the first complete tiling of the random fill and of the exhaustive search
// over the same seeds, the exhaustive search's slowest seed and how its runs ended;
// then the time it takes to prove that an area has no tiling, the exhaustive search on
// rooms past 30 x 30 cells (covers and proofs), and the time to count the tilings of
// rectangles by 1 x 2 tiles, of mixed sets and of limited stock.
//
// --seeds:     seeds per instance and method (20)
// --cap:       run-time limit of each search in seconds; a run that reaches it prints
//              as "> cap" (5)
// --count-cap: run-time limit of each count in seconds (20)
// --only:      one of the four tables
// --watch:     the exhaustive searches are watched as the window watches them: the
//              search keeps its deepest fill, the host reads the figures at every
//              look at the events and copies the deepest fill out every 150 ms
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/exhaustive.h"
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
    // Tilings exist (by construction), with no tile to spare or hardly any.
    list.push_back({"30x30 2x3 x100 3x5 x20", 30, 30, {{"A", 2, 3, 100}, {"B", 3, 5, 20}}});
    list.push_back({"28x28 1x4 x98 2x2 x98", 28, 28, {{"L", 1, 4, 98}, {"Q", 2, 2, 98}}});
    list.push_back({"13x13 2x2 x36 1x1 x25", 13, 13, {{"Q", 2, 2, 36}, {"M", 1, 1, 25}}});
    return list;
  }();
  return suite;
}

// Areas with no tiling: the exhaustive search proves it; the random fill only gives up.
struct Proof {
  Instance instance;
  tiling::LayingRules rules;
};

const std::vector<Proof>& Impossible() {
  static const std::vector<Proof> list = {
      {{"3x1 1x2", 1, 3, {{"D", 1, 2, 10}}}, {}},
      {{"5x5 2x2 x6 + 1x1", 5, 5, {{"Q", 2, 2, 6}, {"M", 1, 1, 1}}}, {}},
      {{"10x10 1x4", 10, 10, {{"L", 1, 4, 25}}}, {}},
      {{"12x12 2x3 no four corners", 12, 12, {{"T", 2, 3, 24}}}, {true, 0}},
      {{"20x20 1x2 no 4 corners, joint 2", 20, 20, {{"D", 1, 2, 200}}}, {true, 2}},
      {{"14x14 1x4", 14, 14, {{"L", 1, 4, 49}}}, {}},
      {{"7x7 2x2 x12 + 1x1", 7, 7, {{"Q", 2, 2, 12}, {"M", 1, 1, 1}}}, {}},
  };
  return list;
}

// Rooms past 30 x 30 cells, 20-unit sides and 16 types, some with parts left free:
// tilings exist unless the name says "none".
struct Large {
  Instance instance;
  std::vector<tiling::TExclusion> exclusions;
};

const std::vector<Large>& LargeRooms() {
  static const std::vector<Large> list = [] {
    std::vector<Large> rooms;
    const auto add = [&rooms](Instance in, std::vector<tiling::TExclusion> exclusions) {
      rooms.push_back(Large{std::move(in), std::move(exclusions)});
    };
    add({"1000x1000 1x2 2x2", 1000, 1000, {{"D", 1, 2, 1000000}, {"Q", 2, 2, 1000000}}}, {});
    add({"90x90 2x3 3x5", 90, 90, {{"A", 2, 3, 100000}, {"B", 3, 5, 100000}}}, {});
    add({"150x150 2x3 3x5", 150, 150, {{"A", 2, 3, 100000}, {"B", 3, 5, 100000}}}, {});
    // 6 m x 3.9 m in cm, 15 cm cells: 40 x 26 cells of 2 x 4 and 3 x 3.
    add({"kitchen 600x390 30x60 45x45", 390, 600, {{"A", 30, 60, 1000}, {"B", 45, 45, 1000}}}, {});
    add({"120x150 1x2 2x2, 4 parts free", 120, 150, {{"D", 1, 2, 10000}, {"Q", 2, 2, 3000}}},
        {{10, 10, 4, 6}, {100, 50, 2, 2}, {0, 60, 150, 2}, {149, 0, 1, 2}});
    add({"200x200 2x3 3x5 (none)", 200, 200, {{"A", 2, 3, 100000}, {"B", 3, 5, 100000}}}, {});
    add({"14x98 1x4 (none)", 14, 98, {{"L", 1, 4, 1000}}}, {});
    add({"100x100 1x2 corners free (none)", 100, 100, {{"D", 1, 2, 5000}}}, {{0, 0, 1, 1}, {99, 99, 1, 1}});
    return rooms;
  }();
  return list;
}

// Counts: dominoes from 12 x 12 to 20 x 20, mixed sets, limited stock.
const std::vector<Instance>& Counts() {
  static const std::vector<Instance> list = {
      {"12x12 1x2", 12, 12, {{"D", 1, 2, 72}}},
      {"14x14 1x2", 14, 14, {{"D", 1, 2, 98}}},
      {"16x16 1x2", 16, 16, {{"D", 1, 2, 128}}},
      {"18x18 1x2", 18, 18, {{"D", 1, 2, 162}}},
      {"20x20 1x2", 20, 20, {{"D", 1, 2, 200}}},
      {"12x20 1x2", 12, 20, {{"D", 1, 2, 120}}},
      {"8x30 1x2", 8, 30, {{"D", 1, 2, 120}}},
      {"12x12 1x1 1x2", 12, 12, {{"M", 1, 1, 144}, {"D", 1, 2, 72}}},
      {"16x16 1x1 2x2", 16, 16, {{"S", 1, 1, 256}, {"Q", 2, 2, 64}}},
      {"12x12 1x2 2x2 1x3", 12, 12, {{"D", 1, 2, 450}, {"Q", 2, 2, 225}, {"T", 1, 3, 300}}},
      {"18x18 2x3", 18, 18, {{"T", 2, 3, 54}}},
      {"10x10 1x1 x20 1x2 x30 2x2 x5", 10, 10, {{"M", 1, 1, 20}, {"D", 1, 2, 30}, {"Q", 2, 2, 5}}},
      {"9x7 exact stock", 7, 9, {{"A", 2, 3, 5}, {"B", 1, 4, 4}, {"C", 3, 3, 1}, {"D", 1, 1, 8}}},
      {"sample.til (patio 360x300)", 0, 0, {}},
  };
  return list;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Median time to a covered area with the random fill; runs that give up count as
// infinitely long (and end the measure once they are more than half the seeds).
double RandomFillTime(const Instance& in, int seeds, int cap) {
  PlainTileTable table;
  LoadInstance(table, in);
  auto engine = tiling::MakeFastEngine(table);
  std::vector<double> times;
  int gaveUp = 0;
  BenchHost host;
  tiling::SearchRequest request;
  request.maxSeconds = cap;
  tiling::TDrawFrame view;
  for (int s = 1; s <= seeds; ++s) {
    request.seed = 1000 + static_cast<uint64_t>(s);
    const double start = Seconds();
    const auto o = tiling::Search(*engine, host, request, view).outcome;
    times.push_back(o == tiling::SearchOutcome::Covered ? Seconds() - start : 1e300);
    // Once more than half the seeds gave up, so does the median.
    if (o != tiling::SearchOutcome::Covered && ++gaveUp > seeds / 2) return 1e300;
  }
  return Median(times);
}

// The exhaustive searches are watched (--watch).
bool watched = false;

// BenchHost, watching the exhaustive search as the window does.
class WatchingHost final : public tiling::SearchHost {
 public:
  tiling::RandomSource& Rng() override { return rng_; }
  double Now() override { return tiling::SteadySeconds(); }
  void ClearStopRequest() override { stop_.store(false, std::memory_order_relaxed); }
  bool StopRequested() override { return stop_.load(std::memory_order_relaxed); }
  const std::atomic<bool>* StopFlag() override { return &stop_; }
  bool WatchExhaustive(const tiling::ExhaustiveWatch* watch) override {
    watch_ = watch;
    drawn_ = -1;
    return true;
  }
  void ProcessMessages() override {
    if (watch_ == nullptr) return;
    const tiling::ExhaustiveStats figures = watch_->Figures();
    const double now = tiling::SteadySeconds();
    if (figures.deepest == drawn_ || now - lastCopy_ < 0.15) return;
    lastCopy_ = now;
    drawn_ = figures.deepest;
    copied += watch_->DeepestFill().Placements.size();
  }
  size_t copied = 0;  // placements copied out, so that the copies are not left out

 private:
  tiling::DefaultRandom rng_;
  std::atomic<bool> stop_{false};
  const tiling::ExhaustiveWatch* watch_ = nullptr;
  int64_t drawn_ = -1;
  double lastCopy_ = 0;
};

struct ExhaustiveTime {
  double median;
  double slowest;
  int covered;
  int exhausted;
  int timedOut;
};

ExhaustiveTime ExhaustiveRun(const Instance& in, int seeds, int cap, const tiling::LayingRules& rules,
                             const std::vector<tiling::TExclusion>& exclusions = {}) {
  PlainTileTable table;
  LoadInstance(table, in);
  auto engine = tiling::MakeReferenceEngine(table);
  ExhaustiveTime r{0, 0, 0, 0, 0};
  std::vector<double> times;
  BenchHost plainHost;
  WatchingHost watchingHost;
  tiling::SearchHost& host = watched ? static_cast<tiling::SearchHost&>(watchingHost) : plainHost;
  tiling::SearchRequest request;
  request.method = tiling::SearchMethod::Exhaustive;
  request.rules = rules;
  request.exclusions = exclusions;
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
  r.slowest = *std::max_element(times.begin(), times.end());
  return r;
}

bool Wanted(int argc, char** argv, const char* table) {
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--only=", 7) == 0) return std::strcmp(argv[i] + 7, table) == 0;
  return true;
}

void Rule(const std::vector<int>& widths) {
  std::printf("|");
  for (int w : widths) std::printf("%s|", std::string(static_cast<size_t>(w) + 2, '-').c_str());
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  const int seeds = std::max(1, static_cast<int>(bench::Arg(argc, argv, "--seeds", 20)));
  const int cap = std::max(1, static_cast<int>(bench::Arg(argc, argv, "--cap", 5)));
  const int countCap = std::max(1, static_cast<int>(bench::Arg(argc, argv, "--count-cap", 20)));
  for (int i = 1; i < argc; ++i) watched = watched || std::strcmp(argv[i], "--watch") == 0;

  if (Wanted(argc, argv, "search")) {
    std::printf("Time to the first tiling, median of %d seeds, limit %d s\n\n", seeds, cap);
    std::printf("| %-28s | %12s | %12s | %12s | %-24s |\n", "instance", "random fill", "exhaustive", "slowest seed",
                "exhaustive ended");
    Rule({28, 12, 12, 12, 24});
    for (const Instance& in : Suite()) {
      const double rf = RandomFillTime(in, seeds, cap);
      const ExhaustiveTime ex = ExhaustiveRun(in, seeds, cap, {});
      char ended[64];
      std::snprintf(ended, sizeof ended, "%d covered, %d timed out", ex.covered, ex.timedOut);
      std::printf("| %-28s | %12s | %12s | %12s | %-24s |\n", in.name, FormatTime(rf, cap).c_str(),
                  FormatTime(ex.median, cap).c_str(), FormatTime(ex.slowest, cap).c_str(), ended);
      std::fflush(stdout);
    }
    std::printf("\n");
  }

  if (Wanted(argc, argv, "proof")) {
    std::printf("Proof that no tiling exists (exhaustive search, median of %d seeds)\n\n", seeds);
    std::printf("| %-34s | %12s | %12s | %-10s |\n", "instance", "time", "slowest seed", "ended");
    Rule({34, 12, 12, 10});
    for (const Proof& p : Impossible()) {
      const ExhaustiveTime ex = ExhaustiveRun(p.instance, seeds, cap, p.rules);
      std::printf("| %-34s | %12s | %12s | %-10s |\n", p.instance.name, FormatTime(ex.median, cap).c_str(),
                  FormatTime(ex.slowest, cap).c_str(), ex.exhausted == seeds ? "exhausted" : "not always");
      std::fflush(stdout);
    }
    std::printf("\n");
  }

  if (Wanted(argc, argv, "large")) {
    std::printf("Rooms past 30 x 30 cells (exhaustive search, median of %d seeds, limit %d s)\n\n", seeds, cap);
    std::printf("| %-34s | %12s | %12s | %-36s |\n", "instance", "time", "slowest seed", "ended");
    Rule({34, 12, 12, 36});
    for (const Large& l : LargeRooms()) {
      const ExhaustiveTime ex = ExhaustiveRun(l.instance, seeds, cap, {}, l.exclusions);
      char ended[64];
      std::snprintf(ended, sizeof ended, "%d covered, %d exhausted, %d timed out", ex.covered, ex.exhausted,
                    ex.timedOut);
      std::printf("| %-34s | %12s | %12s | %-36s |\n", l.instance.name, FormatTime(ex.median, cap).c_str(),
                  FormatTime(ex.slowest, cap).c_str(), ended);
      std::fflush(stdout);
    }
    std::printf("\n");
  }

  if (Wanted(argc, argv, "count")) {
    std::printf("Counting the tilings, limit %d s\n\n", countCap);
    std::printf("| %-30s | %50s | %12s |\n", "instance", "tilings", "time");
    Rule({30, 50, 12});
    for (const Instance& in : Counts()) {
      PlainTileTable table;
      LoadInstance(table, in);
      auto engine = tiling::MakeReferenceEngine(table);
      BenchHost host;
      tiling::SearchRequest request;
      request.method = tiling::SearchMethod::Count;
      request.maxSeconds = countCap;
      tiling::TDrawFrame view;
      const double start = Seconds();
      const tiling::TilingCount n = tiling::Search(*engine, host, request, view).count;
      const double t = Seconds() - start;
      std::string text = n.ToString();
      if (text.size() > 50) text = text.substr(0, 6) + "...(" + std::to_string(text.size()) + " digits)";
      if (!n.complete) text = "incomplete";
      std::printf("| %-30s | %50s | %12s |\n", in.name, text.c_str(),
                  FormatTime(n.complete ? t : 1e300, countCap).c_str());
      std::fflush(stdout);
    }
  }
  return 0;
}
