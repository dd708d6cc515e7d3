// SPDX-License-Identifier: MIT
// The engine suite: the plain model of the random fill (plain_model.h, the
// yardstick), the reference engine and the fast engine (its best build and its
// baseline build) side by side on a fixed set of instances, in one run. Every
// contestant runs whole searches, each to its cover or to the run-time limit, and
// the contestants take turns in short slices, so that a change in the machine's load
// falls on all alike. For each instance it prints placements per second, their
// ratios against the plain model, and the time per covered pattern; with several
// runs each figure is "median (min-max)" over the runs.
//
//   engine_suite [--seconds=S] [--runs=R] [--cap=C]
//
// --seconds: time each contestant spends on each instance in one run, in turns of a
//            tenth of it (2)
// --runs:    runs of the whole suite (3)
// --cap:     run-time limit of each search in seconds; a search that reaches it gives
//            up at its next dead end (2)
//
// Then the time at which a search on an area that is never covered gives up, against
// its limit of 1 s: the dead ends come every few nanoseconds there. Then the mean
// time to the first cover on the rare instance on one thread and on several
// (--threads=T, 8; over --thread-seeds=N seeds, 40), and last what a search on 1, 2,
// 4, 8 and T threads costs besides its fills.
#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/fast_engine.h"
#include "engine/fill_engine.h"
#include "engine/search_command.h"
#include "engine/tiletable.h"
#include "plain_model.h"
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

// What one contestant did on one instance in one run.
struct Tally {
  uint64_t placements = 0;
  uint64_t covers = 0;
  double seconds = 0;
  double Rate() const { return static_cast<double>(placements) / seconds; }
  double PerCover() const { return covers == 0 ? 1e300 : seconds / static_cast<double>(covers); }
};

class Contestant {
 public:
  virtual ~Contestant() = default;
  // One whole search; adds to the tally.
  virtual void Search(int cap, Tally& tally) = 0;

  // Searches for about `slice` seconds; the last search runs to its end.
  void Run(double slice, int cap, Tally& tally) {
    const double start = Seconds();
    while (Seconds() - start < slice) Search(cap, tally);
    tally.seconds += Seconds() - start;
  }
};

// An engine, searching through the search command as every front end does.
class EngineContestant final : public Contestant {
 public:
  using Factory = std::unique_ptr<FillEngine> (*)(tiling::TileTable&);
  EngineContestant(const Instance& in, Factory make) {
    LoadInstance(table_, in);
    engine_ = make(table_);
  }
  void Search(int cap, Tally& tally) override {
    request_.seed = ++seed_;
    request_.maxSeconds = cap;
    const tiling::SearchResult result = tiling::Search(*engine_, host_, request_, view_);
    tally.placements += result.fill.placements;
    if (result.outcome == SearchOutcome::Covered) ++tally.covers;
  }

 private:
  PlainTileTable table_;
  std::unique_ptr<FillEngine> engine_;
  BenchHost host_;
  tiling::SearchRequest request_;
  tiling::TDrawFrame view_;
  uint64_t seed_ = 0;
};

// The plain model over the same tile rows and area, run as its own main runs it.
class PlainContestant final : public Contestant {
 public:
  explicit PlainContestant(const Instance& in) : model_(Model(in)) {}
  void Search(int cap, Tally& tally) override {
    const uint64_t before = model_.placements;
    if (model_.Search(cap)) ++tally.covers;
    tally.placements += model_.placements - before;
  }

 private:
  static plain::PlainFill Model(const Instance& in) {
    PlainTileTable table;
    LoadInstance(table, in);
    std::vector<plain::TileRow> rows;
    for (int r = 1; r < table.RowCount(); ++r) {
      const PlainTileTable::Row& row = table.Rows()[static_cast<size_t>(r)];
      rows.push_back(plain::TileRow{row[0], row[1], row[2], row[3], row[4]});
    }
    return plain::PlainFill(rows, static_cast<int>(table.AreaWidth()), static_cast<int>(table.AreaHeight()));
  }
  plain::PlainFill model_;
};

enum Who { kPlain, kReference, kFast, kFastBaseline, kContestants };

// "median (min-max)" of the figures of all runs, each formatted by `format`.
template <class F>
std::string Spread(std::vector<double> v, F format) {
  std::sort(v.begin(), v.end());
  if (v.size() == 1) return format(v[0]);
  return format(v[v.size() / 2]) + " (" + format(v.front()) + "-" + format(v.back()) + ")";
}

std::string Number(double x) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3g", x);
  return buf;
}

std::string Ratio(double x) {
  char buf[32];
  std::snprintf(buf, sizeof buf, x >= 100 ? "%.0fx" : "%.1fx", x);
  return buf;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = Arg(argc, argv, "--seconds", 2.0);
  const int runs = std::max(1, static_cast<int>(Arg(argc, argv, "--runs", 3)));
  const int cap = std::max(1, static_cast<int>(Arg(argc, argv, "--cap", 2)));
  const std::vector<Instance>& suite = Suite();

  // tallies[run][instance][contestant]
  std::vector<std::vector<std::array<Tally, kContestants>>> tallies(
      static_cast<size_t>(runs), std::vector<std::array<Tally, kContestants>>(suite.size()));
  for (int run = 0; run < runs; ++run) {
    for (size_t i = 0; i < suite.size(); ++i) {
      const Instance& in = suite[i];
      std::array<std::unique_ptr<Contestant>, kContestants> contestants = {
          std::make_unique<PlainContestant>(in),
          std::make_unique<EngineContestant>(in, &tiling::MakeReferenceEngine),
          std::make_unique<EngineContestant>(in, &tiling::MakeFastEngine),
          std::make_unique<EngineContestant>(in, &tiling::MakeFastEngineBaseline),
      };
      // Turns of a tenth of the time each, until every contestant has had its time: a
      // turn is at least one whole search.
      auto& tally = tallies[static_cast<size_t>(run)][i];
      for (bool more = true; more;) {
        more = false;
        for (int who = 0; who < kContestants; ++who) {
          Tally& t = tally[static_cast<size_t>(who)];
          if (t.seconds >= seconds) continue;
          contestants[static_cast<size_t>(who)]->Run(seconds / 10, cap, t);
          more = more || t.seconds < seconds;
        }
      }
      std::fprintf(stderr, "run %d/%d: %s\n", run + 1, runs, in.name);
    }
  }

  PlainTileTable probe;
  tiling::FastEngine probeEngine(probe);
  std::printf("Fast engine build: %s. %d run(s), %.1f s per contestant and instance in each, limit %d s.\n\n",
              probeEngine.RunsV3() ? "x86-64-v3" : "baseline", runs, seconds, cap);
  std::printf(
      "| Instance | Plain placements/s | Reference placements/s | Fast placements/s | Fast baseline placements/s | "
      "Fast / plain | Fast baseline / plain | Reference / plain |\n");
  std::printf("|---|---:|---:|---:|---:|---:|---:|---:|\n");
  for (size_t i = 0; i < suite.size(); ++i) {
    auto each = [&](auto figure) {
      std::vector<double> v;
      for (int run = 0; run < runs; ++run) v.push_back(figure(tallies[static_cast<size_t>(run)][i]));
      return v;
    };
    auto rate = [&](Who who) { return each([&](const auto& t) { return t[who].Rate(); }); };
    auto ratio = [&](Who who) { return each([&](const auto& t) { return t[who].Rate() / t[kPlain].Rate(); }); };
    std::printf("| %s | %s | %s | %s | %s | %s | %s | %s |\n", suite[i].name, Spread(rate(kPlain), Number).c_str(),
                Spread(rate(kReference), Number).c_str(), Spread(rate(kFast), Number).c_str(),
                Spread(rate(kFastBaseline), Number).c_str(), Spread(ratio(kFast), Ratio).c_str(),
                Spread(ratio(kFastBaseline), Ratio).c_str(), Spread(ratio(kReference), Ratio).c_str());
  }

  std::printf("\nTime per covered pattern (all searches of the run over the patterns they covered):\n\n");
  std::printf("| Instance | Plain | Reference | Fast | Plain / fast |\n|---|---:|---:|---:|---:|\n");
  auto time = [&](double t) { return FormatTime(t, cap); };
  for (size_t i = 0; i < suite.size(); ++i) {
    std::vector<double> v[kContestants];
    std::vector<double> speedup;
    bool allCovered = true;
    for (int run = 0; run < runs; ++run) {
      const auto& t = tallies[static_cast<size_t>(run)][i];
      for (int who = 0; who < kContestants; ++who) v[who].push_back(t[static_cast<size_t>(who)].PerCover());
      allCovered = allCovered && t[kPlain].covers > 0 && t[kFast].covers > 0;
      speedup.push_back(t[kPlain].PerCover() / t[kFast].PerCover());
    }
    std::printf("| %s | %s | %s | %s | %s |\n", suite[i].name, Spread(v[kPlain], time).c_str(),
                Spread(v[kReference], time).c_str(), Spread(v[kFast], time).c_str(),
                allCovered ? Spread(speedup, Ratio).c_str() : "-");
  }

  // Giving up on time: 3 x 1 cells and 1 x 2 tiles are never covered.
  PlainTileTable table;
  table.AddTile("D", 1, 2, 10);
  table.SetAreaHeightText("1");
  table.SetAreaWidthText("3");
  auto engine = tiling::MakeFastEngine(table);
  BenchHost host;
  tiling::SearchRequest request;
  request.maxSeconds = 1;
  tiling::TDrawFrame view;
  double late = 0;
  uint64_t fills = 0;
  constexpr int kGiveUps = 3;
  for (int k = 0; k < kGiveUps; ++k) {
    request.seed = static_cast<uint64_t>(k) + 1;
    const double start = Seconds();
    fills += tiling::Search(*engine, host, request, view).fill.fills;
    late = std::max(late, Seconds() - start - 1.0);
  }
  std::printf(
      "\nGiving up, limit 1 s, an area never covered (%.3g dead ends per second): the fast engine returned at most "
      "%s after the limit (%d searches).\n",
      static_cast<double>(fills) / kGiveUps, FormatTime(late, cap).c_str(), kGiveUps);

  // Every core: the mean time to the first cover on the rare instance, on one thread
  // and on several, over the same seeds (the threads' streams come from the seed). The
  // threads are the suite's, started once, as a front end keeps them.
  const int threadSeeds = std::max(1, static_cast<int>(Arg(argc, argv, "--thread-seeds", 40)));
  const int threads = std::max(2, static_cast<int>(Arg(argc, argv, "--threads", 8)));
  tiling::SearchThreads searchThreads;
  const Instance& rare = suite[3];
  double meanOne = 0;
  std::printf("\nThe random fill on threads, %s, %d seeds, limit 60 s:\n\n", rare.name, threadSeeds);
  std::printf("| Threads | Mean time to a cover | Covered | Speed-up |\n|---:|---:|---:|---:|\n");
  for (int jobs : {1, threads}) {
    PlainTileTable rareTable;
    LoadInstance(rareTable, rare);
    auto rareEngine = tiling::MakeFastEngine(rareTable);
    tiling::SearchRequest jobsRequest;
    jobsRequest.maxSeconds = 60;
    jobsRequest.jobs = jobs;
    jobsRequest.threads = &searchThreads;
    int covered = 0;
    const double start = Seconds();
    for (int s = 1; s <= threadSeeds; ++s) {
      jobsRequest.seed = 5000 + static_cast<uint64_t>(s);
      if (tiling::Search(*rareEngine, host, jobsRequest, view).outcome == SearchOutcome::Covered) ++covered;
    }
    const double mean = (Seconds() - start) / threadSeeds;
    if (jobs == 1) meanOne = mean;
    std::printf("| %d | %s | %d of %d | %s |\n", jobs, FormatTime(mean, 60).c_str(), covered, threadSeeds,
                Ratio(meanOne / mean).c_str());
  }

  // What a search on threads costs besides its fills: searches of an area that every
  // fill covers, on the suite's threads and on threads started for each search.
  std::printf("\nA search's fixed cost (an area every fill covers; mean time per search):\n\n");
  std::printf("| Threads | Kept threads | Threads started per search |\n|---:|---:|---:|\n");
  PlainTileTable tiny;
  tiny.AddTile("A", 1, 1, 4);
  tiny.SetAreaHeightText("2");
  tiny.SetAreaWidthText("2");
  auto tinyEngine = tiling::MakeFastEngine(tiny);
  for (int jobs : {1, 2, 4, 8, threads}) {
    double perSearch[2] = {0, 0};
    for (int kept = 1; kept >= 0; --kept) {
      tiling::SearchRequest tinyRequest;
      tinyRequest.jobs = jobs;
      tinyRequest.threads = kept != 0 ? &searchThreads : nullptr;
      tinyRequest.seed = 1;
      int searches = 0;
      const double start = Seconds();
      while (searches < 20 || Seconds() - start < 0.5) {
        tiling::Search(*tinyEngine, host, tinyRequest, view);
        ++searches;
      }
      perSearch[kept] = (Seconds() - start) / searches;
    }
    std::printf("| %d | %s | %s |\n", jobs, FormatTime(perSearch[1], 1).c_str(), FormatTime(perSearch[0], 1).c_str());
  }
  std::printf("\nThe search through the main window: bench/window_bench (needs the Qt build).\n");
  return 0;
}
