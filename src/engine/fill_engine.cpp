#include "engine/fill_engine.h"

namespace tiling {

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
