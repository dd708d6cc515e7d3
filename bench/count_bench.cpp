// SPDX-License-Identifier: MIT
// The tiling count on one core: each method on the areas it is for.
//
//   count_bench [--runs=N] [--cap=S] [--only=TEXT]
//
// Three tables:
// - "count": the count as tilefill --count and the window make it (CountTilings through
//   the search command: Kasteleyn's method for dominoes, the frontier otherwise);
// - "frontier": the frontier alone on dominoes (which the count leaves to Kasteleyn's
//   method) and on the mixed sets, each way of keeping its states where it applies;
// - "dominoes": Kasteleyn's product and determinant on areas past the window's limits.
// Each row prints the median time of --runs runs (1), the method or walk, the primes
// and the count's first digits. A run past --cap seconds (120) prints as "> cap".
// --only keeps the rows whose name contains TEXT.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/domino_count.h"
#include "engine/fill_engine.h"
#include "engine/frontier_count.h"
#include "engine/search_command.h"
#include "engine/tiletable.h"
#include "suite.h"

namespace {

using bench::BenchHost;
using bench::FormatTime;
using bench::Seconds;
using tiling::FrontierProblem;
using tiling::FrontierWalk;

struct Options {
  int runs = 1;
  double cap = 120;
  std::string only;
};

Options Parse(int argc, char** argv) {
  Options o;
  o.runs = std::max(1, static_cast<int>(bench::Arg(argc, argv, "--runs", 1)));
  o.cap = bench::Arg(argc, argv, "--cap", 120);
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--only=", 7) == 0) o.only = argv[i] + 7;
  return o;
}

std::string Digits(const boost::multiprecision::cpp_int& n) {
  const std::string s = n.str();
  return s.size() > 24 ? s.substr(0, 12) + "...(" + std::to_string(s.size()) + " digits)" : s;
}

struct Row {
  std::string name;
  std::function<std::string()> run;  // the count's description: "method | primes | digits"
};

void Table(const char* title, const std::vector<Row>& rows, const Options& o) {
  std::printf("%s\n\n| %-34s | %10s | %-44s |\n", title, "instance", "time", "method, primes, tilings");
  std::printf("|%s|%s|%s|\n", std::string(36, '-').c_str(), std::string(12, '-').c_str(), std::string(46, '-').c_str());
  for (const Row& r : rows) {
    if (!o.only.empty() && r.name.find(o.only) == std::string::npos) continue;
    std::vector<double> times;
    std::string what;
    for (int k = 0; k < o.runs; ++k) {
      const double start = Seconds();
      what = r.run();
      times.push_back(Seconds() - start);
    }
    std::sort(times.begin(), times.end());
    const double t = what == "incomplete" ? 1e300 : times[times.size() / 2];
    std::printf("| %-34s | %10s | %-44s |\n", r.name.c_str(), FormatTime(t, static_cast<int>(o.cap)).c_str(),
                what.c_str());
    std::fflush(stdout);
  }
  std::printf("\n");
}

FrontierProblem Area(int32_t rows, int32_t cols, std::vector<tiling::FrontierTile> tiles) {
  FrontierProblem p;
  p.rows = rows;
  p.cols = cols;
  p.tiles = std::move(tiles);
  return p;
}

// n x n cells with four rectangles of 4 x 6 cells left free, one in each quarter.
FrontierProblem FourPillars(int32_t n) {
  FrontierProblem p = Area(n, n, {{1, 2, n * n}});
  p.excluded.assign(static_cast<size_t>(n * n), 0);
  for (int k = 0; k < 4; ++k) {
    const int32_t r0 = n / 8 + (k / 2) * (n / 2);
    const int32_t c0 = n / 8 + (k % 2) * (n / 2);
    for (int32_t r = r0; r < r0 + 4; ++r)
      for (int32_t c = c0; c < c0 + 6; ++c) p.excluded[static_cast<size_t>(r * n + c)] = 1;
  }
  return p;
}

const char* WalkName(FrontierWalk w) {
  switch (w) {
    case FrontierWalk::Hashed:
      return "hashed";
    case FrontierWalk::Sorted:
      return "sorted";
    case FrontierWalk::Dense:
      return "dense";
    case FrontierWalk::Auto:
      break;
  }
  return "auto";
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = Parse(argc, argv);
  const auto within = [&] {
    const double start = Seconds();
    return [start, cap = o.cap] { return Seconds() - start > cap; };
  };

  // The count as tilefill --count makes it, on the instances of the table.
  // Tiles enough of each type to cover the area alone, but for the last instances'.
  const std::vector<bench::Instance> counts = {
      {"16x16 1x2", 16, 16, {{"D", 1, 2, 128}}},
      {"20x20 1x2", 20, 20, {{"D", 1, 2, 200}}},
      {"22x22 1x2", 22, 22, {{"D", 1, 2, 242}}},
      {"24x24 1x2", 24, 24, {{"D", 1, 2, 288}}},
      {"12x12 1x2 1x3", 12, 12, {{"D", 1, 2, 72}, {"T", 1, 3, 48}}},
      {"13x13 1x2 1x3", 13, 13, {{"D", 1, 2, 85}, {"T", 1, 3, 57}}},
      {"14x14 1x2 1x3", 14, 14, {{"D", 1, 2, 98}, {"T", 1, 3, 66}}},
      {"28x28 1x1 2x2", 28, 28, {{"M", 1, 1, 784}, {"Q", 2, 2, 196}}},
      {"30x30 2x3", 30, 30, {{"T", 2, 3, 150}}},
      {"12x12 1x2 2x2 1x3", 12, 12, {{"D", 1, 2, 72}, {"Q", 2, 2, 36}, {"T", 1, 3, 48}}},
      {"10x10 1x1 x20 1x2 x30 2x2 x5", 10, 10, {{"M", 1, 1, 20}, {"D", 1, 2, 30}, {"Q", 2, 2, 5}}},
      {"sample.til (patio 360x300)", 0, 0, {}},
  };
  std::vector<Row> rows;
  for (const bench::Instance& c : counts)
    rows.push_back({c.name, [&c, &o] {
                      tiling::PlainTileTable table;
                      bench::LoadInstance(table, c);
                      auto engine = tiling::MakeReferenceEngine(table);
                      BenchHost host;
                      tiling::SearchRequest request;
                      request.method = tiling::SearchMethod::Count;
                      request.maxSeconds = static_cast<int32_t>(o.cap);
                      tiling::TDrawFrame view;
                      const tiling::TilingCount n = tiling::Search(*engine, host, request, view).count;
                      if (!n.complete) return std::string("incomplete");
                      return std::string(tiling::CountMethodName(n.method)) + ", " + std::to_string(n.primes) + ", " +
                             Digits(n.count);
                    }});
  Table("The count (as tilefill --count makes it)", rows, o);

  // The frontier alone.
  struct FrontierCase {
    std::string name;
    FrontierProblem problem;
    FrontierWalk walk;
  };
  std::vector<FrontierCase> frontier;
  for (int32_t n : {16, 20, 22, 24}) {
    const std::string size = std::to_string(n) + "x" + std::to_string(n);
    frontier.push_back({size + " 1x2", Area(n, n, {{1, 2, n * n}}), FrontierWalk::Auto});
  }
  frontier.push_back({"20x20 1x2 dense", Area(20, 20, {{1, 2, 400}}), FrontierWalk::Dense});
  frontier.push_back({"16x16 1x2 hashed", Area(16, 16, {{1, 2, 256}}), FrontierWalk::Hashed});
  frontier.push_back({"12x12 1x2 1x3 sorted", Area(12, 12, {{1, 2, 144}, {1, 3, 144}}), FrontierWalk::Sorted});
  frontier.push_back({"12x12 1x2 1x3 hashed", Area(12, 12, {{1, 2, 144}, {1, 3, 144}}), FrontierWalk::Hashed});
  frontier.push_back({"24x24 1x1 2x2", Area(24, 24, {{1, 1, 576}, {2, 2, 576}}), FrontierWalk::Auto});
  frontier.push_back({"30x30 2x3 hashed", Area(30, 30, {{2, 3, 900}}), FrontierWalk::Hashed});
  frontier.push_back({"2x1000 1x2", Area(2, 1000, {{1, 2, 1000}}), FrontierWalk::Auto});
  frontier.push_back({"3x1000 1x2", Area(3, 1000, {{1, 2, 1500}}), FrontierWalk::Auto});
  rows.clear();
  for (const FrontierCase& c : frontier)
    rows.push_back({c.name, [&c, &within] {
                      const tiling::FrontierResult r =
                          tiling::CountByFrontier(c.problem, tiling::kCountMemoryBudget, within(), c.walk);
                      if (r.end != tiling::FrontierEnd::Complete) return std::string("incomplete");
                      return std::string(WalkName(r.walk)) + ", " + std::to_string(r.primes) + ", " + Digits(r.count);
                    }});
  Table("The frontier alone (walk forced where named)", rows, o);

  // Kasteleyn's method past the window's limits.
  const std::vector<std::pair<std::string, FrontierProblem>> dominoes = {
      {"100x100", Area(100, 100, {{1, 2, 5000}})}, {"1000x1000", Area(1000, 1000, {{1, 2, 500000}})},
      {"2x1000", Area(2, 1000, {{1, 2, 1000}})},   {"40x40 four pillars", FourPillars(40)},
      {"60x60 four pillars", FourPillars(60)},     {"100x100 four pillars", FourPillars(100)},
  };
  rows.clear();
  for (const auto& named : dominoes)
    rows.push_back({named.first, [&problem = named.second, &within] {
                      const tiling::DominoResult r =
                          tiling::CountDominoes(problem, 1, tiling::kCountMemoryBudget, within());
                      if (r.end != tiling::FrontierEnd::Complete) return std::string("incomplete");
                      return std::string(r.method == tiling::DominoMethod::Product ? "product" : "determinant") + ", " +
                             std::to_string(r.primes) + ", " + Digits(r.count);
                    }});
  Table("Dominoes by Kasteleyn's method", rows, o);
  return 0;
}
