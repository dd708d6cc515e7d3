// SPDX-License-Identifier: MIT
// What a search needs from its surroundings: the random generator, the clock, the
// chance to let pending window events run, the stop request, a repaint and a message
// box. The main window, tilefill and the tests each provide one.
#pragma once

#include <atomic>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "engine/random.h"

namespace tiling {

class ExhaustiveWatch;  // engine/exhaustive.h

// A search's run-time limit in whole seconds from its start; none: no limit. A search
// is within it while the seconds gone by are at most the limit, so a negative limit
// has passed at once, whatever the clock says. Every engine takes its limit so.
using TimeLimit = std::optional<int32_t>;

// The seconds SearchHost::WithinLimit is asked with: none is the longest limit there,
// some 68 years.
inline int32_t LimitSeconds(const TimeLimit& limit) { return limit.value_or(std::numeric_limits<int32_t>::max()); }

class SearchHost {
 public:
  virtual ~SearchHost() = default;
  virtual RandomSource& Rng() = 0;
  // Seconds on a monotonic clock.
  virtual double Now() = 0;
  // Let pending window events run; called at every dead end (a host may skip the
  // work when it ran a moment ago).
  virtual void ProcessMessages() {}
  // The stop request (the main window's Tag): cleared when a search starts.
  virtual void ClearStopRequest() {}
  virtual bool StopRequested() { return false; }
  // A host whose stop request is nothing but a flag may hand it out here; its
  // StopRequested() must then do no more than read it, and ClearStopRequest() no more
  // than clear it. The fast engine reads the flag itself between placements and so
  // makes whole fills without calling the host. Null (the default): the search calls
  // StopRequested() at the end of every pass.
  virtual const std::atomic<bool>* StopFlag() { return nullptr; }
  // A host with a stop flag whose ProcessMessages() and WithinLimit() leave the engine
  // and the tile table alone (no events run there) may say so: the fast engine then
  // also goes through dead ends and restarts without writing its state back.
  virtual bool QuietDeadEnds() { return false; }
  // Whether a dead end now is still within the run-time limit: at most maxRunSecs
  // seconds since `start` (a reading of Now()). A host may answer without reading its
  // clock at every dead end (see DeadEndClock) when that keeps the search on time.
  virtual bool WithinLimit(double start, int32_t maxRunSecs) {
    return Now() - start <= static_cast<double>(maxRunSecs);
  }
  // The search has set itself up and may now be stopped ("Stop" enabled).
  virtual void SearchStarted() {}
  // Show the current, incomplete fill at once.
  virtual void Repaint() {}
  // A modal message box with an OK button.
  virtual void ShowMessage(const std::string& text) { (void)text; }
  // An exhaustive search hands its watch here once it has set itself up, and null
  // before it returns. The host reads the watch from its calls above (on the search's
  // thread, while the search waits) and nowhere else. True: the host will ask for the
  // deepest fill, which the search then keeps as it goes.
  virtual bool WatchExhaustive(const ExhaustiveWatch* watch) {
    (void)watch;
    return false;
  }
};

// Seconds on the steady clock.
double SteadySeconds();

// The dead ends at which a clock is worth reading. Reading one costs some 25 ns, as
// much as a short fill of the fast engine; so it is read at one dead end in up to 64,
// as many as took some 25 us at the pace of the last ones (at most twice as many as
// the time before), and the dead ends in between go without.
class DeadEndPace {
 public:
  // Whether this dead end is one to read the clock at.
  bool Due() {
    if (unread_ == 0) return true;
    --unread_;
    return false;
  }
  // The reading made at a due dead end. With `stretch` false the next dead end reads
  // again (the pace is kept short near a limit).
  void Read(double now, bool stretch);
  // The next dead end reads: a new search (from `now`), or after work of a while.
  void Restart(double now);
  void ReadNext() { unread_ = 0; }

 private:
  double last_ = 0;       // the last reading
  int32_t interval_ = 1;  // dead ends from the reading before to the last one
  int32_t unread_ = 0;    // dead ends to go before the next reading
};

// The run-time test of dead ends at that pace, for a host whose dead ends do little
// work of their own between two readings (a host that runs events at some tells it
// so with ReadNext). Once a reading finds less than 2 ms left, every dead end reads.
// A search therefore ends late only when the dead ends between two readings take
// over 2 ms, 80 times the pace they were planned at: a fill of the fast engine takes
// at most some 20 us.
class DeadEndClock {
 public:
  // On the steady clock: for a host whose Now() is SteadySeconds().
  bool WithinLimit(double start, int32_t maxRunSecs) { return WithinLimit(start, maxRunSecs, &SteadySeconds); }
  // On the host's own clock, `now()` reading what its Now() reads.
  template <class Clock>
  bool WithinLimit(double start, int32_t maxRunSecs, Clock&& now) {
    if (start != start_) {
      // A new search: read at once.
      start_ = start;
      pace_.Restart(start);
    }
    if (!pace_.Due()) return true;
    const double reading = now();
    const double elapsed = reading - start;
    const auto limit = static_cast<double>(maxRunSecs);
    pace_.Read(reading, limit - elapsed > kGuard);
    return elapsed <= limit;
  }
  void ReadNext() { pace_.ReadNext(); }

 private:
  static constexpr double kGuard = 2e-3;  // before the limit every dead end reads
  double start_ = 0;                      // the search the readings belong to
  DeadEndPace pace_;
};

inline constexpr const char* kTileDidNotFitMessage = "System Error: Selected Tile didn't fit";
inline constexpr const char* kGaveUpMessage =
    "No complete tilings found in \rRetry or increase tile set and then retry";

}  // namespace tiling
