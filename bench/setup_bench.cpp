// SPDX-License-Identifier: MIT
// The cost of one restart of a fill (ResetFill, then LoadSupply) in each engine,
// with the table unchanged since the last one.
#include <benchmark/benchmark.h>

#include "engine/fill_engine.h"
#include "engine/tiletable.h"

namespace {

template <auto Make>
void BM_Restart(benchmark::State& state) {
  tiling::PlainTileTable table;
  table.AddTile("S", 2, 3, 150);
  table.AddTile("B", 3, 5, 60);
  table.AddTile("D", 1, 2, 40);
  table.SetAreaHeightText("30");
  table.SetAreaWidthText("30");
  auto engine = Make(table);
  for (auto _ : state) {
    engine->ResetFill();
    engine->LoadSupply();
    benchmark::DoNotOptimize(engine->Supply(2, 3));
  }
}

BENCHMARK(BM_Restart<&tiling::MakeReferenceEngine>)->Name("Restart/Reference");
BENCHMARK(BM_Restart<&tiling::MakeFastEngine>)->Name("Restart/Fast");

}  // namespace
