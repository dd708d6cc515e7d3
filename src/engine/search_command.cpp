#include "engine/search_command.h"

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

}  // namespace

SearchResult Search(FillEngine& engine, SearchHost& host, const SearchRequest& request, TDrawFrame& view) {
  engine.SetLayingRules(request.rules);
  engine.SetExclusions(request.exclusions);
  if (request.seed) host.Rng().Seed(*request.seed);
  SearchResult result;
  if (request.method == SearchMethod::Count) {
    result.count = CountTilings(engine, host, request.maxSeconds, &result.states);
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
    result.outcome = engine.RunSearchOnThreads(host, request.maxSeconds, request.jobs, request.threads);
    result.fill = engine.Stats();
  } else {
    TSavedfig found;
    result.outcome = FromExhaustive(RunExhaustive(engine, host, request.maxSeconds, found, &result.states));
  }
  engine.CopyPatternInto(result.pattern);
  result.unitSize = engine.UnitSize();
  return result;
}

}  // namespace tiling
