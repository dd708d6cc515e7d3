// The random fill on several threads at once.
//
// Each thread runs a whole search of its own: an engine of the caller's kind over a
// copy of the tile table as it stood at the start, a generator seeded from one draw
// of the host's generator plus the thread's number, the run-time limit measured from
// its own start. The threads never call the host: the calling thread does, every few
// milliseconds, to let its events run and to see its stop request.
//
// Which cover wins does not depend on the threads' timing. The fills are ordered by
// their number within their thread, then by the thread's number; the cover that
// comes first in that order wins. When a thread covers in its fill k, every thread
// before it goes on until it has finished its fill k, every thread after it until
// its fill k - 1 (no later fill of theirs could come first), and then stops. So the
// same seed and the same number of threads give the same pattern, unless the limit
// or the stop request ends a thread before it has got that far.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/fill_engine.h"

namespace tiling {

namespace {

constexpr uint64_t kNoBound = std::numeric_limits<uint64_t>::max();

// A copy of the table's cells and area texts as values.
PlainTileTable Snapshot(const TileTable& table) {
  PlainTileTable copy;
  copy.SetRowCount(table.RowCount());
  for (int r = 1; r < table.RowCount(); ++r)
    for (int c = 0; c < kTileColumns; ++c) copy.SetCell(c, r, table.Cell(c, r));
  copy.SetAreaHeight(table.AreaHeight());
  copy.SetAreaWidth(table.AreaWidth());
  return copy;
}

// What the threads share with the calling thread.
struct Shared {
  std::mutex mutex;
  std::condition_variable changed;
  int running = 0;
  // The first cover in the order (fill, thread) so far.
  uint64_t winnerFill = kNoBound;
  int winner = -1;
};

// The host of one thread: its generator, the steady clock, a stop flag, and quiet
// dead ends at which it counts the fills and publishes the figures for the calling
// thread's status line.
class ThreadHost final : public SearchHost {
 public:
  explicit ThreadHost(uint64_t seed) : rng_(seed) {}

  void SetEngine(const FillEngine* engine) { engine_ = engine; }
  RandomSource& Rng() override { return rng_; }
  double Now() override { return SteadySeconds(); }
  bool WithinLimit(double start, int32_t maxRunSecs) override { return clock_.WithinLimit(start, maxRunSecs); }
  // The flag starts clear; a stop asked for before the search starts must hold.
  void ClearStopRequest() override {}
  bool StopRequested() override { return stop_.load(std::memory_order_relaxed); }
  const std::atomic<bool>* StopFlag() override { return &stop_; }
  bool QuietDeadEnds() override { return true; }
  void ProcessMessages() override {
    const uint64_t done = deadEnds_.load(std::memory_order_relaxed) + 1;
    deadEnds_.store(done, std::memory_order_relaxed);
    const SearchStats& s = engine_->Stats();
    placements.store(s.placements, std::memory_order_relaxed);
    fills.store(s.fills, std::memory_order_relaxed);
    bestCovered.store(s.bestCovered, std::memory_order_relaxed);
    if (done >= bound.load(std::memory_order_relaxed)) stop_.store(true, std::memory_order_relaxed);
  }
  // The calling thread shows the message, once.
  void ShowMessage(const std::string&) override {}

  void Stop() { stop_.store(true, std::memory_order_relaxed); }
  // The fill in which the search ended: fills before it ended in dead ends.
  uint64_t Fill() const { return deadEnds_.load(std::memory_order_relaxed); }

  // Set by the calling thread: stop once this many fills are done.
  std::atomic<uint64_t> bound{kNoBound};
  // The figures at the last dead end.
  std::atomic<uint64_t> placements{0};
  std::atomic<uint64_t> fills{1};
  std::atomic<int32_t> bestCovered{0};

 private:
  DefaultRandom rng_;
  DeadEndClock clock_;
  std::atomic<bool> stop_{false};
  const FillEngine* engine_ = nullptr;
  std::atomic<uint64_t> deadEnds_{0};  // written by its thread only
};

}  // namespace

SearchOutcome FillEngine::RunSearchOnThreads(SearchHost& host, TimeLimit limit, int32_t jobs) {
  if (jobs < 2) return RunSearch(host, limit);

  // The set-up as RunSearch makes it: its errors end the search here, with the state
  // as far as it got.
  stats_ = SearchStats{};
  LoadSupply();
  ResetFill();
  host.ClearStopRequest();
  stats_.fills = static_cast<uint64_t>(jobs);
  const uint64_t base = host.Rng().Random(std::numeric_limits<uint64_t>::max());
  host.SearchStarted();

  const auto n = static_cast<size_t>(jobs);
  std::vector<PlainTileTable> tables;
  std::vector<std::unique_ptr<FillEngine>> engines;
  std::vector<std::unique_ptr<ThreadHost>> hosts;
  tables.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    tables.push_back(Snapshot(table_));
    engines.push_back(NewOfSameKind(tables.back()));
    engines.back()->SetLayingRules(rules_);
    engines.back()->SetExclusions(exclusions_);
    hosts.push_back(std::make_unique<ThreadHost>(base + i));
    hosts.back()->SetEngine(engines.back().get());
  }
  std::vector<SearchOutcome> outcomes(n, SearchOutcome::Stopped);
  std::vector<std::exception_ptr> errors(n);
  Shared shared;
  shared.running = jobs;

  auto work = [&](size_t i) {
    try {
      outcomes[i] = engines[i]->RunSearch(*hosts[i], limit);
    } catch (...) {
      errors[i] = std::current_exception();
    }
    std::lock_guard<std::mutex> lock(shared.mutex);
    if (!errors[i]) {
      const uint64_t fill = hosts[i]->Fill();
      const int winner = static_cast<int>(i);
      if (outcomes[i] == SearchOutcome::Covered &&
          (fill < shared.winnerFill || (fill == shared.winnerFill && winner < shared.winner))) {
        shared.winnerFill = fill;
        shared.winner = winner;
        // The threads before it finish its fill number, those after it the one before.
        for (size_t j = 0; j < n; ++j) {
          const uint64_t bound = fill + (j < i ? 1 : 0);
          uint64_t now = hosts[j]->bound.load(std::memory_order_relaxed);
          while (bound < now && !hosts[j]->bound.compare_exchange_weak(now, bound, std::memory_order_relaxed)) {
          }
          if (j != i && hosts[j]->Fill() >= bound) hosts[j]->Stop();
        }
      }
    } else {
      // A thread that failed (out of memory, say) ends them all.
      for (auto& h : hosts) h->Stop();
    }
    --shared.running;
    shared.changed.notify_all();
  };

  std::vector<std::thread> threads;
  threads.reserve(n);
  try {
    for (size_t i = 0; i < n; ++i) threads.emplace_back(work, i);
  } catch (...) {
    // No thread to be had: stop those that run, wait for them, and report it.
    for (auto& h : hosts) h->Stop();
    for (auto& t : threads) t.join();
    throw;
  }

  // The calling thread lets the host's events run and passes its stop request on.
  bool stopped = false;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(shared.mutex);
      shared.changed.wait_for(lock, std::chrono::milliseconds(5), [&] { return shared.running == 0; });
      if (shared.running == 0) break;
    }
    SearchStats figures;
    figures.areaCells = stats_.areaCells;
    for (const auto& h : hosts) {
      figures.placements += h->placements.load(std::memory_order_relaxed);
      figures.fills += h->fills.load(std::memory_order_relaxed);
      figures.bestCovered = std::max(figures.bestCovered, h->bestCovered.load(std::memory_order_relaxed));
    }
    stats_ = figures;
    host.ProcessMessages();
    if (!stopped && host.StopRequested()) {
      stopped = true;
      for (auto& h : hosts) h->Stop();
    }
  }
  for (auto& t : threads) t.join();
  for (const std::exception_ptr& e : errors)
    if (e) std::rethrow_exception(e);

  // The winner's fill, or where the first thread ended; the figures of them all.
  SearchStats figures;
  for (const auto& e : engines) {
    figures.placements += e->Stats().placements;
    figures.fills += e->Stats().fills;
    figures.bestCovered = std::max(figures.bestCovered, e->Stats().bestCovered);
  }
  const size_t taken = shared.winner >= 0 ? static_cast<size_t>(shared.winner) : 0;
  AdoptFill(*engines[taken]);
  figures.areaCells = stats_.areaCells;
  stats_ = figures;
  if (shared.winner >= 0) return SearchOutcome::Covered;
  if (stopped || host.StopRequested()) return SearchOutcome::Stopped;
  // Every thread ended at its limit (a thread stops only for a cover, the stop
  // request or an error otherwise).
  host.ShowMessage(kGaveUpMessage);
  return SearchOutcome::GaveUp;
}

}  // namespace tiling
