#include "engine/search_command.h"

#include <algorithm>
#include <limits>

namespace tiling {

namespace {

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

// The limit as the exhaustive search and the count read it: below 0 none, so a
// limit that has passed already is 0 there, which ends them at their first look at a
// clock that has moved.
int32_t ExhaustiveLimit(const std::optional<int32_t>& maxSeconds) {
  return maxSeconds ? std::max<int32_t>(*maxSeconds, 0) : -1;
}

}  // namespace

SearchResult Search(FillEngine& engine, SearchHost& host, const SearchRequest& request, TDrawFrame& view) {
  engine.SetLayingRules(request.rules);
  engine.SetExclusions(request.exclusions);
  if (request.seed) host.Rng().Seed(*request.seed);
  SearchResult result;
  if (request.method == SearchMethod::Count) {
    result.count = CountTilings(engine, host, ExhaustiveLimit(request.maxSeconds), request.rules, &result.states);
    if (result.count.complete)
      result.outcome = SearchOutcome::Exhausted;
    else if (host.StopRequested())
      result.outcome = SearchOutcome::Stopped;
    else
      result.outcome = SearchOutcome::GaveUp;
    result.unitSize = engine.UnitSize();
    return result;
  }

  engine.SetUnitSize(engine.ComputeUnitSize());
  ApplyViewScale(view, engine.Table().AreaHeight(), engine.Table().AreaWidth(), engine.UnitSize(), request.panelWidth,
                 request.panelHeight);
  if (request.method == SearchMethod::RandomFill) {
    // No limit is the longest one the engine takes: 68 years.
    result.outcome =
        engine.RunSearchOnThreads(host, request.maxSeconds.value_or(std::numeric_limits<int32_t>::max()), request.jobs);
    result.fill = engine.Stats();
  } else {
    TSavedfig found;
    result.outcome = FromExhaustive(
        RunExhaustive(engine, host, ExhaustiveLimit(request.maxSeconds), request.rules, found, &result.states));
  }
  engine.CopyPatternInto(result.pattern);
  result.unitSize = engine.UnitSize();
  return result;
}

}  // namespace tiling
