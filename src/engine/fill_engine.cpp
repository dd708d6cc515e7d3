// SPDX-License-Identifier: MIT
#include "engine/fill_engine.h"

#include <algorithm>

#include "engine/errors.h"

namespace tiling {

void FillEngine::FitTable::Reserve(int32_t n) {
  if (n <= n_) return;
  // Every entry is 0 outside an attempt, so the old ones need not move: a new
  // table of zeros holds them all.
  cells_.assign(static_cast<size_t>(n) * static_cast<size_t>(n), 0);
  n_ = n;
  dirty_ = false;
}

int32_t& FillEngine::FitTable::At(int rows, int cols) {
  if (rows < 1 || rows > kMaxSide || cols < 1 || cols > kMaxSide || rows > n_ || cols > n_) ThrowRangeError();
  return cells_[static_cast<size_t>(rows - 1) * static_cast<size_t>(n_) + static_cast<size_t>(cols - 1)];
}

void FillEngine::FitTable::Clear() {
  std::fill(cells_.begin(), cells_.end(), 0);
  dirty_ = false;
}

SearchOutcome FillEngine::RunSearch(SearchHost& host, TimeLimit limit) { return RunSearchFrom(host, limit, {}); }

SearchOutcome FillEngine::RunSearchFrom(SearchHost& host, TimeLimit limit, std::optional<double> from) {
  RandomSource& rng = host.Rng();
  stats_ = SearchStats{};
  LoadSupply();
  ResetFill();
  const double start = from ? *from : host.Now();
  host.ClearStopRequest();
  stats_.fills = 1;
  host.SearchStarted();
  const std::atomic<bool>* stop = host.StopFlag();
  const FillRun run{host,
                    rng,
                    dynamic_cast<DefaultRandom*>(&rng),
                    start,
                    LimitSeconds(limit),
                    stop,
                    stop != nullptr && host.QuietDeadEnds()};

  bool done = false;
  bool lastCell = false;
  SearchOutcome outcome = SearchOutcome::Stopped;
  auto restart = [&] {
    ResetFill();
    lastCell = false;
    LoadSupply();
    ++stats_.fills;
  };
  auto giveUp = [&] {
    host.ShowMessage(kGaveUpMessage);
    done = true;
    outcome = SearchOutcome::GaveUp;
  };
  auto deadEnd = [&] {
    host.ProcessMessages();
    if (host.WithinLimit(start, run.limitSecs))
      restart();
    else
      giveUp();
  };

  do {
    switch (Pass(run, lastCell)) {
      case PassEnd::Placed:
        break;
      case PassEnd::NotPlaced:
        if (FreeCol_ < Cols_ || FreeRow_ < Rows_) deadEnd();
        break;
      case PassEnd::DeadEndWithin:
        restart();
        break;
      case PassEnd::DeadEndPast:
        giveUp();
        break;
    }

    if (lastCell) {
      // In 64 bits: a failed set-up run from inside the search can leave any area size.
      if (static_cast<int64_t>(CoveredCells()) == static_cast<int64_t>(Cols_) * Rows_) {
        done = true;
        outcome = SearchOutcome::Covered;
      } else {
        host.Repaint();
        deadEnd();
      }
    }

    if (FreeCol_ >= Cols_ && FreeRow_ >= Rows_) lastCell = true;
  } while (!done && !host.StopRequested());

  // The pattern carries the area its fill was made in (ResetFill). That is the area
  // of this moment, unless it was typed while the last dead end let events through
  // and the search then gave up: the fill kept was made in the area before.
  return outcome;
}

}  // namespace tiling
