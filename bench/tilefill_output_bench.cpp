// SPDX-License-Identifier: MIT
// tilefill's output on its own: the JSON and the text drawing of patterns of the
// shipped sample.til, as tilefill writes them into its buffer, timed per placement.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/search_command.h"
#include "suite.h"
#include "tools/pattern_output.h"
#include "tools/tilefill.h"

namespace {

struct Patterns {
  tiling::PlainTileTable table;
  std::unique_ptr<tiling::FillEngine> engine;
  std::vector<tiling::SearchResult> results;
  int64_t placements = 0;
};

// 256 covers of the sample, one search after another as tilefill runs them.
const Patterns& SamplePatterns() {
  static const Patterns* patterns = [] {
    auto* p = new Patterns;
    bench::LoadInstance(p->table, bench::Suite()[0]);
    p->engine = tilefill::MakeEngine(tilefill::EngineKind::Fast, p->table);
    bench::BenchHost host;
    tiling::SearchRequest request;
    request.seed = 1;
    tiling::TDrawFrame view;
    for (int k = 0; k < 256; ++k) {
      if (k > 0) request.seed.reset();
      p->results.push_back(tiling::Search(*p->engine, host, request, view));
      p->placements += p->results.back().pattern.Count();
    }
    return p;
  }();
  return *patterns;
}

// Runs `write` over the patterns, the buffer emptied as tilefill sends it out.
template <typename Write>
void OverPatterns(benchmark::State& state, const Patterns& p, Write write) {
  tilefill::OutBuffer buffer;
  tilefill::PatternWriter writer;
  int64_t placements = 0;
  size_t k = 0;
  for (auto _ : state) {
    const tiling::SearchResult& r = p.results[k];
    write(writer, buffer, r);
    placements += r.pattern.Count();
    if (buffer.Size() >= (size_t{64} << 10)) {
      benchmark::DoNotOptimize(buffer.View().data());
      buffer.Clear();
    }
    k = k + 1 == p.results.size() ? 0 : k + 1;
  }
  state.counters["per_placement"] =
      benchmark::Counter(static_cast<double>(placements), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Json(benchmark::State& state) {
  OverPatterns(state, SamplePatterns(),
               [](tilefill::PatternWriter& w, tilefill::OutBuffer& b, const tiling::SearchResult& r) {
                 w.Json(b, r.outcome, r.pattern, r.unitSize);
                 b.Append('\n');
               });
}
BENCHMARK(BM_Json)->Name("tilefill_output/json");

// The drawing reads the engine's pattern: the last of the searches, drawn again.
void BM_Text(benchmark::State& state) {
  const Patterns& p = SamplePatterns();
  OverPatterns(state, p, [&](tilefill::PatternWriter& w, tilefill::OutBuffer& b, const tiling::SearchResult&) {
    w.Text(b, tiling::SearchMethod::RandomFill, p.results.back(), *p.engine, p.table);
  });
}
BENCHMARK(BM_Text)->Name("tilefill_output/text");

}  // namespace
