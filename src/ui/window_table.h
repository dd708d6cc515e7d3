// SPDX-License-Identifier: MIT
// The engine's view of the main window (tiling::TileTable): the document's tile rows
// and area, and the area up-downs, which start at and step by the grid unit.
#pragma once

#include <cstdint>
#include <string>

#include "controls/updown.h"
#include "engine/tiletable.h"
#include "ui/document_model.h"

namespace tilearea {

class TWindowTileTable final : public tiling::TileTable {
 public:
  TWindowTileTable(TDocumentModel& document, TUpDown& heightUpDown, TUpDown& widthUpDown)
      : document_(document), heightUpDown_(heightUpDown), widthUpDown_(widthUpDown) {}

  int RowCount() const override { return document_.RowCount(); }
  std::string Cell(int col, int row) const override { return document_.Cell(col, row); }
  int64_t AreaHeight() const override { return document_.Table().AreaHeight(); }
  int64_t AreaWidth() const override { return document_.Table().AreaWidth(); }
  // The area rewritten in normal form, which the edits then show: the same value,
  // which Save writes the same, and so no change for Undo.
  void SetAreaHeight(int64_t value) override {
    TDocumentModel::Unrecorded same(document_);
    document_.SetAreaHeight(value);
  }
  void SetAreaWidth(int64_t value) override {
    TDocumentModel::Unrecorded same(document_);
    document_.SetAreaWidth(value);
  }
  void SetHeightStep(int32_t unit) override;
  void SetWidthStep(int32_t unit) override;
  uint64_t Revision() const override { return document_.Revision(); }

 private:
  TDocumentModel& document_;
  TUpDown& heightUpDown_;
  TUpDown& widthUpDown_;
};

}  // namespace tilearea
