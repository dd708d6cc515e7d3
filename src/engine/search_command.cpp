// SPDX-License-Identifier: MIT
#include "engine/search_command.h"

#include "engine/cut_edges.h"
#include "engine/errors.h"

namespace tiling {

namespace {

// Sets up the engine from a request, runs one of three methods on it and gathers the outcome,
// figures and pattern into one result. Counting branches off early and leaves the view alone; the
// other two first store the grid unit, then scale the view with it. A random fill with a fallback
// runs behind a host wrapper that holds back the give-up message, so that the exhaustive search
// can follow on the real host.
SearchOutcome FromExhaustive(ExhaustiveOutcome outcome) {
  switch (outcome) {
    case ExhaustiveOutcome::Covered:
      return SearchOutcome::Covered;
    case ExhaustiveOutcome::Exhausted:
      return SearchOutcome::Exhausted;
    case ExhaustiveOutcome::TimedOut:
      return SearchOutcome::GaveUp;
    case ExhaustiveOutcome::Stopped:
      break;
  }
  return SearchOutcome::Stopped;
}

// The host as the random fill before a fallback sees it: the give-up message is held
// back, everything else passes through.
class FallbackHost final : public SearchHost {
 public:
  explicit FallbackHost(SearchHost& host) : host_(host) {}
  RandomSource& Rng() override { return host_.Rng(); }
  double Now() override { return host_.Now(); }
  void ProcessMessages() override { host_.ProcessMessages(); }
  void ClearStopRequest() override { host_.ClearStopRequest(); }
  bool StopRequested() override { return host_.StopRequested(); }
  // The base class has a working default for this call, so leaving it out would hand the engine
  // null and hide the real host's flag.
  const std::atomic<bool>* StopFlag() override { return host_.StopFlag(); }
  bool QuietDeadEnds() override { return host_.QuietDeadEnds(); }
  bool WithinLimit(double start, int32_t maxRunSecs) override { return host_.WithinLimit(start, maxRunSecs); }
  void SearchStarted() override { host_.SearchStarted(); }
  void Repaint() override { host_.Repaint(); }
  void ShowMessage(const std::string& text) override {
    // This compares the text, not the pointer, so the engine must send exactly kGaveUpMessage for
    // it to be held back.
    if (text != kGaveUpMessage) host_.ShowMessage(text);
  }

 private:
  SearchHost& host_;
};

}  // namespace

SearchResult Search(FillEngine& engine, SearchHost& host, const SearchRequest& request, TDrawFrame& view) {
  engine.SetLayingRules(request.rules);
  engine.SetExclusions(request.exclusions);
  engine.SetCutEdges(request.cutEdges);
  // The test is for a seed being present, not for its value: 0 is a seed too.
  if (request.seed) host.Rng().Seed(*request.seed);
  SearchResult result;
  if (request.method == SearchMethod::Count) {
    result.count = CountTilings(engine, host, request.maxSeconds, &result.states);
    // A complete count wins over a stop request that came in as it finished.
    if (result.count.complete)
      result.outcome = SearchOutcome::Exhausted;
    else if (host.StopRequested())
      result.outcome = SearchOutcome::Stopped;
    else
      result.outcome = SearchOutcome::GaveUp;
    result.unitSize = engine.UnitSize();
    return result;
  }

  // The unit must be stored before the next steps, which read it back through UnitSize().
  engine.SetUnitSize(engine.ComputeUnitSize());
  const ScaledArea scaled =
      AreaAsDrawn(request.cutEdges, engine.Table().AreaHeight(), engine.Table().AreaWidth(), engine.UnitSize());
  ApplyViewScale(view, scaled.height, scaled.width, engine.UnitSize(), request.panelWidth, request.panelHeight);
  if (request.method == SearchMethod::RandomFill) {
    // No limit counts as the largest int32_t and so allows the fallback. A limit of 30 gives the
    // random fill 1 second and leaves 29; a limit of 1 gets a plain random fill.
    const bool fallback = request.fallback && LimitSeconds(request.maxSeconds) > kFallbackSeconds;
    if (!fallback) {
      result.outcome = engine.RunSearchOnThreads(host, request.maxSeconds, request.jobs, request.threads);
      result.fill = engine.Stats();
    } else {
      FallbackHost quiet(host);
      result.outcome = engine.RunSearchOnThreads(quiet, kFallbackSeconds, request.jobs, request.threads);
      result.fill = engine.Stats();
      if (result.outcome == SearchOutcome::GaveUp) {
        // The rest of the limit: the random fill gave up at its first dead end past a
        // second, so about a second of it has gone.
        const TimeLimit rest = request.maxSeconds ? TimeLimit{*request.maxSeconds - kFallbackSeconds} : TimeLimit{};
        // An area the exhaustive search cannot take ends as the random fill did: its
        // fill, its give-up message.
        TSavedfig given;
        // Saved before the exhaustive search runs on the same engine, so that the catch below can
        // put this fill back.
        engine.CopyPatternInto(given);
        TSavedfig found;
        try {
          result.outcome = FromExhaustive(RunExhaustive(engine, host, rest, found, &result.states));
          // Reached only when RunExhaustive returns. If it throws, this stays false and the
          // outcome stays GaveUp.
          result.fellBack = true;
        } catch (const Error&) {
          engine.SetPattern(given);
          result.states = ExhaustiveStats{};
          // Sent to the real host, since the wrapper swallowed this message during the random
          // fill.
          host.ShowMessage(kGaveUpMessage);
        }
      }
    }
  } else {
    TSavedfig found;
    result.outcome = FromExhaustive(RunExhaustive(engine, host, request.maxSeconds, found, &result.states));
  }
  // Copied last, so the result holds whichever fill the engine ended with, a restored one
  // included.
  engine.CopyPatternInto(result.pattern);
  result.unitSize = engine.UnitSize();
  return result;
}

}  // namespace tiling
