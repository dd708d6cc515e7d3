/*
 * Sets the grid unit and the view's scale, then runs the engine's search.
 */
#include "engine/fill_engine.h"

namespace tiling {

SearchOutcome FindPattern(FillEngine& engine, SearchHost& host, int32_t maxRunSecs, TDrawFrame& view,
                          int32_t panelWidth, int32_t panelHeight) {
  // Comes first because the scaling reads this unit and the area values rewritten here.
  engine.SetUnitSize(engine.ComputeUnitSize());
  ApplyViewScale(view, engine.Table().AreaHeight(), engine.Table().AreaWidth(), engine.UnitSize(), panelWidth,
                 panelHeight);
  return engine.RunSearch(host, maxRunSecs);
}

}  // namespace tiling
