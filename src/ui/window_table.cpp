// SPDX-License-Identifier: MIT
#include "ui/window_table.h"

#include "engine/model.h"

namespace tilearea {

namespace {
// The arrows start at one grid unit, step by one, and go up to the largest area the
// engine takes.
void SetSteps(TUpDown& upDown, int32_t unit) {
  upDown.SetMin(unit);
  upDown.SetIncrement(unit);
  upDown.SetMax(int64_t{unit} * tiling::kMaxAreaCells);
}
}  // namespace

void TWindowTileTable::SetHeightStep(int32_t unit) { SetSteps(heightUpDown_, unit); }
void TWindowTileTable::SetWidthStep(int32_t unit) { SetSteps(widthUpDown_, unit); }

}  // namespace tilearea
