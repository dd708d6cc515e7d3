// The engine's view of the main window (tiling::TileTable): the tile table's cells,
// the two area edits, and the up-downs that start at and step by the grid unit.
#pragma once

#include <QMetaObject>
#include <cstdint>
#include <string>

#include "controls/intedit.h"
#include "controls/updown.h"
#include "engine/tiletable.h"
#include "ui/tilegrid.h"

namespace tilearea {

class TWindowTileTable final : public tiling::TileTable {
 public:
  TWindowTileTable(TTileGrid& grid, TIntEdit& heightEdit, TIntEdit& widthEdit, TUpDown& heightUpDown,
                   TUpDown& widthUpDown);
  ~TWindowTileTable() override;
  TWindowTileTable(const TWindowTileTable&) = delete;
  TWindowTileTable& operator=(const TWindowTileTable&) = delete;

  int RowCount() const override { return grid_.RowCount(); }
  std::string Cell(int col, int row) const override { return grid_.Cell(col, row); }
  int64_t AreaHeight() const override { return heightEdit_.Value(); }
  int64_t AreaWidth() const override { return widthEdit_.Value(); }
  void SetAreaHeight(int64_t value) override { heightEdit_.SetValue(value); }
  void SetAreaWidth(int64_t value) override { widthEdit_.SetValue(value); }
  void SetHeightStep(int32_t unit) override;
  void SetWidthStep(int32_t unit) override;
  uint64_t Revision() const override { return grid_.Revision() + areaRevision_; }

 private:
  TTileGrid& grid_;
  TIntEdit& heightEdit_;
  TIntEdit& widthEdit_;
  TUpDown& heightUpDown_;
  TUpDown& widthUpDown_;
  uint64_t areaRevision_ = 0;  // one more at every change of an area edit's text
  QMetaObject::Connection heightChanged_;
  QMetaObject::Connection widthChanged_;
};

}  // namespace tilearea
