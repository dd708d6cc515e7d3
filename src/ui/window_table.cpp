#include "ui/window_table.h"

#include "engine/model.h"

namespace tilearea {

TWindowTileTable::TWindowTileTable(TTileGrid& grid, TIntEdit& heightEdit, TIntEdit& widthEdit, TUpDown& heightUpDown,
                                   TUpDown& widthUpDown)
    : grid_(grid),
      heightEdit_(heightEdit),
      widthEdit_(widthEdit),
      heightUpDown_(heightUpDown),
      widthUpDown_(widthUpDown) {
  heightChanged_ = QObject::connect(&heightEdit_, &QLineEdit::textChanged, [this] { ++areaRevision_; });
  widthChanged_ = QObject::connect(&widthEdit_, &QLineEdit::textChanged, [this] { ++areaRevision_; });
}

TWindowTileTable::~TWindowTileTable() {
  QObject::disconnect(heightChanged_);
  QObject::disconnect(widthChanged_);
}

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
