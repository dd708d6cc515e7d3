// SPDX-License-Identifier: MIT
// The random fill on several threads at once.
//
// Each thread runs a whole search of its own: an engine of the caller's kind over a
// copy of the tile table as it stood at the start, a generator seeded from one draw
// of the host's generator plus the thread's number, the run-time limit counted from
// the search's start (so a thread that starts late has less of it). The threads never
// call the host: the calling thread does, every few milliseconds, to let its events
// run and to see its stop request.
//
// The threads, their engines and their tables stay from one search to the next
// (engine/search_threads.h): a copy of the table takes on only the cells that
// changed, so an engine's conversions of it carry over while the table stays the
// same.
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
#include <exception>
#include <limits>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/fill_engine.h"
#include "engine/search_threads.h"

namespace tiling {

namespace {

constexpr uint64_t kNoBound = std::numeric_limits<uint64_t>::max();

// What the threads of one search share with each other.
struct Shared {
  std::mutex mutex;
  // The first cover in the order (fill, thread) so far.
  uint64_t winnerFill = kNoBound;
  int winner = -1;
};

// The host of one thread: its generator, the steady clock, a stop flag, and quiet
// dead ends at which it counts the fills and publishes the figures for the calling
// thread's status line.
class ThreadHost final : public SearchHost {
 public:
  // Ready for a new search on `engine`: the calling thread sets it up before the
  // thread starts, so a stop asked for from then on holds.
  void Reset(uint64_t seed, const FillEngine* engine) {
    rng_.Seed(seed);
    clock_ = DeadEndClock{};
    stop_.store(false, std::memory_order_relaxed);
    engine_ = engine;
    deadEnds_.store(0, std::memory_order_relaxed);
    bound.store(kNoBound, std::memory_order_relaxed);
    placements.store(0, std::memory_order_relaxed);
    fills.store(1, std::memory_order_relaxed);
    bestCovered.store(0, std::memory_order_relaxed);
  }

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

// `table` made equal to the rows and area given, cell by cell: what is equal already
// is left alone, so its revision moves only when something changed.
void TakeOn(PlainTileTable& table, const std::vector<std::array<std::string, kTileColumns>>& rows, int64_t height,
            int64_t width) {
  if (table.RowCount() != static_cast<int>(rows.size()) + 1) table.SetRowCount(static_cast<int>(rows.size()) + 1);
  for (size_t r = 0; r < rows.size(); ++r) {
    const PlainTileTable::Row& now = table.Rows()[r + 1];
    for (int c = 0; c < kTileColumns; ++c)
      if (now[static_cast<size_t>(c)] != rows[r][static_cast<size_t>(c)])
        table.SetCell(c, static_cast<int>(r + 1), rows[r][static_cast<size_t>(c)]);
  }
  table.SetAreaHeight(height);
  table.SetAreaWidth(width);
}

}  // namespace

struct SearchThreads::Worker {
  PlainTileTable table;
  std::unique_ptr<FillEngine> engine;  // over `table`
  ThreadHost host;
  SearchOutcome outcome = SearchOutcome::Stopped;
  std::exception_ptr error;
};

SearchThreads::SearchThreads() = default;
SearchThreads::~SearchThreads() = default;

SearchOutcome FillEngine::RunSearchOnThreads(SearchHost& host, TimeLimit limit, int32_t jobs, SearchThreads* threads) {
  if (jobs < 2) return RunSearch(host, limit);

  // The set-up as RunSearch makes it: its errors end the search here, with the state
  // as far as it got. The threads' limit counts from where RunSearch reads its clock.
  stats_ = SearchStats{};
  LoadSupply();
  ResetFill();
  const double start = SteadySeconds();
  host.ClearStopRequest();
  stats_.fills = static_cast<uint64_t>(jobs);
  const uint64_t base = host.Rng().Random(std::numeric_limits<uint64_t>::max());
  host.SearchStarted();

  // The owner's threads, unless a search runs on them already (further down the
  // stack, or on another thread).
  std::optional<SearchThreads> own;
  if (threads == nullptr || threads->busy_.exchange(true, std::memory_order_acquire)) {
    threads = &own.emplace();
    threads->busy_.store(true, std::memory_order_relaxed);
  }
  struct Free {
    std::atomic<bool>& busy;
    ~Free() { busy.store(false, std::memory_order_release); }
  } release{threads->busy_};

  const auto n = static_cast<size_t>(jobs);
  std::vector<std::unique_ptr<SearchThreads::Worker>>& workers = threads->workers_;
  while (workers.size() < n) workers.push_back(std::make_unique<SearchThreads::Worker>());
  const int32_t rows = table_.RowCount();
  threads->rows_.resize(static_cast<size_t>(std::max(rows - 1, 0)));
  for (int32_t r = 1; r < rows; ++r)
    for (int c = 0; c < kTileColumns; ++c)
      threads->rows_[static_cast<size_t>(r - 1)][static_cast<size_t>(c)] = table_.Cell(c, r);
  threads->areaHeight_ = table_.AreaHeight();
  threads->areaWidth_ = table_.AreaWidth();
  for (size_t i = 0; i < n; ++i) {
    SearchThreads::Worker& w = *workers[i];
    if (!w.engine || !w.engine->SameKindAs(*this)) w.engine = NewOfSameKind(w.table);
    w.engine->SetLayingRules(rules_);
    w.engine->SetExclusions(exclusions_);
    w.engine->SetCutEdges(cutMode_);
    w.host.Reset(base + i, w.engine.get());
    w.outcome = SearchOutcome::Stopped;
    w.error = nullptr;
  }
  auto stopAll = [&] {
    for (size_t i = 0; i < n; ++i) workers[i]->host.Stop();
  };

  Shared shared;
  const WorkerThreads::Task work = [&](size_t i) {
    SearchThreads::Worker& w = *workers[i];
    try {
      TakeOn(w.table, threads->rows_, threads->areaHeight_, threads->areaWidth_);
      w.outcome = w.engine->RunSearchFrom(w.host, limit, start);
    } catch (...) {
      w.error = std::current_exception();
    }
    std::lock_guard<std::mutex> lock(shared.mutex);
    if (!w.error) {
      const uint64_t fill = w.host.Fill();
      const int winner = static_cast<int>(i);
      if (w.outcome == SearchOutcome::Covered &&
          (fill < shared.winnerFill || (fill == shared.winnerFill && winner < shared.winner))) {
        shared.winnerFill = fill;
        shared.winner = winner;
        // The threads before it finish its fill number, those after it the one before.
        for (size_t j = 0; j < n; ++j) {
          ThreadHost& other = workers[j]->host;
          const uint64_t bound = fill + (j < i ? 1 : 0);
          uint64_t now = other.bound.load(std::memory_order_relaxed);
          while (bound < now && !other.bound.compare_exchange_weak(now, bound, std::memory_order_relaxed)) {
          }
          if (j != i && other.Fill() >= bound) other.Stop();
        }
      }
    } else {
      // A thread that failed (out of memory, say) ends them all.
      stopAll();
    }
  };
  // Threads started for this search alone end as soon as they are done.
  if (own) own->threads_.EndAfterTask();
  try {
    threads->threads_.Begin(n, work);
  } catch (...) {
    // No more threads to be had: those that run stop, and then it is reported.
    stopAll();
    while (!threads->threads_.Wait(std::chrono::milliseconds(5))) {
    }
    throw;
  }

  // The calling thread lets the host's events run and passes its stop request on. It
  // watches for the end for a while first: a search that covers at once is over in
  // microseconds.
  bool stopped = false;
  try {
    for (auto watch = std::chrono::microseconds{200};; watch = std::chrono::microseconds{0}) {
      if (threads->threads_.Wait(std::chrono::milliseconds(5), watch)) break;
      SearchStats figures;
      figures.areaCells = stats_.areaCells;
      for (size_t i = 0; i < n; ++i) {
        const ThreadHost& h = workers[i]->host;
        figures.placements += h.placements.load(std::memory_order_relaxed);
        figures.fills += h.fills.load(std::memory_order_relaxed);
        figures.bestCovered = std::max(figures.bestCovered, h.bestCovered.load(std::memory_order_relaxed));
      }
      stats_ = figures;
      host.ProcessMessages();
      if (!stopped && host.StopRequested()) {
        stopped = true;
        stopAll();
      }
    }
  } catch (...) {
    // The host failed: the threads stop before the error goes on.
    stopAll();
    while (!threads->threads_.Wait(std::chrono::milliseconds(5))) {
    }
    throw;
  }
  for (size_t i = 0; i < n; ++i)
    if (workers[i]->error) std::rethrow_exception(workers[i]->error);

  // The winner's fill, or where the first thread ended; the figures of them all.
  SearchStats figures;
  for (size_t i = 0; i < n; ++i) {
    const SearchStats& s = workers[i]->engine->Stats();
    figures.placements += s.placements;
    figures.fills += s.fills;
    figures.bestCovered = std::max(figures.bestCovered, s.bestCovered);
  }
  const size_t taken = shared.winner >= 0 ? static_cast<size_t>(shared.winner) : 0;
  AdoptFill(*workers[taken]->engine);
  figures.areaCells = stats_.areaCells;
  stats_ = figures;
  if (shared.winner >= 0) return SearchOutcome::Covered;
  if (stopped || host.StopRequested()) {
    // On one thread the stop request is seen at a dead end, whose restart has just
    // emptied the area: a stopped search shows no tiles. The threads stop wherever
    // their fills stand, so the fill taken over is emptied the same way (the area
    // and the parts left free it records stay).
    TSavedfig empty;
    empty.AreaW = Pattern().AreaW;
    empty.AreaH = Pattern().AreaH;
    empty.Exclusions = Pattern().Exclusions;
    SetPattern(empty);
    return SearchOutcome::Stopped;
  }
  // Every thread ended at its limit (a thread stops only for a cover, the stop
  // request or an error otherwise).
  host.ShowMessage(kGaveUpMessage);
  return SearchOutcome::GaveUp;
}

}  // namespace tiling
