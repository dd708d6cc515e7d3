// SPDX-License-Identifier: MIT
// The search through the main window against the bare engine. For a few instances of
// the engine suite it runs "Find pattern" in a TForm1 on the offscreen platform
// (events let through at dead ends, repaints of incomplete fills, the window's
// start and end steps, the events left queued once it has ended) and the same fast engine with a host that lets no
// events through, and prints the placements per second of both and their ratio.
//
//   window_bench [--seconds=S] [--rounds=N] [--only=I]
//
// --seconds: the run-time limit of one search, whole seconds (3); searches that end
//            sooner are repeated with the time left
// --rounds:  rounds per instance, window and bare engine taking turns (3)
// --only:    run instance I alone (1 = the first row), e.g. under a profiler
//
// The window is to keep at least 80 % of the bare engine's rate while a search runs.
// A search that ends within microseconds measures something else: the window's own
// steps around every search (chiefly the repaint at its end, a millisecond or two),
// which the last column shows as the difference in time per search.
#include <QApplication>
#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "document/format.h"
#include "engine/fill_engine.h"
#include "engine/search_command.h"
#include "engine/tiletable.h"
#include "suite.h"
#include "support/form_access.h"
#include "ui/mainwindow.h"

namespace {

using tiling::PlainTileTable;

using bench::BenchHost;
using bench::Instance;
using bench::LoadInstance;
using bench::Seconds;
using BareHost = BenchHost;  // lets no events through

// Instances of bench/engine_suite: the sample set and a fast one end covered within
// microseconds to a millisecond, the other two keep reaching dead ends.
const std::vector<Instance>& Suite() {
  static const std::vector<Instance> suite = [] {
    const std::vector<Instance>& all = bench::Suite();
    return std::vector<Instance>{all[0], all[1], all[3], all[4]};
  }();
  return suite;
}

struct Meter {
  uint64_t placements = 0;
  uint64_t searches = 0;
  double seconds = 0;
  double Rate() const { return seconds > 0 ? static_cast<double>(placements) / seconds : 0; }
  double PerSearch() const { return searches > 0 ? seconds / static_cast<double>(searches) : 0; }
};

// One round of the bare engine: searches, seed after seed, each with the whole limit,
// until `limit` seconds have passed. (A search given only the time left would, near
// the end of the round, be all set-up and no search.)
void RunBare(tiling::FillEngine& engine, uint64_t& seed, int limit, Meter& m) {
  const double start = Seconds();
  double elapsed = 0;
  BareHost host;
  tiling::SearchRequest request;
  request.maxSeconds = limit;
  tiling::TDrawFrame view;
  while (elapsed < limit) {
    request.seed = ++seed;
    m.placements += tiling::Search(engine, host, request, view).fill.placements;
    ++m.searches;
    elapsed = Seconds() - start;
  }
  m.seconds += elapsed;
}

// One round of the window: "Find pattern", seed after seed, in the same way, each
// followed by the events it left.
void RunWindow(tilearea::TForm1& form, uint64_t& seed, int limit, Meter& m) {
  const double start = Seconds();
  double elapsed = 0;
  form.MaxRunSecs = limit;
  while (elapsed < limit) {
    tilearea::TForm1Access(form).SeedRandom(++seed);
    form.GetNextBtnClick();
    // What the search left queued runs as the event loop would run it after a click;
    // left to pile up, every event posted would search a queue of thousands.
    QCoreApplication::processEvents();
    m.placements += tilearea::TForm1Access(form).Engine().Stats().placements;
    ++m.searches;
    elapsed = Seconds() - start;
  }
  m.seconds += elapsed;
}

void FillWindow(tilearea::TForm1& form, const PlainTileTable& table) {
  const auto& rows = table.Rows();
  form.Tilegrid->SetRowCount(static_cast<int>(rows.size()));
  for (size_t r = 1; r < rows.size(); ++r)
    for (int c = 0; c < tiling::kTileColumns; ++c)
      form.Tilegrid->SetCell(c, static_cast<int>(r), rows[r][static_cast<size_t>(c)]);
  form.AreaHeightEdit->setText(QString::fromStdString(table.AreaHeightText()));
  form.AreaWidthEdit->setText(QString::fromStdString(table.AreaWidthText()));
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int seconds = std::max(1, static_cast<int>(bench::Arg(argc, argv, "--seconds", 3)));
  const int rounds = std::max(1, static_cast<int>(bench::Arg(argc, argv, "--rounds", 3)));
  const int only = static_cast<int>(bench::Arg(argc, argv, "--only", 0));

  tilearea::TForm1 form;
  tilearea::TForm1Access inside(form);
  inside.SettingsFile.clear();                 // the defaults, whatever the user's settings are
  inside.showMessage = [](const QString&) {};  // the give-up message: no box to close
  form.CreateDialogs();
  form.show();
  for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
  form.FormActivate();

  std::printf(
      "| Instance | Bare placements/s | Window placements/s | Window / bare | Searches (bare, window) | "
      "Time per search (bare, window) |\n");
  std::printf("|---|---:|---:|---:|---:|---:|\n");
  int index = 0;
  for (const Instance& in : Suite()) {
    if (++index != only && only > 0) continue;
    PlainTileTable table;
    LoadInstance(table, in);
    auto engine = tiling::MakeFastEngine(table);
    FillWindow(form, table);
    Meter bare, window;
    uint64_t bareSeed = 0, windowSeed = 0;
    for (int r = 0; r < rounds; ++r) {
      RunBare(*engine, bareSeed, seconds, bare);
      RunWindow(form, windowSeed, seconds, window);
    }
    const double ratio = window.Rate() / bare.Rate();
    std::printf("| %s | %.3g | %.3g | %.0f %% | %llu, %llu | %s, %s |\n", in.name, bare.Rate(), window.Rate(),
                ratio * 100, static_cast<unsigned long long>(bare.searches),
                static_cast<unsigned long long>(window.searches), bench::FormatTime(bare.PerSearch(), 0).c_str(),
                bench::FormatTime(window.PerSearch(), 0).c_str());
    std::fflush(stdout);
  }
  std::printf("\n%d rounds of %d s per instance and side.\n", rounds, seconds);
  return 0;
}
